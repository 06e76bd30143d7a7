#pragma once
// The publish time a page states about itself in its markup, which is more
// reliable than the first date in its text.

#include <string>
#include <string_view>

namespace lanshan::collect {

// The first statement found, in this order, of a time in the years
// 2000-2099: <meta property="article:published_time">; <meta> named
// pubdate, publishdate or publish_time (any case), or itemprop
// datePublished; JSON-LD datePublished of a NewsArticle, Article or
// BlogPosting; <time datetime> inside <article>. A machine-written time with
// an offset is given in local time ("yyyy-mm-dd hh:mm:ss", or "yyyy-mm-dd"
// for a date alone); any other value is read by FindPublishDate. "" when the
// page states none.
std::string FindMetadataDate(std::string_view page);

} // namespace lanshan::collect
