#pragma once
// Shared by the store tests: a private temp folder per test and ways to look
// at a whole database at once.

#include "core/store/database.h"
#include "core/store/delivered_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lanshan::store::testing {

class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanshan-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a trailing separator, as the program folder is always used.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

inline std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string Lower(std::string text) {
  for (auto& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Column names of a table or view, lower-cased, in order.
inline std::vector<std::string> Columns(Database& db, const std::string& name) {
  auto names = db.ColumnNames(name);
  std::transform(names.begin(), names.end(), names.begin(), Lower);
  return names;
}

// Every schema object as "type name on table: sql", one a line, sorted.
inline std::string SchemaDump(Database& db) {
  auto statement = db.Prepare("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
  std::ostringstream out;
  while (statement.Step())
    out << statement.Text(0) << ' ' << statement.Text(1) << " on " << statement.Text(2) << ": "
        << statement.Text(3) << '\n';
  return out.str();
}

inline std::string SchemaSql(Database& db, const std::string& name) {
  return db.QueryText("SELECT sql FROM sqlite_master WHERE name=?", name);
}

// Every row of every table.
inline std::string DataDump(Database& db) {
  std::vector<std::pair<std::string, bool>> tables; // name, has a rowid
  {
    auto statement = db.Prepare("SELECT name, sql NOT LIKE '%WITHOUT ROWID%' FROM sqlite_master "
                                "WHERE type='table' ORDER BY name");
    while (statement.Step())
      tables.emplace_back(statement.Text(0), statement.Bool(1));
  }
  std::ostringstream out;
  for (const auto& [table, hasRowid] : tables) {
    out << "[" << table << "]\n";
    // A table name is an identifier from the schema itself, not a value. A
    // table without rowid (the text index keeps some) reads in key order.
    auto rows = db.Prepare("SELECT * FROM \"" + table + "\"" + (hasRowid ? " ORDER BY rowid" : ""));
    while (rows.Step()) {
      for (int i = 0; i < rows.ColumnCount(); ++i)
        out << (rows.IsNull(i) ? std::string("NULL") : "'" + rows.Text(i) + "'") << '|';
      out << '\n';
    }
  }
  return out.str();
}

// A temp folder holding a freshly made delivered (not yet upgraded) database.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override { CreateDeliveredDatabase(dbPath_); }

  std::unique_ptr<Database> Open() { return std::make_unique<Database>(dbPath_); }

  TempDir dir_;
  std::string dbPath_ = dir_.File("news.mdb");
};

} // namespace lanshan::store::testing
