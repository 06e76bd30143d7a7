/*
 * Joins SQL fragments with their placeholder values and binds them to a prepared statement: the
 * nth value added goes to parameter n, counting from one, whatever its variant type.
 */
#include "core/store/sql_text.h"

namespace lanshan::store {

SqlText& SqlText::Add(const SqlText& other) {
  sql_ += other.sql_;
  values_.insert(values_.end(), other.values_.begin(), other.values_.end());
  return *this;
}

Statement SqlText::Prepare(Database& db) const {
  Statement statement = db.Prepare(sql_);
  BindTo(statement);
  return statement;
}

void SqlText::BindTo(Statement& statement) const {
  statement.ExpectParameters(values_.size());
  int index = 0;
  for (const SqlValue& value : values_)
    std::visit([&](const auto& v) { statement.Bind(++index, v); }, value);
}

} // namespace lanshan::store
