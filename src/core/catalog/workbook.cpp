/*
 * Writes row lists to .xlsx through libxlsxwriter and reads workbooks back by checking the file's
 * leading bytes, then handing them to the .xlsx or .xls reader. Output goes to a hidden .part file
 * beside the target. That file is renamed over the target only after libxlsxwriter closes it
 * without error, and is removed on any failure.
 */
#include "core/catalog/workbook.h"

#include "core/catalog/sheet.h"
#include "core/catalog/xls_reader.h"
#include "core/catalog/xlsx_reader.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lanshan::catalog {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kCompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string ReadFile(const std::string& path) {
  std::error_code ec;
  // A directory is refused up front with the EISDIR text; the error_code overload keeps a failing
  // check from throwing.
  if (fs::is_directory(path, ec)) throw WorkbookError("无法打开文件: " + std::string(std::strerror(EISDIR)));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WorkbookError("无法打开文件: " + std::string(std::strerror(errno)));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw WorkbookError("读取文件出错");
  return std::move(bytes).str();
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Cells escape characters as "_xHHHH_"; text that already looks like such an
// escape gets its underscore escaped ("_x005F_"), or readers would decode it.
std::string ProtectEscapes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Example: "_x0041_" is written as "_x005F_x0041_". Only the leading underscore is replaced,
    // and the next six characters are copied by the following iterations.
    const bool escapeLike = i + 7 <= text.size() && text.compare(i, 2, "_x") == 0 && text[i + 6] == '_' &&
                            IsHex(text[i + 2]) && IsHex(text[i + 3]) && IsHex(text[i + 4]) &&
                            IsHex(text[i + 5]);
    out += escapeLike ? std::string("_x005F_") : std::string(1, text[i]);
  }
  return out;
}

} // namespace

void WriteXlsx(const std::string& path, const SheetRows& rows) {
  const fs::path target(path);
  // Kept in the target's own folder so the final rename stays on one filesystem: "out/list.xlsx"
  // is first written as "out/.list.xlsx.part".
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".part");
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE; // rows are written in order; keeps big lists out of memory
  lxw_workbook* workbook = workbook_new_opt(partial.c_str(), &options);
  if (!workbook) throw WorkbookError("无法创建文件");
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, kSheetName);
  lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (std::size_t r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r)
    for (std::size_t c = 0; c < rows[r].size() && error == LXW_NO_ERROR; ++c)
      if (!rows[r][c].empty())
        error = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       ProtectEscapes(rows[r][c]).c_str(), nullptr);
  const lxw_error closed = workbook_close(workbook); // frees the workbook in every case
  // The first error wins, so a failed write is reported even when closing succeeds.
  if (error == LXW_NO_ERROR) error = closed;
  std::error_code ec;
  if (error != LXW_NO_ERROR) {
    fs::remove(partial, ec);
    throw WorkbookError(std::string("写入文件出错: ") + lxw_strerror(error));
  }
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    throw WorkbookError("写入文件出错: " + ec.message());
  }
}

Sheet ReadSheet(const std::string& path) {
  std::string bytes = ReadFile(path);
  if (bytes.starts_with(kZipSignature)) return ReadXlsxBytes(std::move(bytes));
  if (bytes.starts_with(kCompoundSignature)) return ReadXlsFile(path, bytes);
  // Anything matching neither signature is refused, with a separate message for an empty file.
  throw WorkbookError(bytes.empty() ? "文件为空" : "文件不是Excel工作簿");
}

SheetRows ReadWorkbook(const std::string& path) {
  return ReadSheet(path).FullRows();
}

} // namespace lanshan::catalog
