/*
 * Turns entry markup into plain text and entry links into absolute http(s) addresses. HtmlToText
 * drops script and style elements and then tags, expands references through AppendXmlText and ends
 * with CollapseBlanks. ResolveFeedLink collapses blanks in the link, keeps an address that is
 * already absolute, and otherwise builds one from the feed address's scheme or directory, checking
 * every result with IsWebAddress.
 */
#include "core/collect/feed_text.h"

#include "core/collect/feed_xml.h"
#include "core/collect/link_paths.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

#include <limits>

namespace lanshan::collect {

namespace {

bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// U+3000 and U+00A0 in UTF-8, which CollapseBlanks treats as blanks alongside the ASCII ones.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

} // namespace

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingBlank = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t blank = IsAsciiBlank(text[i]) ? 1 : 0;
    if (!blank && text.substr(i).starts_with(kIdeographicSpace)) blank = kIdeographicSpace.size();
    if (!blank && text.substr(i).starts_with(kNoBreakSpace)) blank = kNoBreakSpace.size();
    if (blank) {
      // A space is written only when a non-blank follows and something was already written, so
      // leading and trailing blanks vanish: "  a \t b  " gives "a b".
      pendingBlank = !out.empty();
      i += blank;
      continue;
    }
    if (pendingBlank) out.push_back(' ');
    pendingBlank = false;
    out.push_back(text[i++]);
  }
  return out;
}

std::string HtmlToText(std::string_view html) {
  constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
  // Scripts and styles are removed before tags, so their bodies are dropped and not left behind as
  // text.
  std::string s = text::RemoveElements(html, "<script", "</script>", kAll);
  s = text::RemoveElements(s, "<style", "</style>", kAll);
  s = text::RemoveTags(s);
  // Replaced here, without regard to case, because AppendXmlText expands only the five predefined
  // names and numeric references; its count of unknown references is discarded.
  s = text::ReplaceAllNoCase(s, "&nbsp;", " ");
  std::string expanded;
  int unknown = 0;
  AppendXmlText(expanded, s, unknown);
  return CollapseBlanks(expanded);
}

std::string CutUtf8(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  std::size_t end = bytes;
  // Steps back over UTF-8 continuation bytes (10xxxxxx): for "ab" followed by a three-byte
  // character, cut at 4, text[4] and text[3] are continuations and text[2] is the lead byte, so
  // "ab" is returned.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return std::string(text.substr(0, end));
}

bool TrimmedEmpty(std::string_view text) {
  return CollapseBlanks(text).empty();
}

bool IsWebAddress(std::string_view text) {
  text = text::TrimBlanks(text);
  return HasWebScheme(text) && text.find("://") != std::string_view::npos &&
         text.size() > text.find("://") + 3;
}

std::string ResolveFeedLink(std::string_view feedUrl, std::string_view link) {
  const std::string trimmed = CollapseBlanks(link);
  // A link that still holds a space after collapsing cannot be an address.
  if (trimmed.empty() || trimmed.find(' ') != std::string::npos) return {};
  if (IsWebAddress(trimmed)) return trimmed;
  if (!IsWebAddress(feedUrl)) return {};
  const std::string_view base = text::TrimBlanks(feedUrl);
  const std::size_t authority = base.find("://") + 3;
  if (trimmed.starts_with("//")) {
    std::string resolved = std::string(base.substr(0, authority - 2)) + trimmed;
    return IsWebAddress(resolved) ? resolved : std::string(); // "//" alone names no host
  }
  if (HasOtherScheme(trimmed)) return {};
  // The feed's path up to its last '/', query and fragment left out.
  const std::size_t pathEnd = std::min(base.find('?', authority), base.find('#', authority));
  const std::string_view path = base.substr(0, pathEnd);
  const std::size_t slash = path.find('/', authority);
  const std::string directory = slash == std::string_view::npos
                                    ? std::string(path) + "/"
                                    : std::string(path.substr(0, path.rfind('/') + 1));
  // Links that are only a fragment or only a query are refused rather than resolved.
  if (trimmed.starts_with('#') || trimmed.starts_with('?')) return {};
  std::string resolved = ResolveLink(directory, trimmed);
  return IsWebAddress(resolved) ? resolved : std::string();
}

} // namespace lanshan::collect
