#pragma once
// Images in microblog texts. The collector stores the text as the search
// service wrote it, so its first image may have an address relative to the
// service's host, or point at the service's own small pictures. The result is
// always sanitized HTML, ready for a page.

#include <string>
#include <string_view>

namespace lanshan::pages {

// Where the microblog search service lives: relative image addresses are put
// on `prefix` (scheme://host[:port]); an address containing `domain` is
// replaced by the local placeholder picture.
struct WeiboImageHost {
  std::string prefix = "https://www.baidu.com";
  std::string domain = "baidu.com";
};

// The host of the microblog search: news.ini [hosts] "baidu" (the same key
// the collector sends its searches to), else the real service. The domain is
// the prefix's host without port and without a leading "www.".
WeiboImageHost LoadWeiboImageHost(const std::string& iniPath);
WeiboImageHost WeiboImageHostFor(std::string_view prefix);

inline constexpr char kWeiboPlaceholder[] = "sina.jpg";

// The text sanitized, its first image's address fixed (made absolute, or the
// placeholder), and every later image opening full size when clicked.
std::string RewriteWeiboImages(std::string_view text, const WeiboImageHost& host);

// For one text shown on its own in the browser window: the first image's
// address fixed as above but with the placeholder as a file address under
// appDir, and border="0" on that image; no click-to-enlarge.
std::string RewriteWeiboImagesForWindow(std::string_view text, const WeiboImageHost& host,
                                        const std::string& appDir);

} // namespace lanshan::pages
