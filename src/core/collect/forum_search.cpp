/*
 * Collects forum posts for one keyword from one of two search pages, Baidu real-time search or
 * Google forum search, chosen by the parity of the current second. Each fetched page is cut into
 * ForumEntry records by PageWalk, one delimited block at a time. RunPages then alternates between
 * fetching a numbered page and handling it through LineTwoService, whose PageEnd answer decides
 * whether to go on to the next page, stop or finish. The Baidu path judges ages itself with
 * ApplyRelative, and the Google path passes its entries to HandleDatedEntries.
 */
#include "core/collect/forum_search.h"

#include "core/collect/line_two_service.h"
#include "core/collect/page_walk.h"
#include "core/collect/service_hosts.h"
#include "core/text/gbk_width.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

// Fixed values sent as the ei and ved parameters of every Google request; the static_asserts hold
// their lengths at 20 and 13 characters.
const char kGoogleEi[] = "Lx9wUqWpBc7ZkAXn2oGo";
const char kGoogleVed[] = "0CBwQpwUoAQ_3";
static_assert(sizeof kGoogleEi - 1 == 20);
static_assert(sizeof kGoogleVed - 1 == 13);

namespace {

using text::CutBetween;

// kRtStart and kRtEnd delimit one entry block, kRtDrop marks where a block is passed over, and
// kRtNext is the next-page link text, whose absence marks the last page.
constexpr std::string_view kRtStart = "this.innerHTML";
constexpr std::string_view kRtEnd = "onmousedown=\"return ns";
constexpr std::string_view kRtDrop = "onmousedown=\"return ns_";
constexpr std::string_view kRtNext = "下一页&gt;</";
// Sentinels that give the cuts of the realtime field their markers.
constexpr std::string_view kRtOpen = "vellumgate";
constexpr std::string_view kRtClose = "hxouvfdh999";
// Separates the source from the time inside the realtime field.
constexpr std::string_view kDash = "&nbsp;-&nbsp;";

constexpr std::string_view kGoogleStart = "<li class=\"g\">";
constexpr std::string_view kGoogleEnd = "</li>";
constexpr std::string_view kGoogleTime = "<div class=\"f slp\">";

std::string Trimmed(std::string_view text) {
  return std::string(text::TrimBlanks(text));
}

// The position, counted from 1 in GBK widths, of the byte offset `at`.
std::size_t GbkPosition(std::string_view text, std::size_t at) {
  return text::GbkWidth(text.substr(0, at)) + 1;
}

// Splits "title - source" (or "title_source") when the mark stands at
// position 5 or more; the source then loses its dashes, tags and any words
// after the first; a source of 2 or 3 widths becomes "论坛".
void SplitGoogleSource(ForumEntry& entry) {
  std::string& t = entry.title;
  // Only the first '-' is tried, and then the first '_' under the same rule: "ab-c-def" has its
  // first '-' at position 3, finds no '_', and so is not split at the later '-'.
  std::size_t at = t.find('-');
  if (at == std::string::npos || GbkPosition(t, at) < 5) {
    at = t.find('_');
    if (at != std::string::npos && GbkPosition(t, at) < 5) at = std::string::npos;
  }
  if (at == std::string::npos) return;
  std::string source = t.substr(at + 1);
  t.erase(at);
  // Dashes become spaces before trimming, so "- Example Forum" turns into "Example Forum", and the
  // cut below keeps "Example" because its space stands at position 8.
  source = text::RemoveTagsAndStrays(text::TrimBlanks(text::ReplaceAll(source, "-", " ")));
  if (const std::size_t space = source.find(' ');
      space != std::string::npos && GbkPosition(source, space) >= 5)
    source.erase(space);
  // Sources 2 or 3 wide are replaced by the generic forum kind.
  if (const std::size_t width = text::GbkWidth(source); width == 2 || width == 3) source = kKindForum;
  entry.source = std::move(source);
}

} // namespace

ForumPage ParseBaiduRealtimePage(std::string_view page) {
  ForumPage result;
  PageWalk walk(page);
  walk.DropCounted("百度风云榜", 20);
  walk.DropCounted(kRtDrop, 20);
  std::string block = walk.Block(kRtStart, kRtEnd);
  result.lastPage = !walk.Holds(kRtNext);
  // A page whose first block is blank has no results, and the loop never runs.
  result.noResults = Blank(block);
  while (!Blank(block)) {
    ForumEntry entry;
    // The href is cut up to target="_blank", so the closing quote of the address comes with it and
    // is removed next.
    entry.url = Trimmed(CutBetween(block, "href=\"", "target=\"_blank\""));
    if (!entry.url.empty() && entry.url.back() == '"') entry.url.pop_back();
    entry.title = Trimmed(CutBetween(block, "target=\"_blank\"", "</a>"));
    if (!entry.title.empty() && entry.title.front() == '>') entry.title.erase(0, 1);
    const std::string field = CutBetween(block, "div class=\"realtime\">", "</div>");
    // The sentinels wrap the field so that CutBetween has markers even at its edges:
    // "X&nbsp;-&nbsp;3h" gives source "X" and time "3h"; a field without '-' is all time, with the
    // forum kind as its source.
    std::string s(kRtOpen);
    s.append(field).append(kRtClose);
    if (s.find('-') == std::string::npos) {
      entry.source = kKindForum;
      entry.timeText = CutBetween(s, kRtOpen, kRtClose);
    } else {
      entry.source = CutBetween(s, kRtOpen, kDash);
      entry.timeText = CutBetween(s, kDash, kRtClose);
    }
    // The whole block stays as the entry's text, which Matches later searches along with the
    // title.
    entry.text = std::move(block);
    result.entries.push_back(std::move(entry));
    walk.DropPastBlock(kRtDrop, 20);
    block = walk.Block(kRtStart, kRtEnd);
  }
  return result;
}

ForumPage ParseGoogleForumPage(std::string_view page) {
  ForumPage result;
  PageWalk walk(page);
  walk.DropCounted("搜索结果", 20);
  std::string block = walk.Block(kGoogleStart, kGoogleEnd);
  result.noResults = Blank(block);
  while (!Blank(block)) {
    ForumEntry entry;
    entry.text = block;
    entry.url = CutBetween(block, "<a href=\"", "\" onmousedown");
    entry.title = text::ReplaceAllNoCase(CutBetween(block, "target=\"_blank\">", "</a>"), "<b>...</b>", "");
    SplitGoogleSource(entry);
    DropBeforeIn(block, kGoogleTime);
    entry.timeText = text::RemoveTagsAndStrays(text::TrimBlanks(CutBetween(block, kGoogleTime, "-")));
    result.entries.push_back(std::move(entry));
    walk.DropPastBlock(kGoogleEnd, 4);
    block = walk.Block(kGoogleStart, kGoogleEnd);
  }
  return result;
}

std::string BaiduRealtimeUrl(const std::string& base, const std::string& query, int page) {
  // Baidu pages hold 100 results (rn=100), so page n starts at pn = 100 * (n - 1): page 3 gives
  // pn=200.
  return base + "/s?wd=" + query + "&pbs=1&pn=" + std::to_string(100 * (page - 1)) +
         "&tn=baidurt&rn=100&ie=utf-8&rtt=4&bsst=1";
}

std::string GoogleForumUrl(const std::string& base, const std::string& query, int page) {
  // Google pages step by 10 results: page 3 gives start=20. The query is appended exactly as it is
  // given.
  return base + "/search?q=" + query +
         "&newwindow=1&safe=strict&hl=zh-CN&gbv=2&tbm=frm&source=lnt&tbs=sbd:1&start=" +
         std::to_string(10 * (page - 1)) + "&sa=X&ei=" + kGoogleEi + "&ved=" + kGoogleVed +
         "&biw=1382&bih=677";
}

namespace {

// Baidu real-time: the 7-day rule stands in for the age limit; no date test
// of the entry beyond its conversion.
PageEnd HandleBaiduRealtimePage(LineTwoService& service, const ForumPage& page) {
  for (const ForumEntry& entry : page.entries) {
    if (service.Stopping()) return PageEnd::Stopped;
    // An unreadable age ends this page, and an age above 7 days ends the whole service, so later
    // entries and pages are never looked at: a reading of 8 in days ends it, and 7 does not.
    const RelativeTime rule = service.ApplyRelative(entry.timeText, NumberReading::AsIs);
    if (rule.outcome == RelativeOutcome::Unreadable) return PageEnd::NextPage;
    if (rule.outcome == RelativeOutcome::Applied && rule.days && rule.number > 7) return PageEnd::ServiceDone;
    if (Blank(entry.title)) continue;
    // Only links that start with "http" go on; logging comes before the match test, so every
    // titled http entry is logged whether or not it matches.
    if (entry.url.compare(0, 4, "http") != 0) continue;
    service.LogEntry(entry.title, entry.url);
    if (!service.Matches(entry.title, entry.text)) continue;
    const auto date = service.Date();
    // Entries for which the service gives no date are skipped rather than stored.
    if (!date) continue;
    service.Store(entry.title, entry.url, entry.source, *date);
  }
  return PageEnd::NextPage;
}

} // namespace

ServiceEnd RunForumSearch(PassWork& work, const KeywordRow& keyword) {
  work.Log("采集关键词：" + keyword.keyword + "， 论坛，" + work.Time());
  const auto query = PrepareQueryKeyword(keyword.keyword, *work.Settings());
  if (!query) return ServiceEnd::Done;
  // Chosen once for all the keyword's pages.
  const bool baidu = work.Now().second % 2 != 0;
  if (baidu) {
    LineTwoService service(work, keyword, "[BDBBS]", "， 论坛，", kKindForum, SimilarityFamily::BlogLike);
    const std::string base = work.Base(kHostBaidu);
    return service.RunPages(
        [&](int page) {
          return work.FetchText(BaiduRealtimeUrl(base, *query, page), PassWork::TextRoute::SecondaryOnly);
        },
        [&](const std::string& text) {
          const ForumPage page = ParseBaiduRealtimePage(text);
          // ClearContinue runs before the noResults check, so the entries of the last page are
          // still handled.
          if (page.lastPage) service.ClearContinue();
          if (page.noResults) return PageEnd::ServiceDone;
          return HandleBaiduRealtimePage(service, page);
        });
  }
  LineTwoService service(work, keyword, "[GGBBS]", "， 论坛，", kKindForum, SimilarityFamily::BlogLike);
  // Only on the Google path can a near-duplicate entry end the paging.
  service.NearDuplicateEndsPaging();
  const std::string base = work.Base(kHostGoogle);
  return service.RunPages(
      [&](int page) {
        return work.FetchText(GoogleForumUrl(base, *query, page), PassWork::TextRoute::PageThenSecondary);
      },
      [&](const std::string& text) {
        const ForumPage page = ParseGoogleForumPage(text);
        if (page.noResults) return PageEnd::ServiceDone;
        return HandleDatedEntries(service, page.entries, "年", ChineseDay);
      });
}

} // namespace lanshan::collect
