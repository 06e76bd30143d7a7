/*
 * Parses Bing news result pages and runs the Bing news search for one keyword. ParseBingNewsPage
 * uses PageWalk to cut successive blocks between the news-title marker and the "sn_r" marker, then
 * pulls address, title, snippet, source and time text out of each block by fixed markers.
 * RunBingNewsSearch prepares the query and lets LineTwoService page through results. Each page is
 * fetched from BingNewsUrl and its entries are passed to HandleDatedEntries with "/" dates read by
 * SlashDay.
 */
#include "core/collect/bing_news_search.h"

#include "core/collect/line_two_service.h"
#include "core/collect/page_walk.h"
#include "core/collect/service_hosts.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

namespace {

using text::CutBetween;

constexpr std::string_view kBingStart = "<div class=\"newstitle\">";
constexpr std::string_view kBingEnd = "<div class=\"sn_r\">";

std::string Trimmed(std::string_view text) {
  return std::string(text::TrimBlanks(text));
}

} // namespace

BingPage ParseBingNewsPage(std::string_view page) {
  BingPage result;
  PageWalk walk(page);
  walk.DropCounted(kBingEnd, 10);
  std::string block = walk.Block(kBingStart, kBingEnd);
  // Only the first block decides noResults; a later blank block just ends the loop with the
  // entries gathered so far.
  result.noResults = Blank(block);
  while (!Blank(block)) {
    BingEntry entry;
    entry.url = CutBetween(block, "<a href=\"", "\" target=\"_blank\"");
    // "strong" is replaced without regard to case, so opening and closing tags both become "em"
    // tags.
    entry.title = text::ReplaceAllNoCase(CutBetween(block, "\">", "</a>"), "strong", "em");
    DropCountedFrom(block, "span class=\"sn_snip\">", 20);
    const std::size_t spanEnd = block.find("</span>");
    // The snippet runs up to the first "</span>" after the snippet marker; with no "</span>" it is
    // empty.
    entry.text = text::ReplaceAll(text::ReplaceAll(spanEnd == std::string::npos
                                                       ? std::string_view()
                                                       : std::string_view(block).substr(0, spanEnd),
                                                   "<strong>", ""),
                                  "</strong>", "");
    entry.source = Trimmed(CutBetween(block, "<cite class=\"sn_src\">", "</cite>"));
    DropCountedFrom(block, "</cite>", 5);
    entry.timeText = Trimmed(CutBetween(block, "<span class=\"sn_tm\">", "</span>"));
    result.entries.push_back(std::move(entry));
    // The walk moves past the current block's end marker before the next block is cut; the loop
    // stops when that block is blank.
    walk.DropPastBlock(kBingEnd, 18);
    block = walk.Block(kBingStart, kBingEnd);
  }
  return result;
}

// `first` is the 1-based index of the first result: page 1 gives 1, and page 3 gives 21. The query
// is inserted exactly as PrepareQueryKeyword returned it.
std::string BingNewsUrl(const std::string& base, const std::string& query, int page) {
  return base + "/news/search?q=" + query +
         "&p1=%5bNewsVertical+SortByDate%3d%221%22%5d&first=" + std::to_string(10 * (page - 1) + 1) +
         "&FORM=PONR";
}

ServiceEnd RunBingNewsSearch(PassWork& work, const KeywordRow& keyword) {
  work.Log("[BINNS]采集关键词：" + keyword.keyword + "， 新闻，" + work.Time());
  const auto query = PrepareQueryKeyword(keyword.keyword, *work.Settings());
  // A keyword that yields no query ends the service without any request.
  if (!query) return ServiceEnd::Done;
  LineTwoService service(work, keyword, "[BINNS]", "， 新闻，", kKindNews,
                         SimilarityFamily::EverythingButMicroblog);
  service.NearDuplicateEndsPaging();
  const std::string base = work.Base(kHostBing);
  return service.RunPages(
      [&](int page) {
        return work.FetchText(BingNewsUrl(base, *query, page), PassWork::TextRoute::SecondaryThenPage);
      },
      [&](const std::string& text) {
        const BingPage page = ParseBingNewsPage(text);
        // A page with no results ends the service for this keyword; otherwise its entries are
        // handled in page order.
        if (page.noResults) return PageEnd::ServiceDone;
        return HandleDatedEntries(service, page.entries, "/", SlashDay);
      });
}

} // namespace lanshan::collect
