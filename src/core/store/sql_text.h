#pragma once
// SQL text built from fragments that each carry the values of their own '?'
// placeholders, so a condition and its value are added or left out together:
//
//   store::SqlText sql("select id from newstab where keyword=?", keyword);
//   if (aged) sql.Add(" and dtime>?", since);
//   auto statement = sql.Prepare(db);
//
// Values are bound in the order they were added. Preparing text whose
// placeholder count differs from the count of values throws std::logic_error.

#include "core/store/database.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace lanshan::store {

// A value as it is bound: bool and every integer as int64, text owned.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

template <class T> SqlValue ToSqlValue(const T& value) {
  if constexpr (std::is_same_v<T, SqlValue>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return nullptr;
  } else if constexpr (std::is_same_v<T, bool>) {
    return std::int64_t{value ? 1 : 0};
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>, "not a value SQLite can bind");
    return std::string(std::string_view(value));
  }
}

class SqlText {
public:
  SqlText() = default;
  template <class... Values> explicit SqlText(std::string_view sql, const Values&... values) {
    Add(sql, values...);
  }

  // Appends `sql` and the values of its placeholders.
  template <class... Values> SqlText& Add(std::string_view sql, const Values&... values) {
    sql_ += sql;
    (values_.push_back(ToSqlValue(values)), ...);
    return *this;
  }
  // Appends another text with its values.
  SqlText& Add(const SqlText& other);
  // Appends `sql` whose placeholders take `values` in order, for fragments
  // assembled elsewhere with a list of values.
  template <class Range> SqlText& AddWithValues(std::string_view sql, const Range& values) {
    sql_ += sql;
    for (const auto& value : values)
      values_.push_back(ToSqlValue(value));
    return *this;
  }
  // "?,?,…" with one value each, for an "in (…)" list; "null" when there are
  // none, so the list matches nothing.
  template <class Range> SqlText& AddList(const Range& values) {
    const std::size_t before = values_.size();
    for (const auto& value : values) {
      sql_ += values_.size() == before ? "?" : ",?";
      values_.push_back(ToSqlValue(value));
    }
    if (values_.size() == before) sql_ += "null";
    return *this;
  }

  const std::string& sql() const { return sql_; }
  const std::vector<SqlValue>& values() const { return values_; }
  bool empty() const { return sql_.empty(); }

  // A statement of this text with every value bound.
  Statement Prepare(Database& db) const;
  // Binds the values again to a statement prepared from this same text, for
  // reads that reuse one statement with other values.
  void BindTo(Statement& statement) const;

private:
  std::string sql_;
  std::vector<SqlValue> values_;
};

} // namespace lanshan::store
