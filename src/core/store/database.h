#pragma once
// Thin RAII layer over SQLite: one Database per thread, statements with bound
// parameters only, typed getters where NULL reads as "", 0 or false.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lanshan::store {

// Every failure of the engine arrives as this, carrying SQLite's own message.
class DatabaseError : public std::runtime_error {
public:
  explicit DatabaseError(const std::string& message, int code = 0)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

private:
  int code_;
};

// Deleters that hand the engine's handles back to it.
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept;
};
struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept;
};

class Statement {
public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  // Parameters are numbered from 1, as in SQLite.
  Statement& Bind(int index, std::nullptr_t);
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, bool value) { return Bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }

  // Binds every placeholder, in order; the count of values must match.
  template <class... Args> Statement& BindAll(const Args&... args) {
    ExpectParameters(sizeof...(Args));
    int index = 0;
    (Bind(++index, args), ...);
    return *this;
  }

  // Placeholders of the prepared text, as SQLite counts them.
  int ParameterCount() const;
  // Throws std::logic_error unless the text has exactly `count` placeholders:
  // a mismatch is a fault of the program's SQL, not of the database.
  void ExpectParameters(std::size_t count) const;

  // Advances to the next row; false when the statement is done.
  bool Step();
  // Runs the statement to its end (for changes) and resets it for reuse.
  void Run();
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  int ColumnIndex(std::string_view name) const; // -1 when absent; case ignored
  bool IsNull(int column) const;
  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;
  bool Bool(int column) const { return Int(column) != 0; }

  // By column name (letter case ignored); a missing column throws.
  std::string Text(std::string_view name) const { return Text(RequireColumn(name)); }
  std::int64_t Int(std::string_view name) const { return Int(RequireColumn(name)); }
  double Real(std::string_view name) const { return Real(RequireColumn(name)); }
  bool Bool(std::string_view name) const { return Bool(RequireColumn(name)); }
  bool IsNull(std::string_view name) const { return IsNull(RequireColumn(name)); }

private:
  int RequireColumn(std::string_view name) const;
  void Check(int rc) const;

  sqlite3* db_ = nullptr; // owned by the Database
  std::unique_ptr<sqlite3_stmt, StatementFinalizer> stmt_;
};

class Database {
public:
  enum class OpenMode { ExistingOnly, CreateIfMissing };

  // Opens the file for reading and writing, WAL journal, busy time-out.
  explicit Database(const std::string& path, OpenMode mode = OpenMode::ExistingOnly);
  Database(Database&&) noexcept = default;
  Database& operator=(Database&&) noexcept = default;

  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_.get(); }

  // Runs fixed SQL text (may hold several statements); no values in it.
  void ExecuteScript(std::string_view sql);

  Statement Prepare(std::string_view sql) { return Statement(handle(), sql); }

  template <class... Args> void Execute(std::string_view sql, const Args&... args) {
    Statement statement(handle(), sql);
    statement.BindAll(args...);
    statement.Run();
  }

  // First column of the first row, or the fallback when there is no row.
  template <class... Args> std::int64_t QueryInt(std::string_view sql, const Args&... args) {
    Statement statement(handle(), sql);
    statement.BindAll(args...);
    return statement.Step() ? statement.Int(0) : 0;
  }
  template <class... Args> std::string QueryText(std::string_view sql, const Args&... args) {
    Statement statement(handle(), sql);
    statement.BindAll(args...);
    return statement.Step() ? statement.Text(0) : std::string();
  }

  // Schema lists; lookups ignore ASCII letter case.
  std::vector<std::string> ColumnNames(std::string_view table);
  std::vector<std::string> TableAndViewNames();
  bool HasColumn(std::string_view table, std::string_view column);
  bool HasTableOrView(std::string_view name);

  std::int64_t LastInsertId() const;
  int Changes() const;

  // Folds the write-ahead log back into the main file (before a file copy).
  void Checkpoint();

private:
  std::unique_ptr<sqlite3, ConnectionCloser> db_;
  std::string path_;
};

// Rolls back unless committed. Immediate transactions take the write lock at
// once, so a duplicate test and its append cannot interleave with another writer.
class Transaction {
public:
  enum class Kind { Deferred, Immediate };
  explicit Transaction(Database& db, Kind kind = Kind::Immediate);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

private:
  Database& db_;
  bool open_ = true;
};

bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace lanshan::store
