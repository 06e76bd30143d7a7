#pragma once
// Keywords (table keystrings): the keyword dialog's add and edit, deletion,
// and the tree's rows. No two keywords share a text, letter case ignored.

#include "core/catalog/outcome.h"
#include "core/store/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

// keystrings.source: collected by every line, or by the website-side lines only.
inline constexpr char kSourceAll[] = "全部";
inline constexpr char kSourceWebsites[] = "自定义信息源网站";
// The value of the setting bk0 under which new keywords are collected at once.
inline constexpr char kEveryWebsiteScope[] = "不限网站";

struct Keyword {
  std::int64_t id = 0;
  std::int64_t clsid = 0;
  std::string text;
  std::string source = kSourceAll;
  bool enabled = true;
};

struct KeywordOutcome : Outcome {
  // Added enabled with source "全部" while bk0 is "不限网站": the caller
  // starts the new-keyword collector with a count of 1.
  bool startNewKeyCollector = false;
};

std::optional<Keyword> FindKeyword(store::Database& db, std::int64_t id);

// `input.text` is the typed text; it is trimmed and cleaned here.
// `sourceScope` is the setting bk0.
KeywordOutcome AddKeyword(store::Database& db, const Keyword& input, std::string_view sourceScope);
Outcome EditKeyword(store::Database& db, std::int64_t id, const Keyword& input);
// Removes the keyword, then the stored items of every disabled keyword.
Outcome DeleteKeyword(store::Database& db, std::int64_t id);

// Items of disabled keywords leave newstab whenever a keyword is deleted.
void PurgeItemsOfDisabledKeywords(store::Database& db);

struct KeywordTreeCategory {
  std::int64_t clsid = 0;
  std::string name;
  struct Node {
    std::int64_t id = 0;
    std::string text;
  };
  std::vector<Node> keywords; // enabled ones, newest first
};

struct KeywordTree {
  std::vector<KeywordTreeCategory> categories; // by position
  std::string error; // "刷新关键词列表出错:" + text; the rows read so far stay
};

KeywordTree LoadKeywordTree(store::Database& db);

} // namespace lanshan::catalog
