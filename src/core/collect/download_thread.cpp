/*
 * Runs line one's pass one keyword at a time: a news search on one of two services, then, when
 * blogs are on, the Sina blog and Sogou searches, then a cjdt1 stamp. A news search fetches result
 * pages through PassWork and parses each with the service's parser. It stores every fresh,
 * matching entry and stops at the first entry past the age limit. A stop request ends the pass at
 * once and leaves the current keyword unstamped.
 */
#include "core/collect/download_thread.h"

#include "core/collect/blog_search.h"
#include "core/collect/pass_work.h"
#include "core/collect/result_pages.h"
#include "core/collect/service_hosts.h"
#include "core/text/text_search.h"

#include <vector>

namespace lanshan::collect {

namespace {

// Settings of one news service. `baidu` selects both the address form in NewsUrl and the parser in
// HandleNewsPage.
struct NewsService {
  const char* hostKey;
  const char* prefix; // of the monitor lines
  int timeoutMs;
  bool baidu;
};

constexpr NewsService k360News{kHost360News, "[36NS]采集关键词：", 8000, false};
constexpr NewsService kBaiduNews{kHostBaiduNews, "[BDNS]采集关键词：", 4000, true};

// `page` counts from 1. 360 News takes it as is, while Baidu News takes an entry offset of 100 per
// page, matching rn=100: page 3 gives pn=200. `query` is inserted as PrepareQueryKeyword gave it.
std::string NewsUrl(const NewsService& service, const std::string& base, const std::string& query, int page) {
  if (!service.baidu) return base + "/ns?rank=pdate&src=srp&q=" + query + "&pn=" + std::to_string(page);
  return base + "/ns?word=" + query + "&pn=" + std::to_string(100 * (page - 1)) +
         "&cl=2&ct=0&tn=news&rn=100&ie=utf-8&bt=0&et=0&rsv_page=1&clk=sortbytime";
}

// NextPage reads the next result page, ServiceDone ends this keyword's search, and Stopped means
// the pass was asked to stop.
enum class PageEnd { NextPage, ServiceDone, Stopped };

// J: one entry that passed the age limit.
void HandleNewsEntry(PassWork& work, const NewsService& service, const KeywordRow& keyword,
                     const ResultEntry& entry, const text::LocalDateTime& date) {
  // Skips entries without a title, and those whose address does not begin with "http" (which https
  // also does), before anything is logged.
  if (text::TrimBlanks(entry.title).empty()) return;
  if (entry.url.compare(0, 4, "http") != 0) return;
  const auto settings = work.Settings();
  const std::string head =
      service.prefix + keyword.keyword + "(" + settings->wbuser + "),新闻，来源:" + entry.source;
  work.Log(head + ";处理链接：" + entry.title + ":" + entry.url + ";" + work.Time());
  // The processing line is logged before the match filter runs, so entries the filter drops still
  // appear in the monitor.
  if (!PassesMatchFilter(*settings, keyword.keyword, entry.title, entry.summary)) return;
  const auto rules = LineOneRules(*settings, SimilarityFamily::News, ExactTest::UrlTitleOrBareTitle);
  // Only StoreOutcome::Stored counts and logs a new item. Any other outcome, and a DatabaseError,
  // leaves the entry silently.
  try {
    if (StoreIfNew(work.Db(), ItemFor(keyword, entry, kKindNews, date, work.Now()), rules, work.Recent()) !=
        StoreOutcome::Stored)
      return;
  } catch (const store::DatabaseError&) {
    return; // a failed test or append skips the entry
  }
  work.CountStored();
  work.Log(head + ";新增：" + entry.title + ";" + work.Time());
}

PageEnd HandleNewsPage(PassWork& work, const NewsService& service, const KeywordRow& keyword,
                       const std::string& page) {
  const ResultPage parsed = service.baidu ? ParseBaiduNewsPage(page) : Parse360NewsPage(page);
  if (parsed.noResults) return PageEnd::ServiceDone;
  for (const auto& entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    const auto date = ConvertDateText(entry.date);
    // An entry with an unreadable date ends this page and leaves its later entries unread, but the
    // search goes on with the next page.
    if (!date) return PageEnd::NextPage;
    // The first entry past the `days` limit ends the search for this keyword, so no later entry or
    // page is read.
    if (OlderThanLimit(*date, work.Now(), work.Settings()->days)) return PageEnd::ServiceDone;
    HandleNewsEntry(work, service, keyword, entry, *date);
  }
  return PageEnd::NextPage;
}

ServiceEnd RunNewsSearch(PassWork& work, const KeywordRow& keyword) {
  // The second of the clock spreads the load over both services.
  const NewsService& service = work.Now().second % 3 != 0 ? k360News : kBaiduNews;
  const auto query = PrepareQueryKeyword(keyword.keyword, *work.Settings());
  // A keyword that yields no query ends the search without any request.
  if (!query) return ServiceEnd::Done;
  const std::string base = work.Base(service.hostKey);
  const PassCounts before = work.Counts();
  for (int page = 1; page <= work.Settings()->pageDepth; ++page) {
    if (work.Stopping()) return ServiceEnd::Stopped;
    work.Log(service.prefix + keyword.keyword + "，新闻，匹配方式:" + work.Settings()->wbuser + "," +
             work.Time());
    const auto body = work.FetchWithFallback(NewsUrl(service, base, *query, page), service.timeoutMs);
    // A page that brought no body is skipped, and the loop still runs on up to pageDepth.
    if (!body) continue;
    PageEnd end = PageEnd::NextPage;
    try {
      end = HandleNewsPage(work, service, keyword, *body);
    } catch (const std::exception&) {
      continue; // an error inside a page ends that page only
    }
    if (end == PageEnd::Stopped) return ServiceEnd::Stopped;
    if (end == PageEnd::ServiceDone) return ServiceEnd::Done;
  }
  // Compares the pass counters with the snapshot taken before the first page to decide whether to
  // log the no-answer line.
  if (work.NoAnswerSince(before))
    work.Log(service.prefix + keyword.keyword + "，新闻，" + kNoAnswer + " ;" + work.Time());
  return ServiceEnd::Done;
}

} // namespace

PassResult RunDownloadPass(CollectorContext& ctx) {
  return RunDownloadPass(ctx, SystemClock());
}

PassResult RunDownloadPass(CollectorContext& ctx, const Clock& clock) {
  PassWork work(ctx, clock, kDownloadLine);
  work.Log("进入采集一线,系统设定采集信息来源:" + work.Settings()->bk0 + work.Time());
  std::vector<KeywordRow> keywords;
  try {
    keywords = ReadSearchKeywords(ctx.db, SearchLine::One);
  } catch (const store::DatabaseError&) {
    return PassResult::ConnectionFailed;
  }
  // Checked after the keyword read, so a database that cannot be read reports ConnectionFailed
  // even when news and blogs are off.
  if (keywords.empty()) return PassResult::NothingToDo;
  // Without a search to make, stamping every keyword would be the whole pass.
  if (!work.Settings()->news && !work.Settings()->blog) return PassResult::NothingAnswered;
  const PassCounts before = work.Counts();
  for (const auto& keyword : keywords) {
    if (work.Stopping()) return PassResult::Stopped;
    if (work.Settings()->news && RunNewsSearch(work, keyword) == ServiceEnd::Stopped)
      return PassResult::Stopped;
    if (work.Settings()->blog) {
      if (RunSinaBlogSearch(work, keyword) == ServiceEnd::Stopped) return PassResult::Stopped;
      if (RunSogouSearch(work, keyword) == ServiceEnd::Stopped) return PassResult::Stopped;
    }
    work.Log("完成采集关键词：" + keyword.keyword + " ;" + work.Time());
    // The stamp is written even when no service answered for this keyword. A stop request returns
    // before it and leaves the keyword unstamped.
    try {
      ctx.db.Execute("UPDATE keystrings SET cjdt1=? WHERE id=?", text::FormatDateTime(work.Now()),
                     keyword.id);
    } catch (const store::DatabaseError&) {
      // the stamp is best effort: the keyword is simply taken early next time
    }
  }
  // A pass no service answered did no work: the line pauses instead of spinning.
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace lanshan::collect
