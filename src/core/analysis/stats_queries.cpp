#include "core/analysis/stats_queries.h"

#include "core/analysis/keyword_counts.h"

namespace lanshan::analysis {

namespace {

store::SqlText KindSums() {
  return store::SqlText("sum(newstype=?),sum(newstype=?),count(*)", kKindNews, kKindMicroblog);
}

} // namespace

store::SqlText KeywordCountsSql(const DayRange& range) {
  return store::SqlText("select keyword,")
      .Add(KindSums())
      .Add(" from newstab where dtime>=? and dtime<? group by keyword", range.from, range.until);
}

store::SqlText DailyTotalsSql(const DayRange& range) {
  return store::SqlText("select keyword,substr(dtime,1,10),count(*) from newstab where dtime>=? and dtime<? "
                        "group by keyword,substr(dtime,1,10)",
                        range.from, range.until);
}

store::SqlText KeywordDaysSql(std::string_view keyword, const DayRange& range) {
  return store::SqlText("select substr(dtime,1,10),")
      .Add(KindSums())
      .Add(" from newstab where keyword=? and dtime>=? and dtime<? group by substr(dtime,1,10)", keyword,
           range.from, range.until);
}

store::SqlText KeywordItemsSql(std::string_view keyword, const DayRange& range) {
  return store::SqlText("select id,title,dtime,url,source,nrzy,newstype from newstab "
                        "where keyword=? and dtime>=? and dtime<? order by dtime desc,id desc",
                        keyword, range.from, range.until);
}

std::string KeywordKey(std::string_view keyword) {
  std::string key(keyword);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

} // namespace lanshan::analysis
