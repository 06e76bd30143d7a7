/*
 * Reads one worksheet of an .xls workbook through freexl into a Sheet. Before the full open, the
 * compound file's stream names and freexl's info-only open refuse encrypted, password-protected
 * and pre-BIFF8 workbooks with their own messages. Then the worksheet named kSheetName, or the
 * first one, is selected, and every cell within its dimensions is turned into text. Each freexl
 * failure becomes a WorkbookError through Fail, and each handle is owned by a unique_ptr with
 * Closer, so it is released on every exit.
 */
#include "core/catalog/xls_reader.h"

#include "core/catalog/compound_streams.h"
#include "core/catalog/number_text.h"

#include <freexl.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <memory>

namespace lanshan::catalog {

namespace {

// Unlisted codes still throw, with the freexl number in the message, so a damaged file can be told
// apart from a missing one.
[[noreturn]] void Fail(int rc) {
  switch (rc) {
  case FREEXL_FILE_NOT_FOUND:
    throw WorkbookError("无法打开文件");
  case FREEXL_INSUFFICIENT_MEMORY:
    throw WorkbookError(kOutOfMemory);
  case FREEXL_INVALID_CFBF_HEADER:
    throw WorkbookError("文件不是Excel工作簿");
  case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    throw WorkbookError("文件中没有Excel工作簿");
  default:
    throw WorkbookError("文件已损坏或不完整 (freexl " + std::to_string(rc) + ")");
  }
}

struct Closer {
  // Used as the unique_ptr deleter; unique_ptr skips it when the open left the handle null.
  void operator()(const void* handle) const { freexl_close(handle); }
};

bool HasStream(const std::vector<std::string>& names, std::string_view wanted) {
  return std::find(names.begin(), names.end(), wanted) != names.end();
}

// Files that are whole but not readable here: an encrypted .xlsx (a compound
// file with an "EncryptedPackage"), a password-protected .xls, and Excel 5.0/95
// or older workbooks (a "Book" stream, or BIFF before version 8). The reader
// would call them damaged, or read encrypted bytes as cells.
void RefuseUnreadableKinds(const std::string& path, std::string_view bytes) {
  const std::vector<std::string> streams = CompoundStreamNames(bytes);
  if (HasStream(streams, "EncryptedPackage")) throw WorkbookError(kProtectedWorkbook);
  if (!HasStream(streams, "Workbook") && HasStream(streams, "Book"))
    throw WorkbookError(kOlderFormatWorkbook);
  const void* raw = nullptr;
  const int opened = freexl_open_info(path.c_str(), &raw);
  // Taken into ownership before the result is checked, so each throw below still closes the info
  // handle.
  std::unique_ptr<const void, Closer> handle(raw);
  if (opened != FREEXL_OK) return; // the full open reports it
  unsigned int version = 0, password = 0;
  // FREEXL_UNKNOWN is passed over, so a version freexl cannot name is left to the full read
  // instead of being called old.
  if (freexl_get_info(raw, FREEXL_BIFF_VERSION, &version) == FREEXL_OK && version != FREEXL_UNKNOWN &&
      version < FREEXL_BIFF_VER_8)
    throw WorkbookError(kOlderFormatWorkbook);
  if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED)
    throw WorkbookError(kProtectedWorkbook);
}

} // namespace

Sheet ReadXlsFile(const std::string& path, std::string_view bytes) {
  RefuseUnreadableKinds(path, bytes);
  const void* raw = nullptr;
  const int opened = freexl_open(path.c_str(), &raw);
  std::unique_ptr<const void, Closer> handle(raw);
  if (opened != FREEXL_OK) Fail(opened);

  unsigned int sheets = 0;
  if (int rc = freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets); rc != FREEXL_OK) Fail(rc);
  if (sheets == 0) throw WorkbookError("工作簿中没有工作表");
  // Stays 0 when no sheet is named kSheetName or a name cannot be read, so the first sheet is
  // used.
  unsigned short chosen = 0;
  for (unsigned short i = 0; i < sheets; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(raw, i, &name) == FREEXL_OK && name &&
        std::string_view(name) == kSheetName) {
      chosen = i;
      break;
    }
  }
  if (int rc = freexl_select_active_worksheet(raw, chosen); rc != FREEXL_OK) Fail(rc);
  unsigned int rowCount = 0;
  unsigned short columnCount = 0;
  if (int rc = freexl_worksheet_dimensions(raw, &rowCount, &columnCount); rc != FREEXL_OK) Fail(rc);

  Sheet rows;
  // Sized to the full row count up front, so rows whose cells all stay empty still hold their
  // index.
  rows.ExtendTo(rowCount);
  for (unsigned int r = 0; r < rowCount; ++r) {
    for (unsigned short c = 0; c < columnCount; ++c) {
      FreeXL_CellValue cell{};
      if (int rc = freexl_get_cell_value(raw, r, c, &cell); rc != FREEXL_OK) Fail(rc);
      std::string text;
      // Dates and times already arrive from freexl as text. Blank and other cell types leave text
      // empty, and empty text is never stored, so such cells read as absent.
      switch (cell.type) {
      case FREEXL_CELL_INT:
        text = std::to_string(cell.value.int_value);
        break;
      case FREEXL_CELL_DOUBLE:
        text = NumberText(cell.value.double_value);
        break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        text = cell.value.text_value ? cell.value.text_value : "";
        break;
      default:
        break;
      }
      if (!text.empty()) rows.SetCell(r, c, rows.AddText(std::move(text)));
    }
  }
  return rows;
}

} // namespace lanshan::catalog
