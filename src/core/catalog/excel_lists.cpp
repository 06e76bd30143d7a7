/*
 * Moves a described list between the database and a workbook. Export writes a title row followed
 * by the list's rows to .xlsx. Import reads the sheet against the column titles, then hands each
 * row to the list's row importer inside transactions committed every 500 rows. Both turn failures
 * into Outcome messages built from the list's texts.
 */
#include "core/catalog/excel_lists.h"

#include "core/catalog/sheet_table.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <sqlite3.h>

#include <memory>
#include <new>

namespace lanshan::catalog {

namespace {

// Long imports commit in slices so collectors waiting to write get their turn.
constexpr int kRowsPerCommit = 500;
// A skipped name is shown up to this many characters in the completion text.
constexpr std::size_t kShownNameLength = 40;

std::string ShownName(const std::string& name) {
  std::size_t at = 0;
  // This counts code points, not bytes, so a multi-byte name is never cut inside a character. A
  // 45-character name keeps 40 and gets an ellipsis.
  for (std::size_t count = 0; at < name.size() && count < kShownNameLength; ++count)
    text::NextCodePoint(name, at);
  return at < name.size() ? name.substr(0, at) + "…" : name;
}

} // namespace

std::string ExportFileName(std::string path) {
  const auto endsWith = [&](std::string_view suffix) {
    return path.size() >= suffix.size() &&
           text::AsciiLower(path.substr(path.size() - suffix.size())) == suffix;
  };
  if (endsWith(".xlsx")) return path;
  if (endsWith(".xls")) path.resize(path.size() - 4);
  return path + ".xlsx";
}

Outcome ExportList(store::Database& db, const ExcelList& list, const std::string& path) {
  try {
    SheetRows rows{list.columns};
    SheetRows records = list.exportRows(db);
    rows.insert(rows.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    WriteXlsx(path, rows);
  } catch (const std::bad_alloc&) {
    return Outcome::Refused(list.exportError + kOutOfMemory);
  } catch (const std::exception& e) {
    return Outcome::Refused(list.exportError + e.what());
  }
  // Writing a file leaves the database untouched, hence Unchanged with only a message.
  Outcome outcome = Outcome::Unchanged();
  outcome.message = list.exportDone + path;
  return outcome;
}

Outcome ImportList(store::Database& db, const ExcelList& list, const std::string& path) {
  SheetRows table;
  try {
    table = ReadTable(ReadSheet(path), list.columns);
  } catch (const WorkbookError& e) {
    return Outcome::Refused(list.importInvalid + e.what());
  } catch (const std::bad_alloc&) {
    return Outcome::Refused(list.importInvalid + kOutOfMemory);
  }

  Outcome outcome = Outcome::Unchanged();
  std::string skipped;
  // The connection's change counter, compared at the end, tells whether anything was stored, even
  // when the import fails halfway.
  const int changesBefore = sqlite3_total_changes(db.handle());
  try {
    const RowImport import = list.startImport(db);
    int pending = 0;
    auto transaction = std::make_unique<store::Transaction>(db);
    try {
      for (const SheetRow& cells : table) {
        // Rows with an empty first cell are skipped before they count toward the commit slice.
        if (cells.front().empty()) continue;
        if (auto present = import(cells)) {
          if (!skipped.empty()) skipped += ',';
          skipped += ShownName(*present);
        }
        if (++pending == kRowsPerCommit) {
          transaction->Commit();
          transaction = std::make_unique<store::Transaction>(db);
          pending = 0;
        }
      }
    } catch (...) {
      try {
        transaction->Commit(); // keep the rows stored so far
      } catch (const store::DatabaseError&) {
        // the engine ended the transaction itself; report the first failure
      }
      // The error is rethrown after the commit, so exceptions other than DatabaseError and
      // bad_alloc leave ImportList.
      throw;
    }
    transaction->Commit();
  } catch (const store::DatabaseError& e) {
    outcome.ok = false;
    outcome.message = list.importError + e.what();
  } catch (const std::bad_alloc&) {
    outcome.ok = false;
    outcome.message = list.importError + kOutOfMemory;
  }
  // This is set on failure too, so the caller can refresh when a failed import still stored some
  // rows.
  outcome.changed = sqlite3_total_changes(db.handle()) != changesBefore;
  if (!outcome.ok) return outcome;
  outcome.message = skipped.empty() ? list.importDone : list.importDoneSkipped + skipped;
  return outcome;
}

} // namespace lanshan::catalog
