#include "core/analysis/keyword_items.h"

#include "core/analysis/day_range.h"
#include "core/analysis/stats_queries.h"
#include "core/text/tag_removal.h"

namespace lanshan::analysis {

std::vector<KeywordItem> ItemsOfKeyword(store::Database& db, std::string_view keyword,
                                        const text::LocalDateTime& day) {
  auto rows = KeywordItemsSql(keyword, DaysFrom(day)).Prepare(db);
  std::vector<KeywordItem> items;
  while (rows.Step()) {
    KeywordItem item;
    item.id = rows.Int(0);
    item.title = rows.Text(1);
    item.dtime = rows.Text(2);
    item.url = rows.Text(3);
    item.source = rows.Text(4);
    item.nrzy = rows.Text(5);
    item.newstype = rows.Text(6);
    items.push_back(std::move(item));
  }
  return items;
}

std::string CleanListedText(std::string_view text) {
  return text::StripTags(text);
}

} // namespace lanshan::analysis
