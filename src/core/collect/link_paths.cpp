#include "core/collect/link_paths.h"

#include "core/text/gbk_width.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <iterator>

namespace lanshan::collect {

using text::kNotFound;

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

struct SchemeSplit {
  std::string_view scheme; // lower case, "http://" when none was found
  std::string rest;        // the text with the scheme deleted
};

// The first "http://" or "https://" anywhere in the text is deleted.
SchemeSplit SplitScheme(std::string_view url) {
  const std::size_t http = text::FindTextNoCase(kHttp, url);
  const std::size_t https = text::FindTextNoCase(kHttps, url);
  std::string_view scheme = kHttp;
  std::size_t at = http;
  if (https != kNotFound && (http == kNotFound || https < http)) {
    scheme = kHttps;
    at = https;
  }
  SchemeSplit split{scheme, std::string(url)};
  if (at != kNotFound) split.rest.erase(at, scheme.size());
  return split;
}

std::string Join(std::string_view scheme, std::string_view rest) {
  std::string out(scheme);
  out.append(rest);
  return out;
}

// The trailing part of the text whose GBK width is at most `width`.
std::string_view TailToGbkWidth(std::string_view s, std::size_t width) {
  std::size_t total = text::GbkWidth(s);
  std::size_t pos = 0;
  // Drops code points from the front until the rest fits: "page.html" is nine ASCII units, loses
  // "page" for width 5 and gives ".html".
  while (pos < s.size() && total > width)
    total -= text::GbkWidthOf(text::NextCodePoint(s, pos));
  return s.substr(pos);
}

constexpr std::string_view kDownloadMarks[] = {
    ".exe", ".rar",  ".xls", ".doc",  ".zip", ".pdf",  ".jpg", ".png", ".ppt", ".bmp", ".iso",
    ".rmb", ".rvmb", ".avi", ".mp3",  ".chm", ".mp4",  ".mkv", ".rm",  ".psd", ".swf", ".vob",
    ".7z",  ".cdr",  ".asf", ".mpeg", ".mpg", ".mpga", ".ra",  ".tar", ".wma", ".wmv", ".wmp",
    ".wov", ".3gp",  ".mdf", "rrent", ".jar", ".msi",  ".arj", ".bin", ".dll", ".hqx", ".sit",
    ".flv", ".dat",  ".bat", ".wav",  ".ape", ".aac",  ".ts",  ".ttf", ".xv"};

} // namespace

bool HasWebScheme(std::string_view link) {
  return text::StartsWithNoCase(link, kHttp) || text::StartsWithNoCase(link, kHttps);
}

bool HasOtherScheme(std::string_view link) {
  link = text::TrimBlanks(link);
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (link.empty() || !letter(link[0])) return false;
  for (std::size_t i = 1; i < link.size(); ++i) {
    const char c = link[i];
    if (c == ':') return !HasWebScheme(link);
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

std::string BaseDirectory(std::string_view url) {
  const SchemeSplit split = SplitScheme(text::TrimBlanks(url));
  const std::string_view rest = split.rest;
  const std::size_t slash = rest.rfind('/');
  if (slash == kNotFound || text::GbkWidth(rest.substr(0, slash)) < 3) return Join(split.scheme, rest) + "/";
  if (rest.back() == '/') return Join(split.scheme, rest);
  const std::string_view last = rest.substr(slash + 1);
  if (last.find_first_of(".?") != kNotFound) return Join(split.scheme, rest.substr(0, slash + 1));
  return Join(split.scheme, rest) + "/";
}

std::string SiteRoot(std::string_view url) {
  const SchemeSplit split = SplitScheme(url);
  const std::size_t slash = split.rest.find('/');
  // Without any slash the input is returned as given plus "/", with no scheme added.
  if (slash == kNotFound) return std::string(url) + "/";
  return Join(split.scheme, std::string_view(split.rest).substr(0, slash + 1));
}

std::string ParentDirectory(std::string_view url) {
  SchemeSplit split = SplitScheme(url);
  std::string& rest = split.rest;
  if (std::count(rest.begin(), rest.end(), '/') < 2) return std::string(url);
  rest.pop_back();
  while (rest.back() != '/')
    rest.pop_back();
  return Join(split.scheme, rest);
}

std::string ResolveLink(std::string_view base, std::string_view link) {
  base = text::TrimBlanks(base);
  link = text::TrimBlanks(link);
  // A rooted link loses its own leading "/" because SiteRoot already ends in one.
  if (!link.empty() && link.front() == '/') return SiteRoot(base) + std::string(link.substr(1));

  // Each "../" is ParentDirectory once; done on the split form so that a long
  // chain costs no more than the length of the base.
  std::string current(base);
  std::string_view scheme;
  std::string rest;
  std::size_t slashes = 0;
  bool split = false;
  while (link.starts_with("../")) {
    link.remove_prefix(3);
    if (!split) {
      SchemeSplit s = SplitScheme(current);
      if (std::count(s.rest.begin(), s.rest.end(), '/') < 2) continue; // a root stays as it is
      scheme = s.scheme;
      rest = std::move(s.rest);
      slashes = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '/'));
      split = true;
    }
    if (slashes < 2) continue;
    if (rest.back() == '/') {
      rest.pop_back();
      --slashes;
    }
    while (rest.back() != '/')
      rest.pop_back();
  }
  if (split) current = Join(scheme, rest);
  while (link.starts_with("./"))
    link.remove_prefix(2);
  // Dropped so that joining to a base ending in "/" does not give a double slash.
  if (!link.empty() && link.front() == '/') link.remove_prefix(1);
  current.append(link);
  return current;
}

std::string DomainKey(std::string_view url) {
  const SchemeSplit split = SplitScheme(url);
  std::string_view host = split.rest;
  host = host.substr(0, host.find('/'));
  if (std::count(host.begin(), host.end(), '.') >= 2) {
    const std::size_t dot = host.find('.');
    if (!text::IsInt32Text(host.substr(0, dot))) host.remove_prefix(dot + 1);
  }
  return std::string(host);
}

bool IsPageLink(std::string_view url) {
  const std::string lower = text::AsciiLower(url);
  if (lower.find("video.") != kNotFound) return false;
  const std::string_view tail = TailToGbkWidth(text::TrimBlanks(lower), 5);
  const auto has = [tail](std::string_view mark) { return tail.find(mark) != kNotFound; };
  // Page and script marks are tested before download marks, so a tail holding one counts as a page
  // even if it also holds a download mark.
  if (tail == ".html" || tail == "shtml" || has(".htm") || has(".asp")) return true;
  if (has(".php") || has(".aspx")) return true;
  // "a.com/f.zip" has the tail "f.zip" and is rejected; "a.com/news/123" has the tail "s/123",
  // matches no mark and is a page.
  return std::none_of(std::begin(kDownloadMarks), std::end(kDownloadMarks), has);
}

} // namespace lanshan::collect
