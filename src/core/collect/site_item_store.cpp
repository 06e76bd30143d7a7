/*
 * Decides which enabled keywords an article found on a website belongs to, and stores one row per
 * match. Store first checks the item's fields and age. It then builds the text to search: the
 * title, plus the anchor-free content unless title-only matching is set. It walks the keywords
 * from the highest id down, running SiteKeywordMatches and then StoreIfNew for each. recent_ holds
 * the recent-title lists the similarity test compares against: one shared list, or one per
 * keyword.
 */
#include "core/collect/site_item_store.h"

#include "core/text/keyword_match.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <vector>

namespace lanshan::collect {

bool SiteKeywordMatches(std::string_view keyword, std::string_view region, bool everyWord) {
  const std::vector<std::string> words = text::SplitKeywordWords(keyword);
  if (words.empty()) return false; // a blank keyword would take every item
  for (const std::string& word : words) {
    const bool found = region.find(word) != std::string_view::npos;
    // With everyWord the first missing word fails the match; without it the first found word
    // succeeds. Falling out of the loop gives everyWord. Example: words {a, b} in the region "a
    // only" give false with everyWord and true without.
    if (everyWord && !found) return false;
    if (!everyWord && found) return true;
  }
  return everyWord;
}

RecentTitles& SiteItemStore::RecentFor(const DuplicateRules& rules, const std::string& keyword) {
  // The empty key is the shared list when similarity is not limited to the keyword, so every
  // keyword then tests against one list.
  return recent_[rules.similarityLimitedToKeyword ? keyword : std::string()];
}

int SiteItemStore::Store(const ItemSite& site, const SiteItem& item) {
  if (text::TrimBlanks(item.title).empty() || text::TrimBlanks(item.url).empty() ||
      text::TrimBlanks(item.date).empty())
    return 0;
  const auto date = ConvertDateText(item.date);
  if (!date) return 0;
  const auto settings = work_.Settings();
  const text::LocalDateTime now = work_.Now();
  // Wall-clock times compare field by field; converting each through the time
  // zone would cost more than the rest of the test.
  if (*date < text::AddDays(now, -settings->days)) return 0;
  // min stores a future date as now, so it cannot sort ahead of current items.
  const std::string dtime = text::FormatDateTime(std::min(*date, now));

  std::string region = item.title;
  if (settings->wbpwd != kTitleMatch) region += text::RemoveAnchors(item.content);
  const bool everyWord = settings->wbuser == kExactMatch;

  DuplicateRules rules =
      LineTwoRules(*settings, SimilarityFamily::EverythingButMicroblog, ExactTest::UrlOnly);
  // The exact test is per keyword in every mode except collect-once.
  rules.exactLimitedToKeyword = settings->multiKey != kCollectOnce;

  std::vector<KeywordRow> keywords;
  // Keywords are read fresh for each item. A DatabaseError here is not caught and leaves Store.
  auto query = work_.Db().Prepare("SELECT id, keyword FROM keystrings WHERE isvalid<>0 ORDER BY id DESC");
  while (query.Step())
    keywords.push_back({query.Int(0), query.Text(1)});

  int stored = 0;
  for (const KeywordRow& keyword : keywords) {
    if (!SiteKeywordMatches(keyword.keyword, region, everyWord)) continue;
    NewItem row;
    row.keyid = keyword.id;
    row.keyword = keyword.keyword;
    row.newstype = site.newstype;
    row.title = text::HighlightWords(item.title, keyword.keyword);
    row.dtime = dtime;
    row.url = item.url;
    row.source = site.webname;
    row.cjdate = text::FormatDate(now);
    row.userdefine = true;
    try {
      if (StoreIfNew(work_.Db(), row, rules, RecentFor(rules, keyword.keyword)) != StoreOutcome::Stored)
        continue;
    } catch (const store::DatabaseError&) {
      // A failed store affects only this keyword's row; the item is still tried for the remaining
      // keywords.
      continue; // this keyword only
    }
    ++stored;
    work_.CountStored();
  }
  return stored;
}

} // namespace lanshan::collect
