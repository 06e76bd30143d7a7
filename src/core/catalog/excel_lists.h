#pragma once
// Lists that move to and from workbooks: each list is described once (its
// dialog titles, column titles, texts, rows out and rows in) and the shared
// export and import below do the rest.

#include "core/catalog/outcome.h"
#include "core/catalog/workbook.h"
#include "core/store/database.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lanshan::catalog {

// Exports write .xlsx only, so saving offers only that; imports read both.
inline constexpr char kExcelSaveFilter[] = "EXCEL文件 (*.xlsx)";
inline constexpr char kExcelOpenFilter[] = "EXCEL文件 (*.xlsx *.xls)";
inline constexpr char kExcelDefaultSuffix[] = "xlsx";
inline constexpr char kOverwriteQuestion[] = "该文件已经存在，要覆盖吗？";
inline constexpr char kOverwriteCaption[] = "询问";

// Stores one sheet row (cells in column order, trimmed, the first one not
// empty). Returns the row's name when it was left out because it is present.
using RowImport = std::function<std::optional<std::string>(const SheetRow& cells)>;

struct ExcelList {
  std::string exportTitle;          // save dialog caption
  std::string importTitle;          // open dialog caption
  std::vector<std::string> columns; // titles of row 1, in order
  std::string exportDone;           // + file name
  std::string exportError;          // + error text
  std::string importInvalid;        // + error text: the file cannot be read as the list
  std::string importDone;           // nothing left out
  std::string importDoneSkipped;    // + the names left out, joined by ","
  std::string importError;          // + error text: a failure while storing rows
  std::function<SheetRows(store::Database&)> exportRows;
  std::function<RowImport(store::Database&)> startImport;
};

const ExcelList& KeywordExcelList();
const ExcelList& CommonWebsiteExcelList();
const ExcelList& FavouriteExcelList();
const ExcelList& InfoSourceExcelList();

// The name an export is written under: ".xlsx" at the end, in place of a
// typed ".xls" (the content is .xlsx whatever the name says).
std::string ExportFileName(std::string path);

// The caller has settled overwriting; an existing file is replaced.
Outcome ExportList(store::Database& db, const ExcelList& list, const std::string& path);
// Rows stored before a failure stay stored.
Outcome ImportList(store::Database& db, const ExcelList& list, const std::string& path);

} // namespace lanshan::catalog
