#pragma once
// Feeds as pages name them: the <link rel="alternate"> tags by which a page
// announces its feeds, and what the crawlers keep of a fetched text so that a
// feed, those tags and the page's stated publish time survive the cut to the
// page body.

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

inline constexpr std::size_t kMaxAnnouncedFeeds = 8;

// The addresses of <link rel="alternate" type="application/rss+xml"> and
// "application/atom+xml" tags anywhere in the text, absolute against
// `pageUrl`, each once, in page order, at most kMaxAnnouncedFeeds.
std::vector<std::string> AnnouncedFeeds(std::string_view page, std::string_view pageUrl);

// A feed whole; a page from its body on (CutToBody), with the tags that
// announce its feeds kept in front of the body.
std::string CutToBodyKeepingFeeds(std::string_view text);

// As CutToBodyKeepingFeeds, for an article: the publish time its head states
// (FindMetadataDate) follows the feed tags as one <meta name="pubdate"> tag,
// so the article's date survives the cut.
std::string CutToBodyKeepingFeedsAndDate(std::string_view text);

} // namespace lanshan::collect
