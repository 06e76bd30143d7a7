/*
 * Finds feed <link> tags by a plain text scan, not an XML parse. FeedLinkTags yields each tag's
 * span and href, and AnnouncedFeeds resolves the hrefs and drops repeats. CutToBodyKeeping copies
 * the tags' raw text, plus an article's metadata date, in front of the cut body.
 */
#include "core/collect/feed_links.h"

#include "core/collect/feed_reader.h"
#include "core/collect/feed_text.h"
#include "core/collect/feed_xml.h"
#include "core/collect/metadata_date.h"
#include "core/collect/page_scan.h"
#include "core/text/text_search.h"

#include <algorithm>

namespace lanshan::collect {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Matches whole blank-separated tokens: rel="alternate stylesheet" holds alternate, but
// "alternates" does not.
bool HasWord(const std::string& list, std::string_view word) {
  std::size_t pos = 0;
  while (pos < list.size()) {
    while (pos < list.size() && IsBlank(list[pos]))
      ++pos;
    std::size_t end = pos;
    while (end < list.size() && !IsBlank(list[end]))
      ++end;
    if (std::string_view(list).substr(pos, end - pos) == word) return true;
    pos = end;
  }
  return false;
}

struct LinkTag {
  std::size_t start;
  std::size_t end; // past the '>'
  std::string href;
};

// Every <link> tag announcing a feed, in text order.
std::vector<LinkTag> FeedLinkTags(std::string_view text) {
  std::vector<LinkTag> tags;
  for (std::size_t at = text::FindTextNoCase("<link", text); at != text::kNotFound;
       at = text::FindTextNoCase("<link", text, at + 5)) {
    // The tag name must be followed by a blank, which skips "<link>", "<link/>" and longer names
    // such as "<linkx", as well as a "<link" at the very end.
    if (at + 5 >= text.size() || !IsBlank(text[at + 5])) continue;
    const std::size_t close = text.find('>', at);
    // The tag ends at the first '>' after it; when none is left, the scan stops.
    if (close == std::string_view::npos) break;
    const std::string_view attrs = text.substr(at + 5, close - at - 5);
    const std::string type = text::AsciiLower(XmlAttribute(attrs, "type"));
    if (type != "application/rss+xml" && type != "application/atom+xml") continue;
    if (!HasWord(text::AsciiLower(XmlAttribute(attrs, "rel")), "alternate")) continue;
    std::string href = XmlAttribute(attrs, "href");
    if (TrimmedEmpty(href)) continue;
    tags.push_back({at, close + 1, std::move(href)});
  }
  return tags;
}

} // namespace

std::vector<std::string> AnnouncedFeeds(std::string_view page, std::string_view pageUrl) {
  std::vector<std::string> feeds;
  for (const LinkTag& tag : FeedLinkTags(page)) {
    std::string address = ResolveFeedLink(pageUrl, tag.href);
    // Hrefs that fail to resolve are dropped. Duplicates are judged after resolution, so two
    // spellings of one address count once.
    if (address.empty() || std::find(feeds.begin(), feeds.end(), address) != feeds.end()) continue;
    feeds.push_back(std::move(address));
    if (feeds.size() == kMaxAnnouncedFeeds) break;
  }
  return feeds;
}

namespace {

std::string CutToBodyKeeping(std::string_view text, bool keepDate) {
  if (DetectFeed(text) != FeedFormat::None) return std::string(text);
  std::string body = CutToBody(text);
  // Relies on CutToBody returning the tail of `text`, so everything in front of it is the head.
  const std::string_view head = text.substr(0, text.size() - body.size());
  std::string kept;
  std::size_t count = 0;
  // The cap counts raw tags, before any resolution or deduplication.
  for (const LinkTag& tag : FeedLinkTags(head)) {
    kept.append(head.substr(tag.start, tag.end - tag.start));
    if (++count == kMaxAnnouncedFeeds) break;
  }
  const std::string published = keepDate ? FindMetadataDate(head) : std::string();
  if (!published.empty()) kept += "<meta name=\"pubdate\" content=\"" + published + "\">";
  // When nothing is kept, the body is returned exactly as CutToBody gave it.
  return kept.empty() ? body : kept + body;
}

} // namespace

std::string CutToBodyKeepingFeeds(std::string_view text) {
  return CutToBodyKeeping(text, false);
}

std::string CutToBodyKeepingFeedsAndDate(std::string_view text) {
  return CutToBodyKeeping(text, true);
}

} // namespace lanshan::collect
