/*
 * Runs the Sina blog search and the Sogou web search for one keyword. Both go through RunPages,
 * which fetches each page by the primary route with a service-specific timeout, decodes it and
 * hands it to that service's page handler. The handler's PageEnd means stop, finish the service or
 * go to the next page, and any exception skips just that page. The handlers filter entries by
 * title, "http" address, match filter and age limit. Survivors go to StoreBlogEntry, which applies
 * line one's duplicate rules and counts and logs only new items.
 */
#include "core/collect/blog_search.h"

#include "core/collect/result_pages.h"
#include "core/collect/service_hosts.h"
#include "core/net/charset.h"
#include "core/net/fetch.h"
#include "core/text/date_extraction.h"
#include "core/text/text_search.h"

#include <functional>
#include <string_view>

namespace lanshan::collect {

// Sent verbatim as the interV parameter of every Sogou request; the assertion below pins its
// length to 188 bytes.
const char kSogouInterV[] =
    "j0mKuoW4NR1WuCHRjGUh%2FjMyLz1%2FBuZ4d3TvFNzim60%2BYIiwSnfCf%2FxNF%2Bfa865ElfO5xfyCq%"
    "2FRPZz5F2ooVKKSr1ESMSVYtgoEV0TofzOqSf1K01UWSl%2Fi0PkLaiSOLwTYm5D3LON2wgkiJJ%2ByQT7QgV0"
    "Q5g%2B_-1318264211";
static_assert(sizeof kSogouInterV - 1 == 188);

// An entry's source passes when it occurs anywhere in this string, so the test is a substring
// search rather than a match on one whole comma-separated item.
const char kSogouBlogSites[] =
    "东方财富博客,中金博客,网易博客,新浪博客,QQ空间,中国证券网,人人网,凤凰网博报,科学网,金融界博客,财经网,"
    "全景网,搜狐博客,中国网,企博网,中国证券网,向日葵,数米基金网,中国大学生在线,网易博客圈子,天涯社区,"
    "百度空间,哈佛商业评论,中国网络电视台,搜房博客,和讯博客,阿里巴巴,21IC电子网";

namespace {

// Sina always gets three pages; the number of Sogou pages comes from pageDepth in the settings.
constexpr int kSinaPages = 3;
constexpr int kSinaTimeoutMs = 8000;
constexpr int kSogouTimeoutMs = 5000;
// Sina article addresses of the searched kind have exactly this length.
constexpr std::size_t kSinaArticleUrlBytes = 42;

enum class PageEnd { NextPage, ServiceDone, Stopped };

std::string PageLine(PassWork& work, const KeywordRow& keyword) {
  return "采集关键词：" + keyword.keyword + "，博客，匹配方式：" + work.Settings()->wbuser + " ;" +
         work.Time();
}

std::string EntryHead(PassWork& work, const KeywordRow& keyword) {
  return "采集关键词：" + keyword.keyword + "，博客(" + work.Settings()->wbuser + ") ;";
}

// Stores a blog entry under line one's duplicate rules and reports it.
void StoreBlogEntry(PassWork& work, const KeywordRow& keyword, ResultEntry entry, ExactTest exact,
                    const text::LocalDateTime& date) {
  entry.title = std::string(text::TrimBlanks(entry.title));
  const auto rules = LineOneRules(*work.Settings(), SimilarityFamily::BlogLike, exact);
  // A database error drops the entry silently: it is neither counted nor logged.
  try {
    if (StoreIfNew(work.Db(), ItemFor(keyword, entry, kKindBlog, date, work.Now()), rules, work.Recent()) !=
        StoreOutcome::Stored)
      return;
  } catch (const store::DatabaseError&) {
    return;
  }
  work.CountStored();
  work.Log(EntryHead(work, keyword) + "新增:" + entry.title + ";" + work.Time());
}

PageEnd HandleSinaPage(PassWork& work, const KeywordRow& keyword, const std::string& page) {
  const ResultPage parsed = ParseSinaBlogPage(page);
  if (parsed.noResults) return PageEnd::ServiceDone;
  // Each entry is taken by value so its source can be prefixed and the entry moved into storage.
  for (ResultEntry entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    if (text::TrimBlanks(entry.title).empty()) continue;
    if (entry.url.compare(0, 4, "http") != 0) continue;
    work.Log(EntryHead(work, keyword) + "处理链接:" + entry.title + ";" + entry.url + ";" + work.Time());
    const auto settings = work.Settings();
    // A rejected entry does not stop the search, however old it is.
    if (!PassesMatchFilter(*settings, keyword.keyword, entry.title, entry.summary)) continue;
    auto date = ConvertDateText(entry.date);
    // An unreadable date ends this page; its remaining entries are skipped and the next page is
    // fetched.
    if (!date) return PageEnd::NextPage;
    const auto now = work.Now();
    // The search URL asks for sort=time, and the first entry past the age limit ends the whole
    // service.
    if (OlderThanLimit(*date, now, settings->days)) return PageEnd::ServiceDone;
    // A date in the future is clamped to today at midnight.
    if (*date > now) date = text::LocalDateTime{now.year, now.month, now.day, 0, 0, 0};
    entry.source = "新浪博客 " + entry.source;
    // The length is checked only after the date checks, so an address of the wrong length can
    // still end the service by age.
    if (entry.url.size() != kSinaArticleUrlBytes) continue;
    StoreBlogEntry(work, keyword, std::move(entry), ExactTest::UrlTitleOrBareTitle, *date);
  }
  return PageEnd::NextPage;
}

// The day `back` days before today, at midnight.
text::LocalDateTime DaysAgo(const text::LocalDateTime& now, int back) {
  // Back 0 gives today at 00:00; back 2 gives the day before yesterday at 00:00.
  const auto day = text::AddDays(now, -back);
  return text::LocalDateTime{day.year, day.month, day.day, 0, 0, 0};
}

std::optional<text::LocalDateTime> SogouDate(const std::string& line, const text::LocalDateTime& now) {
  // Relative phrases are mapped first: "小时前" to today, "1天前" to yesterday, "2天前" to two days back;
  // any other line goes through ExtractDate.
  if (line.find("小时前") != std::string::npos) return DaysAgo(now, 0);
  if (line.find("1天前") != std::string::npos) return DaysAgo(now, 1);
  if (line.find("2天前") != std::string::npos) return DaysAgo(now, 2);
  return ConvertDateText(text::ExtractDate(line));
}

PageEnd HandleSogouPage(PassWork& work, const KeywordRow& keyword, const std::string& page) {
  const ResultPage parsed = ParseSogouPage(page, keyword.keyword);
  if (parsed.noResults) return PageEnd::ServiceDone;
  const std::string_view sites(kSogouBlogSites);
  for (const ResultEntry& entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    const std::string& line = entry.date;
    auto date = SogouDate(line, work.Now());
    if (!date) return PageEnd::NextPage;
    if (OlderThanLimit(*date, work.Now(), work.Settings()->days)) return PageEnd::ServiceDone;
    // For this exact line, the entry's own page is fetched and its date replaces the one read
    // above.
    if (line == "网易博客") {
      // Throws on failure, which ends the page.
      date = ConvertDateText(text::ExtractDate(net::FetchPage(entry.url, work.Proxy(), work.Stop())));
      if (!date) return PageEnd::NextPage;
    }
    if (entry.source.empty() || sites.find(entry.source) == std::string_view::npos) continue;
    if (text::TrimBlanks(entry.title).empty()) continue;
    if (entry.url.compare(0, 4, "http") != 0) continue;
    work.Log(EntryHead(work, keyword) + "处理链接:" + entry.title + ";" + entry.url + ";" + work.Time());
    const auto settings = work.Settings();
    if (!PassesMatchFilter(*settings, keyword.keyword, entry.title, entry.summary)) continue;
    // Repeated because the date may have been re-read from the entry's page.
    if (OlderThanLimit(*date, work.Now(), settings->days)) continue;
    // Sogou entries are matched by address only, whereas Sina entries also match by title.
    StoreBlogEntry(work, keyword, entry, ExactTest::UrlOnly, *date);
  }
  return PageEnd::NextPage;
}

template <class Handler>
ServiceEnd RunPages(PassWork& work, const KeywordRow& keyword, const char* serviceName, int pages,
                    int timeoutMs, const std::function<std::string(int)>& urlOf, Handler handle) {
  // A snapshot of the counts lets the no-answer line be logged only when no request was answered
  // during these pages.
  const PassCounts before = work.Counts();
  for (int page = 1; page <= pages; ++page) {
    if (work.Stopping()) return ServiceEnd::Stopped;
    work.Log(PageLine(work, keyword));
    // A failed primary request skips the page; the secondary text is never parsed here.
    const auto body = work.FetchPrimary(urlOf(page), timeoutMs);
    // A failed fetch skips to the next page; it neither ends the service nor counts as an answer
    // here.
    if (!body) continue;
    PageEnd end = PageEnd::NextPage;
    try {
      end = handle(net::DecodePageText(*body));
    } catch (const std::exception&) {
      continue;
    }
    if (end == PageEnd::Stopped) return ServiceEnd::Stopped;
    if (end == PageEnd::ServiceDone) return ServiceEnd::Done;
  }
  if (work.NoAnswerSince(before))
    work.Log("采集关键词：" + keyword.keyword + "，博客，" + serviceName + kNoAnswer + " ;" + work.Time());
  return ServiceEnd::Done;
}

} // namespace

// With titlesOnly, "by" is set to "title"; otherwise it is sent empty.
std::string SinaBlogSearchUrl(const std::string& base, const std::string& query, int page, bool titlesOnly) {
  return base + "/?c=blog&col=&range=article&source=&from=&sort=time&by=" + (titlesOnly ? "title" : "") +
         "&q=" + query + "&dpc=1&page=" + std::to_string(page);
}

ServiceEnd RunSinaBlogSearch(PassWork& work, const KeywordRow& keyword) {
  const auto query = PrepareQueryKeyword(keyword.keyword, *work.Settings());
  if (!query) return ServiceEnd::Done;
  const std::string base = work.Base(kHostSinaSearch);
  // Title-only searching is chosen when wbpwd equals kTitleMatch.
  const bool titlesOnly = work.Settings()->wbpwd == kTitleMatch;
  return RunPages(
      work, keyword, "新浪博客搜索", kSinaPages, kSinaTimeoutMs,
      [&](int page) { return SinaBlogSearchUrl(base, *query, page, titlesOnly); },
      [&](const std::string& page) { return HandleSinaPage(work, keyword, page); });
}

ServiceEnd RunSogouSearch(PassWork& work, const KeywordRow& keyword) {
  const auto query = PrepareQueryKeyword(keyword.keyword, *work.Settings());
  if (!query) return ServiceEnd::Done;
  const std::string base = work.Base(kHostSogou);
  return RunPages(
      work, keyword, "搜狗搜索", work.Settings()->pageDepth, kSogouTimeoutMs,
      [&](int page) {
        // Every parameter except the query and the page number is sent as written.
        return base + "/web?interation=196647%2C196669&ie=utf8&sst0=1383064562888&query=" + *query +
               "&tsn=2&sut=4234&interV=" + kSogouInterV + "&page=" + std::to_string(page);
      },
      [&](const std::string& page) { return HandleSogouPage(work, keyword, page); });
}

} // namespace lanshan::collect
