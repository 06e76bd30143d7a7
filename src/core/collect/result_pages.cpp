/*
 * Each parser cuts a block between its service's start and end markers and fills a ResultEntry by
 * further cuts inside that block. It then moves the page on with DropCounted and cuts again,
 * stopping at the first blank block. page is changed only by that call, so the call is what keeps
 * the loop from cutting the same block forever. noResults records whether the very first block was
 * blank.
 */
#include "core/collect/result_pages.h"

#include "core/collect/page_cuts.h"
#include "core/text/date_extraction.h"
#include "core/text/keyword_match.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

namespace {

using text::CutBetween;

// Everything before the marker goes; an absent marker leaves the text alone.
void DropBefore(std::string& text, std::string_view marker) {
  // The marker itself is kept, so later cuts that start at it still find it.
  const std::size_t at = text.find(marker);
  if (at != std::string::npos) text.erase(0, at);
}

std::string Trimmed(std::string_view text) {
  return std::string(text::TrimBlanks(text));
}

constexpr std::string_view k360Start = "<li class=\"res-list\">";
constexpr std::string_view k360End = "<a href=\"ns?q=rptid:";
constexpr std::string_view k360Head = "</span></h3><p>";

constexpr std::string_view kBaiduStart = "<li class=\"result\"";
constexpr std::string_view kBaiduEnd = "</li>";

constexpr std::string_view kSinaStart = "<div class=\"r-info r-info2\">";
constexpr std::string_view kSinaEnd = "<div class=\"box-result clearfix\"";
constexpr std::string_view kSinaLast = "<div class=\"filterzz\">";

constexpr std::string_view kSogouStart = "<!-- a -->";
constexpr std::string_view kSogouEnd = "<!-- z -->";

} // namespace

ResultPage Parse360NewsPage(std::string_view page) {
  ResultPage result;
  std::string block = CutBetween(page, k360Start, k360End);
  result.noResults = Blank(block);
  while (!Blank(block)) {
    DropCounted(page, k360End, 30);
    ResultEntry entry;
    entry.url = CutBetween(block, "<a href=\"", "\" target=\"_blank\">");
    entry.title = CutBetween(block, "\" target=\"_blank\">", "</a><span>");
    // Dropping the URL and title first keeps the " 20" cut below from matching a " 20" inside the
    // title.
    DropBefore(block, "</a><span>");
    // For example, "</a><span>Foo 2021-03-04</span></h3><p>" gives source "Foo" and date "20" +
    // "21-03-04", that is "2021-03-04"; the prefix puts back the "20" the cut consumed.
    entry.source = CutBetween(block, "</a><span>", " 20");
    entry.date = "20" + CutBetween(block, " 20", k360Head);
    std::string_view rest(block);
    DropCounted(rest, k360Head, 14);
    entry.summary = std::string(rest);
    result.entries.push_back(std::move(entry));
    block = CutBetween(page, k360Start, k360End);
  }
  return result;
}

ResultPage ParseBaiduNewsPage(std::string_view page) {
  ResultPage result;
  // Dropping through the marker's first character means result blocks before the content column
  // are never read.
  if (const std::size_t at = page.find("<div id=\"content_left\""); at != std::string_view::npos)
    page.remove_prefix(at + 1);
  std::string block = CutBetween(page, kBaiduStart, kBaiduEnd);
  result.noResults = Blank(block);
  while (!Blank(block)) {
    DropCounted(page, kBaiduEnd, 3);
    ResultEntry entry;
    // The summary keeps the whole raw block, tags included.
    entry.summary = block;
    entry.url = Trimmed(CutBetween(block, "<a href=\"", "data-click=\""));
    // The URL cut ends at data-click, so its closing quote is left at the end after trimming and
    // is popped here.
    if (!entry.url.empty() && entry.url.back() == '"') entry.url.pop_back();
    entry.title = Trimmed(CutBetween(block, "target=\"_blank\"", "</a>"));
    if (!entry.title.empty() && entry.title.front() == '>') entry.title.erase(0, 1);
    DropBefore(block, "</a>");
    // The sentinel gives the last cut an end marker.
    const std::string author = CutBetween(block, "<span class=\"c-author\">", "</span>") + "quillbranch";
    // For example, an author span "X&nbsp;2021-05-06" becomes "X&nbsp;2021-05-06quillbranch", and
    // the date comes out as "2021-05-06".
    entry.date = "20" + CutBetween(author, "&nbsp;20", "quillbranch");
    entry.source = CutBetween(author, "&nbsp;", "&nbsp;20");
    result.entries.push_back(std::move(entry));
    block = CutBetween(page, kBaiduStart, kBaiduEnd);
  }
  return result;
}

ResultPage ParseSinaBlogPage(std::string_view page) {
  ResultPage result;
  // The at + 1 > 3 check keeps the prefix length from underflowing; the start moves to two
  // characters before the marker, which stays in the page.
  if (const std::size_t at = page.find(kSinaStart); at != std::string_view::npos && at + 1 > 3)
    page.remove_prefix(at + 1 - 3);
  std::string block = CutBetween(page, kSinaStart, kSinaEnd);
  result.noResults = Blank(block);
  bool last = false;
  while (!Blank(block)) {
    DropCounted(page, kSinaEnd, 30);
    ResultEntry entry;
    entry.url = CutBetween(block, "<h2><a href=\"", "\" target=\"_blank\"");
    std::string title = CutBetween(block, "target=\"_blank\">", "</a> <span class");
    title = text::ReplaceAll(title, "<span style=\"color:#C03\">", "<em>");
    // Every "</span>" in the title becomes "</em>", not only the one that closes the colour span.
    entry.title = text::ReplaceAll(title, "</span>", "</em>");
    std::string author = CutBetween(block, "class=\"fgray\">", "</span><span class=\"fgray\">");
    if (const std::size_t at = author.find("作者："); at != std::string::npos)
      author.erase(at, std::string_view("作者：").size());
    entry.source = text::ReplaceAll(author, " class=\"fblue\"", "");
    entry.date = text::ExtractDate(block);
    entry.summary = CutBetween(block, "<p class=\"content\">", "<!---->");
    result.entries.push_back(std::move(entry));
    // The last result of a page ends at the filter box, and nothing follows it.
    if (last) break;
    block = CutBetween(page, kSinaStart, kSinaEnd);
    // With no full block left, the final entry is cut up to the filter box instead. If that marker
    // is missing too, the block is blank and the loop ends without it.
    if (block.empty()) {
      block = CutBetween(page, kSinaStart, kSinaLast);
      last = true;
    }
  }
  return result;
}

ResultPage ParseSogouPage(std::string_view page, std::string_view keyword) {
  ResultPage result;
  DropCounted(page, "<div class=\"results\" >", 13);
  std::string block = CutBetween(page, kSogouStart, kSogouEnd);
  result.noResults = Blank(block);
  while (!Blank(block)) {
    DropCounted(page, kSogouEnd, 7);
    // Erasing through the "<" of the first "<a " makes the href and title cuts start inside the
    // link tag.
    if (const std::size_t at = block.find("<a "); at != std::string::npos) block.erase(0, at + 1);
    ResultEntry entry;
    entry.url = CutBetween(block, "href=\"", "\">");
    entry.title = text::HighlightWords(text::RemoveTags(CutBetween(block, "\">", "</a>")), keyword);
    entry.date = CutBetween(block, "<div class=\"fb\">", "</cite>");
    // The source is cut from the raw date line, between its first "\">" and the following "-",
    // then trimmed.
    entry.source = Trimmed(CutBetween(entry.date, "\">", "-"));
    entry.summary = text::RemoveTags(block);
    result.entries.push_back(std::move(entry));
    block = CutBetween(page, kSogouStart, kSogouEnd);
  }
  return result;
}

} // namespace lanshan::collect
