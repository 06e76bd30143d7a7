/*
 * Turns raw page text into the parts the website crawlers use: the body, the page without selects
 * and scripts, a script redirect target, frame sources and anchors. ExtractAnchors first drops
 * selects and scripts, then cuts the page into "<a" … "</a>" fragments and builds each anchor from
 * AnchorText, TitleAttribute and AnchorLink. Every link goes through HasWebScheme or ResolveLink,
 * so callers get absolute addresses. Lengths are tested in GBK width units, while positions inside
 * strings are byte offsets.
 */
#include "core/collect/page_scan.h"

#include "core/collect/link_paths.h"
#include "core/text/gbk_width.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <limits>

namespace lanshan::collect {

using text::FindTextNoCase;
using text::kNotFound;

namespace {

constexpr std::size_t kMaxFrameTags = 20;
constexpr std::size_t kMinLinkWidth = 10;
constexpr std::size_t kShortLabelWidth = 8;

// Works byte by byte, so it can only remove ASCII characters; the multi-byte full-width space is
// removed with ReplaceAll instead.
std::string Without(std::string_view s, std::string_view chars) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (chars.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

// The text after `marker` (which begins the text) and its next character.
std::string_view AfterMarkerAndOne(std::string_view s, std::size_t markerSize) {
  std::size_t pos = markerSize;
  // Steps over the one character after the marker (the opening quote) as a whole UTF-8 code point;
  // the min keeps pos inside the text when the marker ends it.
  if (pos < s.size()) text::NextCodePoint(s, pos);
  return s.substr(std::min(pos, s.size()));
}

// The text from `begin` up to the first `end` byte, or "" without one.
std::string UpTo(std::string_view s, char end) {
  const std::size_t at = s.find(end);
  return at == kNotFound ? std::string() : std::string(s.substr(0, at));
}

// The value after a 4-unit attribute name ("src=") up to the first space;
// the start is counted in width units as the page text was.
std::string ValueBeforeSpace(std::string_view s, std::size_t begin) {
  const std::size_t space = s.find(' ');
  // A value with no space after it, or a space at or before `begin`, gives "".
  if (space == kNotFound || space <= begin) return {};
  return std::string(s.substr(begin, space - begin));
}

} // namespace

std::string CutToBody(std::string_view text) {
  // The earliest "<div" or "<table" counts only when "<body" exists: with "<div" at 40 and "<body"
  // at 100, the cut starts at 40.
  std::size_t b = FindTextNoCase("<body", text);
  if (b == kNotFound) return std::string(text);
  const std::size_t d = FindTextNoCase("<div", text);
  if (d != kNotFound && d < b) b = d;
  const std::size_t t = FindTextNoCase("<table", text);
  if (t != kNotFound && t < b) b = t;
  return std::string(text.substr(b));
}

std::string RemoveSelectScript(std::string_view text) {
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  const std::string noSelect = text::RemoveElements(text, "<select", "</select>", kAll);
  return text::RemoveElements(noSelect, "<script", "</script>", kAll);
}

std::string ScriptRedirectTarget(std::string_view base, std::string_view text) {
  // Spaces are dropped first, so `location = 'x'` matches "location='".
  const std::string s = Without(text, " ");
  std::string target;
  bool found = false;
  // The double quote is tried first and the first marker found wins; an unclosed quote returns ""
  // without trying the other quote.
  for (const char quote : {'"', '\''}) {
    const std::string marker = std::string("location=") + quote;
    const std::size_t p = FindTextNoCase(marker, s);
    if (p == kNotFound) continue;
    const std::size_t q = s.find(quote, p + marker.size());
    if (q == kNotFound) return {};
    target = s.substr(p + marker.size(), q - p - marker.size());
    found = true;
    break;
  }
  if (!found) return {};
  if (HasWebScheme(target)) return target;
  return ResolveLink(base, target);
}

std::string AnchorText(std::string_view fragment) {
  std::string s = text::ReplaceAllNoCase(text::StripTags(fragment), "&nbsp;", "");
  s = Without(s, " ");
  return text::ReplaceAll(s, "　", "");
}

std::string TitleAttribute(std::string_view fragment) {
  const std::size_t at = FindTextNoCase("title=", fragment);
  if (at == kNotFound) return {};
  const std::string_view s = fragment.substr(at);
  if (text::ContainsNoCase(s, "title=\"")) return UpTo(AfterMarkerAndOne(s, 6), '"');
  if (text::ContainsNoCase(s, "title='")) return UpTo(AfterMarkerAndOne(s, 6), '\'');
  return UpTo(s.substr(6), ' ');
}

std::string AnchorLink(std::string_view fragment, std::string_view pageUrl) {
  const std::size_t href = FindTextNoCase("href=", fragment);
  std::string s(href == kNotFound ? fragment : fragment.substr(href));
  // '>' becomes a space, so the value ends at the tag's close for ValueBeforeSpace.
  for (char& c : s) {
    if (c == '>') c = ' ';
  }
  // Without "href=" the value starts at the fifth width unit, as it always has.
  const std::size_t begin = href == kNotFound ? text::CutToGbkWidth(s, 4).size() : 5;
  std::string value = Without(text::TrimBlanks(ValueBeforeSpace(s, begin)), "\"'");
  if (value.empty() || value == "#" || text::ContainsNoCase(value, "javascript") ||
      text::ContainsNoCase(value, "mailto:") || HasOtherScheme(value))
    return {};
  if (!HasWebScheme(value)) value = ResolveLink(BaseDirectory(pageUrl), value);
  // Checked after resolving, so it applies to the absolute address.
  if (text::GbkWidth(value) < 3) return {};
  return value;
}

std::vector<std::string> FrameSources(std::string_view base, std::string_view text, std::string_view tag) {
  std::vector<std::string> sources;
  std::size_t from = FindTextNoCase(tag, text);
  if (from == kNotFound) return sources;
  std::size_t close = text.find('>', from);
  // Each tag is read from its start to its first '>'.
  for (std::size_t n = 0; n < kMaxFrameTags && close != kNotFound; ++n) {
    std::string tagText(text.substr(from, close - from + 1));
    const std::size_t src = FindTextNoCase("src=", tagText);
    for (char& c : tagText) {
      if (c == '>') c = ' ';
    }
    // Once cut, the tag text begins with "src=", whose 4 width units are its 4 bytes; without src
    // the first 4 width units of the tag are skipped.
    if (src != kNotFound) tagText.erase(0, src);
    const std::size_t begin = text::CutToGbkWidth(tagText, 4).size();
    // Backslashes are stripped as well, for sources written with escaped quotes.
    std::string value(text::TrimBlanks(Without(ValueBeforeSpace(tagText, begin), "\"'\\")));
    if (!value.empty() && !HasOtherScheme(value)) {
      if (!HasWebScheme(value)) value = ResolveLink(base, value);
      sources.push_back(std::move(value));
    }
    from = FindTextNoCase(tag, text, close + 1);
    if (from == kNotFound) break;
    close = text.find('>', from);
  }
  return sources;
}

std::vector<Anchor> ExtractAnchors(std::string_view text, std::string_view pageUrl) {
  std::vector<Anchor> anchors;
  const std::string page = RemoveSelectScript(text);
  std::size_t a = FindTextNoCase("<a", page);
  std::size_t b = a == kNotFound ? kNotFound : FindTextNoCase("</a>", page, a);
  // n counts every fragment looked at, including anchors that are dropped.
  for (int n = 1; a != kNotFound && b != kNotFound && n <= kMaxAnchorsPerPage; ++n) {
    const std::string_view fragment = std::string_view(page).substr(a, b - a);
    std::string title(text::TrimBlanks(AnchorText(fragment)));
    const std::string attribute = text::StripTags(text::TrimBlanks(TitleAttribute(fragment)));
    std::string link = AnchorLink(fragment, pageUrl);
    if (title.empty()) title = attribute;
    if (!title.empty() && text::GbkWidth(link) >= kMinLinkWidth) {
      const std::size_t titleWidth = text::GbkWidth(title);
      // A truncated headline gets its full title; a short label keeps its own.
      if (titleWidth < text::GbkWidth(attribute) && titleWidth > kShortLabelWidth) title = attribute;
      anchors.push_back({std::move(link), std::move(title)});
    }
    // The next search starts at the previous "</a>", so anchors never overlap.
    a = FindTextNoCase("<a", page, b);
    b = a == kNotFound ? kNotFound : FindTextNoCase("</a>", page, a);
  }
  return anchors;
}

} // namespace lanshan::collect
