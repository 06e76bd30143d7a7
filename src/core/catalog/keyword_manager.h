#pragma once
// The keyword manager's list, search and batch changes. Ticks are kept by the
// window (per row); these functions take the ticked ids.

#include "core/catalog/outcome.h"
#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

struct KeywordRow {
  std::int64_t id = 0;
  std::int64_t clsid = 0;
  std::string category;
  std::string keyword;
  std::string source;
  bool enabled = false;
  std::string cjdt1;
  std::string cjdt2;
};

// "全部" followed by every category, newest first.
std::vector<std::string> KeywordCategoryFilter(store::Database& db);

// Every keyword for "全部" (by category key), else those of the named category
// (oldest first). Keywords whose category is gone are not listed.
std::vector<KeywordRow> ListKeywords(store::Database& db, std::string_view categoryFilter);

struct KeywordSearch {
  std::string text;            // matched as a literal part of the keyword
  std::string source = "全部"; // compared with keystrings.source as it stands
  std::string state = "全部";  // "全部", "已启用" or "未启用"
};

// Ignores the category filter, like the manager's search button.
std::vector<KeywordRow> SearchKeywords(store::Database& db, const KeywordSearch& search);

std::string DeleteKeywordQuestion(std::string_view keyword); // "您确定要删除关键词：…吗?"
std::string BatchDeleteQuestion(std::size_t count); // "您确定要批量删除勾选的N个关键词吗?"

// Batch changes: no ticked id gives the tick reminder; a database failure
// changes nothing and reports no message.
Outcome SetKeywordsEnabled(store::Database& db, const std::vector<std::int64_t>& ids, bool enabled);
Outcome MoveKeywordsToCategory(store::Database& db, const std::vector<std::int64_t>& ids, std::int64_t clsid);
Outcome SetKeywordsSource(store::Database& db, const std::vector<std::int64_t>& ids, std::string_view source);
// Also removes the stored items of every disabled keyword.
Outcome DeleteKeywords(store::Database& db, const std::vector<std::int64_t>& ids);

} // namespace lanshan::catalog
