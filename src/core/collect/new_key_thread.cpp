/*
 * Runs a short pass over the newest valid keywords. For each keyword it fetches up to two 360 news
 * pages and two Sina blog search pages, parses them and stores the new entries. RunPart drives the
 * pages of one part, HandleNewsPage and HandleBlogPage decide on each entry, and the pass result
 * tells whether any request was answered. Settings are fetched from PassWork at each use rather
 * than once for the pass.
 */
#include "core/collect/new_key_thread.h"

#include "core/collect/blog_search.h"
#include "core/collect/pass_work.h"
#include "core/collect/result_pages.h"
#include "core/collect/service_hosts.h"
#include "core/net/charset.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace lanshan::collect {

namespace {

constexpr int kPages = 2;
constexpr int kTimeoutMs = 8000;
constexpr std::size_t kSinaArticleUrlBytes = 42;

// Local to this file: PartDone ends one part, news or blog, while the keyword's other part still
// runs.
enum class PageEnd { NextPage, PartDone, Stopped };

// Both parts use these rules and differ only in the similarity family; exact duplicates are judged
// by URL alone.
DuplicateRules NewKeyRules(const settings::Settings& settings, SimilarityFamily family) {
  DuplicateRules rules;
  rules.exact = ExactTest::UrlOnly;
  rules.similarity = true; // whatever simnum is
  rules.family = family;
  rules.similarityLimitedToKeyword = true;
  rules.simnum = settings.simnum;
  return rules;
}

PageEnd HandleNewsPage(PassWork& work, const KeywordRow& keyword, const std::string& page) {
  const ResultPage parsed = Parse360NewsPage(page);
  if (parsed.noResults) return PageEnd::PartDone;
  for (const auto& entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    const auto date = ConvertDateText(entry.date);
    // News entries are dated before any other test: an unconvertible date ends the page, and a
    // date past the limit ends the news part.
    if (!date) return PageEnd::NextPage;
    const auto settings = work.Settings();
    if (OlderThanLimit(*date, work.Now(), settings->days)) return PageEnd::PartDone;
    if (text::TrimBlanks(entry.title).empty()) continue;
    if (entry.url.compare(0, 4, "http") != 0) continue;
    if (!PassesMatchFilter(*settings, keyword.keyword, entry.title, entry.summary, true)) continue;
    try {
      if (StoreIfNew(work.Db(), ItemFor(keyword, entry, kKindNews, *date, work.Now()),
                     NewKeyRules(*settings, SimilarityFamily::News), work.Recent()) == StoreOutcome::Stored)
        work.CountStored();
    } catch (const store::DatabaseError&) {
      // a failed test or append skips the entry
    }
  }
  return PageEnd::NextPage;
}

PageEnd HandleBlogPage(PassWork& work, const KeywordRow& keyword, const std::string& page) {
  const ResultPage parsed = ParseSinaBlogPage(page);
  if (parsed.noResults) return PageEnd::PartDone;
  // Taken by value so that the source can be prefixed without changing the parsed page.
  for (ResultEntry entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    if (text::TrimBlanks(entry.title).empty()) continue;
    if (entry.url.compare(0, 4, "http") != 0) continue;
    const auto settings = work.Settings();
    if (!PassesMatchFilter(*settings, keyword.keyword, entry.title, entry.summary, true)) continue;
    const auto date = ConvertDateText(entry.date);
    // Blog entries are checked by title, link and match filter first, so only entries that pass
    // can end the page or the part by their date.
    if (!date) return PageEnd::NextPage;
    if (OlderThanLimit(*date, work.Now(), settings->days)) return PageEnd::PartDone;
    // Only links of exactly kSinaArticleUrlBytes bytes are stored; the others are skipped after
    // the date checks, so an old one still ends the part.
    if (entry.url.size() != kSinaArticleUrlBytes) continue;
    entry.source = "新浪博客 " + entry.source;
    // A database error here ends the page (it propagates to the page loop).
    if (StoreIfNew(work.Db(), ItemFor(keyword, entry, kKindBlog, *date, work.Now()),
                   NewKeyRules(*settings, SimilarityFamily::EverythingButNews),
                   work.Recent()) == StoreOutcome::Stored)
      work.CountStored();
  }
  return PageEnd::NextPage;
}

// Pages 1 and 2. A failed primary request skips the page: the secondary
// request's text would not be used, so it is not made.
bool RunPart(PassWork& work, const std::function<std::string(int)>& urlOf,
             const std::function<std::string(const std::string&)>& decode,
             const std::function<PageEnd(const std::string&)>& handle) {
  for (int page = 1; page <= kPages; ++page) {
    if (work.Stopping()) return false;
    // A part makes at most kPages requests; decode runs inside the try below, so a throw from
    // decode also skips only that page.
    const auto body = work.FetchPrimary(urlOf(page), kTimeoutMs);
    if (!body) continue;
    PageEnd end = PageEnd::NextPage;
    try {
      end = handle(decode(*body));
    } catch (const std::exception&) {
      continue;
    }
    if (end == PageEnd::Stopped) return false;
    if (end == PageEnd::PartDone) break;
  }
  // True unless a stop was seen, whether the pages ran out or the part ended early.
  return true;
}

std::vector<KeywordRow> ReadNewestKeywords(store::Database& db, int count) {
  std::vector<KeywordRow> rows;
  auto query = db.Prepare("SELECT id, keyword FROM keystrings WHERE isvalid<>0 AND source=? "
                          "ORDER BY id DESC LIMIT ?");
  // A count of 0 or less still reads one keyword: LIMIT 1.
  query.BindAll("全部", std::max(count, 1));
  while (query.Step())
    rows.push_back({query.Int(0), query.Text(1)});
  return rows;
}

} // namespace

PassResult RunNewKeyPass(CollectorContext& ctx, int keywordCount) {
  return RunNewKeyPass(ctx, keywordCount, SystemClock());
}

PassResult RunNewKeyPass(CollectorContext& ctx, int keywordCount, const Clock& clock) {
  PassWork work(ctx, clock, ""); // silent: no monitor lines
  std::vector<KeywordRow> keywords;
  try {
    // Any database error while reading the keywords is reported as a failed connection.
    keywords = ReadNewestKeywords(ctx.db, keywordCount);
  } catch (const store::DatabaseError&) {
    return PassResult::ConnectionFailed;
  }
  if (keywords.empty()) return PassResult::NothingToDo;
  const std::string newsBase = work.Base(kHost360News);
  const std::string blogBase = work.Base(kHostSinaSearch);
  const PassCounts before = work.Counts();
  for (const auto& keyword : keywords) {
    if (work.Stopping()) return PassResult::Stopped;
    // The same query serves both parts of this keyword.
    const std::string query = PrepareQueryKeywordKeepQuotes(keyword.keyword, *work.Settings());
    if (work.Settings()->news &&
        !RunPart(
            work,
            [&](int page) {
              return newsBase + "/ns?rank=pdate&src=srp&q=" + query + "&pn=" + std::to_string(page);
            },
            // Read as UTF-8 only: anything else yields no entries.
            [](const std::string& body) { return text::IsValidUtf8(body) ? body : std::string(); },
            [&](const std::string& page) { return HandleNewsPage(work, keyword, page); }))
      return PassResult::Stopped;
    if (work.Settings()->blog &&
        !RunPart(
            work, [&](int page) { return SinaBlogSearchUrl(blogBase, query, page, false); },
            [](const std::string& body) { return net::DecodePageText(body); },
            [&](const std::string& page) { return HandleBlogPage(work, keyword, page); }))
      return PassResult::Stopped;
  }
  // Worked when the answered count grew during the pass, for example from 5 before to 7 after; an
  // unchanged count gives NothingAnswered even though keywords were read.
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace lanshan::collect
