#pragma once
// Turning the links found on crawled pages into absolute addresses and
// judging them. Both "http://" and "https://" are recognised, any case, and
// the scheme found is kept; a text without either is taken as "http://".

#include <string>
#include <string_view>

namespace lanshan::collect {

// True when the text begins with "http://" or "https://" (any case).
bool HasWebScheme(std::string_view link);

// True when the text begins with a scheme other than those two ("file:",
// "data:", "about:", "ftp:", a drive letter "C:"): such a link names no page
// of the web, and resolving it as a relative path would invent one.
bool HasOtherScheme(std::string_view link);

// The directory a relative link on this page is resolved against, ending in
// "/". A last segment without "." or "?" is taken as a directory.
std::string BaseDirectory(std::string_view url);

// Scheme, host and one "/".
std::string SiteRoot(std::string_view url);

// One directory up; an address with fewer than two "/" after the scheme (a
// site root) is returned unchanged.
std::string ParentDirectory(std::string_view url);

// `link` made absolute against the directory `base` ("/x" from the site
// root, each "../" one directory up but never above the root, "./" dropped).
std::string ResolveLink(std::string_view base, std::string_view link);

// The host without its first label when it has three or more labels and the
// first is not a number: news.example.com.cn gives example.com.cn.
std::string DomainKey(std::string_view url);

// False for video hosts and for downloads judged by the last five width units
// (archives, media, documents, executables); true for pages, scripts and
// paths without an extension.
bool IsPageLink(std::string_view url);

} // namespace lanshan::collect
