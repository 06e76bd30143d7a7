/*
 * Runs the site search. For each websource row and each enabled keyword it builds a quoted-phrase
 * query with a site clause and fetches up to kPages result pages from the kHost360News base. Each
 * page is parsed into entries, and the entries that pass the checks are stored. HandlePage decides
 * whether to go on to the next page, end the website–keyword pair, or stop the pass. The pass
 * result compares the answered count before and after, so a pass whose requests all went
 * unanswered reports NothingAnswered.
 */
#include "core/collect/site_search.h"

#include "core/collect/link_paths.h"
#include "core/collect/page_walk.h"
#include "core/collect/pass_work.h"
#include "core/collect/service_hosts.h"
#include "core/net/query_encoding.h"
#include "core/text/keyword_match.h"
#include "core/text/text_search.h"

#include <algorithm>

namespace lanshan::collect {

namespace {

using text::CutBetween;

// Pages are numbered from 1 in the pn parameter, so pages 1 and 2 are fetched per pair.
constexpr int kPages = 2;

constexpr std::string_view kContainer = " <div id=\"container\">";
constexpr std::string_view kBlockStart = "<li class=\"res-list\">";
constexpr std::string_view kBlockEnd = "</li>";
constexpr std::string_view kTitleEnd = "</a><span>";

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string SiteRestriction(std::string_view website, int mode) {
  std::string lower = text::AsciiLower(text::TrimBlanks(website));
  if (mode == kDeepCollect) return DomainKey(lower);
  // Both schemes are recognised, as everywhere else links are judged; only
  // the scheme itself is deleted.
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (const std::size_t at = lower.find(scheme); at != std::string::npos) {
      lower.erase(at, scheme.size());
      break;
    }
  }
  std::string_view host(lower);
  // With no slash, find gives npos and substr keeps the whole host.
  host = host.substr(0, host.find('/'));
  if (StartsWith(host, "www.")) host.remove_prefix(4);
  return std::string(host);
}

std::optional<std::string> SiteQueryText(std::string_view keyword, std::string_view website, int mode) {
  // Quotes are removed before trimming, so a keyword of only quotes and blanks yields nothing.
  const std::string unquoted = text::ReplaceAll(keyword, "\"", "");
  const std::string_view trimmed = text::TrimBlanks(unquoted);
  if (trimmed.empty()) return std::nullopt;
  // Example: keyword "a b" with host a.com gives "a" "b" site:(a.com), each word as a quoted
  // phrase.
  return "\"" + text::ReplaceAll(trimmed, " ", "\" \"") + "\" site:(" + SiteRestriction(website, mode) + ")";
}

SiteSearchPage ParseSiteSearchPage(std::string_view page) {
  SiteSearchPage result;
  PageWalk walk(page);
  // An absent container drops the first three bytes only.
  walk.DropCounted(kContainer, 3);
  std::string block = walk.Block(kBlockStart, kBlockEnd);
  // A blank first block marks the page as having no results; entries stays empty.
  result.noResults = Blank(block);
  while (!Blank(block)) {
    ResultEntry entry;
    entry.url = CutBetween(block, "<a href=\"", "\" target=\"_blank\"");
    entry.title = CutBetween(block, "target=\"_blank\">", kTitleEnd);
    DropBeforeIn(block, kTitleEnd);
    // The sentinels give the date cut an end marker; the source before " 20" is dropped.
    const std::string line = "xxx" + CutBetween(block, kTitleEnd, "</span>") + "yyykkk";
    // Example: span text "Source 20yy-mm-dd" gives the line "xxxSource 20yy-mm-ddyyykkk". The cut
    // after " 20" yields "yy-mm-dd", and "20" is put back in front.
    entry.date = "20" + CutBetween(line, " 20", "yyykkk");
    result.entries.push_back(std::move(entry));
    // Moves past the current block so the next Block call finds the following result.
    walk.DropPastBlock(kBlockEnd, 2);
    block = walk.Block(kBlockStart, kBlockEnd);
  }
  return result;
}

namespace {

struct WebsiteRow {
  std::string webname;
  std::string website;
  std::string newstype;
  int idepth = 0;
};

// NextPage goes on to the next page, PairDone skips the rest of this pair's pages, and Stopped
// ends the pass.
enum class PageEnd { NextPage, PairDone, Stopped };

std::vector<KeywordRow> ReadKeywords(store::Database& db) {
  std::vector<KeywordRow> rows;
  auto query = db.Prepare("SELECT id, keyword FROM keystrings WHERE isvalid<>0 ORDER BY id");
  while (query.Step())
    rows.push_back({query.Int(0), query.Text(1)});
  return rows;
}

std::vector<WebsiteRow> ReadWebsites(store::Database& db) {
  std::vector<WebsiteRow> rows;
  auto query = db.Prepare("SELECT webname, website, newstype, idepth FROM websource ORDER BY id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1), query.Text(2), static_cast<int>(query.Int(3))});
  return rows;
}

PageEnd HandlePage(PassWork& work, const WebsiteRow& website, const KeywordRow& keyword,
                   const std::string& page) {
  const SiteSearchPage parsed = ParseSiteSearchPage(page);
  // An empty page ends the pair, so page 2 is not fetched after an empty page 1.
  if (parsed.noResults) return PageEnd::PairDone;
  for (const ResultEntry& entry : parsed.entries) {
    if (work.Stopping()) return PageEnd::Stopped;
    if (Blank(entry.title)) continue;
    // compare over the first four characters also rejects an empty or shorter url.
    if (entry.url.compare(0, 4, "http") != 0) continue;
    // Only titles the service highlighted with <em>, in any case, count as hits.
    if (!text::ContainsNoCase(entry.title, "<em>")) continue;
    const auto settings = work.Settings();
    // In exact, title-only mode every word of the keyword must also appear in the title.
    if (settings->wbuser == kExactMatch && settings->wbpwd == kTitleMatch &&
        !text::ContainsAllWords(keyword.keyword, entry.title))
      continue;
    const auto date = ConvertDateText(entry.date);
    // An entry whose date does not convert abandons the rest of this page, but the next page is
    // still fetched.
    if (!date) return PageEnd::NextPage;
    const text::LocalDateTime now = work.Now();
    // The first entry older than the age limit ends the whole pair, skipping both later entries
    // and later pages.
    if (OlderThanLimit(*date, now, settings->days)) return PageEnd::PairDone;
    // A future date would keep the item above all others for days.
    const bool future = text::FromLocalDateTime(*date) > text::FromLocalDateTime(now);
    NewItem item = ItemFor(keyword, entry, website.newstype.c_str(), future ? now : *date, now);
    item.source = website.webname;
    item.nrzy.clear();
    item.userdefine = true;
    DuplicateRules rules =
        LineOneRules(*settings, SimilarityFamily::EverythingButMicroblog, ExactTest::UrlTitleOrBareTitle);
    rules.strictlyAbove = true; // as similar as simnum is not yet near
    try {
      // work.Recent() is one list shared by every website and keyword of the pass.
      if (StoreIfNew(work.Db(), item, rules, work.Recent()) == StoreOutcome::Stored) work.CountStored();
    } catch (const store::DatabaseError&) {
      // a failed test or append skips the entry
    }
  }
  return PageEnd::NextPage;
}

} // namespace

PassResult RunSiteSearchPass(CollectorContext& ctx) {
  return RunSiteSearchPass(ctx, SystemClock());
}

PassResult RunSiteSearchPass(CollectorContext& ctx, const Clock& clock) {
  PassWork work(ctx, clock, ""); // silent: no monitor lines
  std::vector<KeywordRow> keywords;
  std::vector<WebsiteRow> websites;
  try {
    keywords = ReadKeywords(ctx.db);
    websites = ReadWebsites(ctx.db);
  } catch (const store::DatabaseError&) {
    // If either list fails to load, the pass ends before any request.
    return PassResult::ConnectionFailed;
  }
  if (keywords.empty() || websites.empty()) return PassResult::NothingToDo;
  const std::string base = work.Base(kHost360News);
  // This snapshot of the counts is what the final answered-count comparison measures against.
  const PassCounts before = work.Counts();
  for (const WebsiteRow& website : websites) {
    for (const KeywordRow& keyword : keywords) {
      const auto query = SiteQueryText(keyword.keyword, website.website, website.idepth);
      // A keyword without words is skipped for this website only.
      if (!query) continue;
      const std::string head =
          base + "/ns?q=" + net::EncodeQueryValue(*query) + "&src=newhome&tn=newstitle&pn=";
      for (int page = 1; page <= kPages; ++page) {
        if (work.Stopping()) return PassResult::Stopped;
        const auto text = work.FetchText(head + std::to_string(page), PassWork::TextRoute::PageOnly);
        // An unanswered page is skipped; the next page is still tried.
        if (!text) continue;
        PageEnd end = PageEnd::NextPage;
        try {
          end = HandlePage(work, website, keyword, *text);
        } catch (const std::exception&) {
          continue; // an error inside a page ends that page
        }
        if (end == PageEnd::Stopped) return PassResult::Stopped;
        if (end == PageEnd::PairDone) break;
      }
    }
  }
  // Example: a pass in which no page fetch returned text keeps answered unchanged and reports
  // NothingAnswered.
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace lanshan::collect
