/*
 * Database opens a connection with WAL and a busy time-out. Statement prepares SQL on it, binds
 * values, steps rows and reads typed columns. Transaction begins work and either commits or rolls
 * back when destroyed still open. Engine failures are thrown as DatabaseError with SQLite's
 * message and code; a placeholder-count mismatch throws std::logic_error instead. A Statement
 * keeps the raw connection pointer, so it must not outlive its Database.
 */
#include "core/store/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace lanshan::store {

namespace {

// A statement blocked by another connection's lock retries for up to ten seconds before the busy
// error is thrown.
constexpr int kBusyTimeoutMs = 10000;

[[noreturn]] void Throw(sqlite3* db, int rc) {
  // Without a connection there is no per-connection message, so the generic text for the code is
  // used.
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw DatabaseError(message ? message : "database error", rc);
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Only ASCII letters fold. The cast to unsigned char keeps bytes of UTF-8 text from reaching
  // tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

void ConnectionCloser::operator()(sqlite3* db) const noexcept {
  sqlite3_close_v2(db);
}

// ---- Statement ----

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  sqlite3_stmt* prepared = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
  // The handle is owned before the error check, so it is finalized either way. Only the first
  // statement of the text is prepared.
  stmt_.reset(prepared);
  if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_), rc);
}

int Statement::ParameterCount() const {
  return sqlite3_bind_parameter_count(stmt_.get());
}

void Statement::ExpectParameters(std::size_t count) const {
  const int placeholders = ParameterCount();
  // Example: a text with two ? given three values throws "2 placeholders for 3 values in: …".
  if (static_cast<std::size_t>(placeholders) == count) return;
  const char* sql = sqlite3_sql(stmt_.get());
  throw std::logic_error(std::to_string(placeholders) + " placeholders for " + std::to_string(count) +
                         " values in: " + (sql ? sql : ""));
}

void Statement::Check(int rc) const {
  if (rc != SQLITE_OK) Throw(db_, rc);
}

Statement& Statement::Bind(int index, std::nullptr_t) {
  Check(sqlite3_bind_null(stmt_.get(), index));
  return *this;
}
Statement& Statement::Bind(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_.get(), index, value));
  return *this;
}
Statement& Statement::Bind(int index, double value) {
  Check(sqlite3_bind_double(stmt_.get(), index, value));
  return *this;
}
Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
  Check(sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The statement is reset before the throw, so it can run again.
  sqlite3_reset(stmt_.get());
  Throw(db_, rc);
}

// Rows are discarded. Reset also clears every binding, so values must be bound again before reuse.
void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(stmt_.get());
  sqlite3_clear_bindings(stmt_.get());
}

int Statement::ColumnCount() const {
  return sqlite3_column_count(stmt_.get());
}

std::string Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_.get(), column);
  return name ? name : "";
}

int Statement::ColumnIndex(std::string_view name) const {
  const int count = ColumnCount();
  for (int i = 0; i < count; ++i) {
    // When two result columns share a name, the first one wins.
    if (EqualsNoCase(ColumnName(i), name)) return i;
  }
  return -1;
}

int Statement::RequireColumn(std::string_view name) const {
  const int index = ColumnIndex(name);
  if (index < 0) throw DatabaseError("no such column: " + std::string(name));
  return index;
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_.get(), column);
  if (!text) return {};
  // The byte count is read after the text call, so text with embedded NUL bytes is kept whole.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_.get(), column)));
}

std::int64_t Statement::Int(int column) const {
  switch (sqlite3_column_type(stmt_.get(), column)) {
  case SQLITE_NULL:
    return 0;
  case SQLITE_TEXT: {
    // Text that is not a number reads as 0 rather than a partial prefix.
    const std::string text = Text(column);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Example: "42" reads as 42, while "42abc" and "" read as 0. strtoll still skips leading
    // whitespace.
    return (end && *end == '\0' && !text.empty()) ? value : 0;
  }
  default:
    return sqlite3_column_int64(stmt_.get(), column);
  }
}

double Statement::Real(int column) const {
  return sqlite3_column_double(stmt_.get(), column);
}

// ---- Database ----

Database::Database(const std::string& path, OpenMode mode) : path_(path) {
  // NOMUTEX drops SQLite's locking on the connection, which is why each thread needs its own
  // Database.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
  sqlite3* opened = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
  // The handle is owned before the check, so one opened with an error is still closed.
  db_.reset(opened);
  if (rc != SQLITE_OK) throw DatabaseError(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(rc), rc);
  // A file that opens only read-only despite the READWRITE flag is refused here, not at its first
  // write.
  if (sqlite3_db_readonly(handle(), "main") == 1)
    throw DatabaseError("attempt to write a readonly database", SQLITE_READONLY);
  // Extended result codes make DatabaseError::code carry the detailed code.
  sqlite3_extended_result_codes(handle(), 1);
  sqlite3_busy_timeout(handle(), kBusyTimeoutMs);
  // Reading the schema here makes a file that is not a database fail at open.
  ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
}

void Database::ExecuteScript(std::string_view sql) {
  const std::string text(sql);
  char* error = nullptr;
  const int rc = sqlite3_exec(handle(), text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // sqlite3_exec's own message is preferred. It is allocated by SQLite and must be freed with
    // sqlite3_free.
    std::string message = error ? error : sqlite3_errmsg(handle());
    sqlite3_free(error);
    throw DatabaseError(message, rc);
  }
}

std::vector<std::string> Database::ColumnNames(std::string_view table) {
  // The table name is bound, so an unknown table gives an empty list rather than an error.
  Statement statement(handle(), "SELECT name FROM pragma_table_info(?)");
  statement.Bind(1, table);
  std::vector<std::string> names;
  while (statement.Step())
    names.push_back(statement.Text(0));
  return names;
}

std::vector<std::string> Database::TableAndViewNames() {
  Statement statement(handle(), "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                "AND name NOT LIKE 'sqlite_%' ORDER BY name");
  std::vector<std::string> names;
  while (statement.Step())
    names.push_back(statement.Text(0));
  return names;
}

// Each call reads the whole column list again.
bool Database::HasColumn(std::string_view table, std::string_view column) {
  const auto names = ColumnNames(table);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return EqualsNoCase(n, column); });
}

bool Database::HasTableOrView(std::string_view name) {
  const auto names = TableAndViewNames();
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, name); });
}

std::int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(handle());
}

int Database::Changes() const {
  return sqlite3_changes(handle());
}

// TRUNCATE also resets the log file to zero bytes.
void Database::Checkpoint() {
  ExecuteScript("PRAGMA wal_checkpoint(TRUNCATE);");
}

// ---- Transaction ----

Transaction::Transaction(Database& db, Kind kind) : db_(db) {
  // BEGIN IMMEDIATE waits, up to the busy time-out, for the write lock; a plain BEGIN takes locks
  // only when it first needs them.
  db_.ExecuteScript(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.ExecuteScript("ROLLBACK");
  } catch (...) {
    // Nothing sensible to do while unwinding; SQLite rolls back on close anyway.
  }
}

void Transaction::Commit() {
  // open_ is cleared only once COMMIT succeeds, so a failed commit still gets rolled back by the
  // destructor.
  db_.ExecuteScript("COMMIT");
  open_ = false;
}

} // namespace lanshan::store
