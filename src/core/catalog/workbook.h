#pragma once
// Workbooks as rows of text cells: .xlsx written with libxlsxwriter, .xlsx
// and Excel 97-2003 .xls read (zip + XML, and freexl).

#include <stdexcept>
#include <string>
#include <vector>

namespace lanshan::catalog {

using SheetRow = std::vector<std::string>;
using SheetRows = std::vector<SheetRow>;

// Carries a short user-facing reason (file missing, not a workbook, damaged…).
class WorkbookError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kSheetName[] = "Sheet1";

// Workbooks that are whole but cannot be read here.
inline constexpr char kProtectedWorkbook[] = "工作簿有密码保护,无法读取";
inline constexpr char kWorkbookTooLarge[] = "工作簿内容过多,超出一次导入的上限";
inline constexpr char kOutOfMemory[] = "内存不足";
inline constexpr char kOlderFormatWorkbook[] = "不支持Excel 95及更早版本的工作簿,请另存为.xlsx后再导入";

// One worksheet "Sheet1", every cell written as text. The file appears only
// when complete: it is written beside the target and then renamed over it.
void WriteXlsx(const std::string& path, const SheetRows& rows);

class Sheet;

// The worksheet "Sheet1", or the first one when none has that name, as UTF-8
// text: numbers as a General cell shows them, formulas as their cached
// results. Row i is sheet row i + 1; empty rows are kept as empty rows.
// The format is recognised by the file's first bytes, not by its extension.
Sheet ReadSheet(const std::string& path);
// The same as full rows (one entry per column up to the last with text).
SheetRows ReadWorkbook(const std::string& path);

} // namespace lanshan::catalog
