#pragma once
// Telling an article page from a list page, and finding its date.

#include <string>
#include <string_view>

namespace lanshan::collect {

// Half the GBK width of the characters from U+007F on (integer division).
int WideCharCount(std::string_view text);

// Half the GBK width of the visible characters of StripTags(text): a Chinese
// character weighs 1, printable ASCII ½, blanks and control characters 0.
int WeightedLength(std::string_view text);

// Thresholds of the two crawlers: a text run between anchors longer than this
// (in WideCharCount) makes a page an article.
inline constexpr int kSiteCrawlerRunThreshold = 120;
inline constexpr int kSubscriptionRunThreshold = 80;

struct ArticleResult {
  bool isArticle = false;
  std::string content; // the whole page, or the run that decided it
  std::string date;    // "yyyy-mm-dd[ hh:mm[:ss]]" or ""
};

// A page is an article when its link title weighs more than 10, or when some
// text run between "</a>" and the next "<a " holds more than `threshold`
// wide characters. For an article the date is the one the page's markup
// states (FindMetadataDate), else FindPublishDate of the page, else
// `defaultDate`.
ArticleResult ArticleCheckWithDefaultDate(std::string_view title, std::string_view text, int threshold,
                                          std::string_view defaultDate);

// As above; the default date is today ("yyyy-mm-dd", local time) when
// `defaultToday` is set, none otherwise.
ArticleResult ArticleCheck(std::string_view title, std::string_view text, int threshold, bool defaultToday);

// The first date of the years 2000-2099 in the page's text, written with
// digits or Chinese numerals (一 … 九, 零, and O for zero) and 年月日时分秒
// or "-", "/", "."; at most 500 places starting with "2" or "二" are tried.
std::string FindPublishDate(std::string_view text);

} // namespace lanshan::collect
