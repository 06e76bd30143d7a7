#include "core/pages/weibo_images.h"

#include "core/settings/ini_file.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"
#include "core/text/text_search.h"

namespace lanshan::pages {

namespace {

constexpr char kEnlargeOnClick[] = "<IMG  onclick =\"window.open(this.src);\"  title=\"点击看大图\" ";

// The first image tag that carries a double-quoted src: where the tag starts,
// where its address starts and ends, and where the tag ends.
struct FirstImage {
  std::size_t tag = text::kNotFound;
  std::size_t address = 0;
  std::size_t addressEnd = 0;
  std::size_t tagEnd = 0;
};

FirstImage FindFirstImage(std::string_view html) {
  FirstImage image;
  const std::size_t tag = text::FindTextNoCase("<img ", html);
  if (tag == text::kNotFound) return image;
  const std::size_t src = text::FindTextNoCase("src=\"", html, tag);
  if (src == text::kNotFound) return image;
  const std::size_t quote = html.find('"', src + 5);
  if (quote == std::string_view::npos) return image;
  const std::size_t end = html.find('>', quote);
  if (end == std::string_view::npos) return image;
  // A src of some later tag is not this image's address.
  if (html.find('>', tag) < src) return image;
  image = {tag, src + 5, quote, end};
  return image;
}

bool IsAbsoluteHttp(std::string_view address) {
  return text::StartsWithNoCase(address, "http:") || text::StartsWithNoCase(address, "https:");
}

std::string SchemeOf(std::string_view prefix) {
  const std::size_t colon = prefix.find(':');
  return colon == std::string_view::npos ? "https" : std::string(prefix.substr(0, colon));
}

// The address the first image should show: relative ones on the service's
// host, the service's own pictures replaced by the placeholder. `placeholder`
// is true when the placeholder is meant.
std::string ResolveAddress(std::string_view raw, const WeiboImageHost& host, bool& placeholder) {
  placeholder = false;
  std::string address(text::TrimBlanks(raw));
  if (text::StartsWithNoCase(address, "//")) {
    address = SchemeOf(host.prefix) + ":" + address;
  } else if (!IsAbsoluteHttp(address)) {
    return host.prefix + (address.starts_with('/') ? "" : "/") + address;
  }
  if (!host.domain.empty() && text::ContainsNoCase(address, host.domain)) placeholder = true;
  return address;
}

std::string ImageTag(const std::string& address, std::string_view extra = {}) {
  return "<img src=\"" + text::EscapeAttribute(address) + "\"" + std::string(extra) + ">";
}

// An http(s) address as a tag; nothing when the address is not one.
std::string WebImageTag(const std::string& address, std::string_view extra = {}) {
  const std::string safe = text::SafeHttpUrl(address, "");
  return safe.empty() ? std::string() : ImageTag(safe, extra);
}

// appDir + "image/sina.jpg" as a file address.
std::string PlaceholderFileUrl(const std::string& appDir) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : appDir + "image/" + kWeiboPlaceholder) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 0xF]);
    }
  }
  return url;
}

} // namespace

WeiboImageHost WeiboImageHostFor(std::string_view prefix) {
  WeiboImageHost host;
  std::string_view value = text::TrimBlanks(prefix);
  if (value.empty()) return host;
  std::string_view rest = value;
  const std::size_t schemeEnd = rest.find("://");
  if (schemeEnd != std::string_view::npos) rest.remove_prefix(schemeEnd + 3);
  const std::size_t pathStart = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, pathStart);
  if (authority.empty()) return host;
  // Scheme and host only: a path prefix configured for the searches is not
  // where the images live.
  host.prefix = std::string(value.substr(0, value.size() - rest.size())) + std::string(authority);
  std::string_view name =
      authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  name = name.substr(0, name.find(':'));
  std::string domain = text::AsciiLower(name);
  if (domain.starts_with("www.")) domain.erase(0, 4);
  host.domain = domain;
  return host;
}

WeiboImageHost LoadWeiboImageHost(const std::string& iniPath) {
  return WeiboImageHostFor(settings::ReadIniValue(iniPath, "hosts", "baidu"));
}

std::string RewriteWeiboImages(std::string_view html, const WeiboImageHost& host) {
  const FirstImage image = FindFirstImage(html);
  if (image.tag == text::kNotFound) return text::SanitizeHtml(html);

  bool placeholder = false;
  const std::string address =
      ResolveAddress(html.substr(image.address, image.addressEnd - image.address), host, placeholder);
  // The sanitizer drops every attribute the web wrote; the click-to-enlarge
  // attribute is the page's own and goes onto the sanitized tags afterwards.
  std::string result = text::SanitizeHtml(html.substr(0, image.tag));
  result += placeholder ? ImageTag(kWeiboPlaceholder) : WebImageTag(address);
  result += text::ReplaceAll(text::SanitizeHtml(html.substr(image.tagEnd + 1)), "<img ", kEnlargeOnClick);
  return result;
}

std::string RewriteWeiboImagesForWindow(std::string_view html, const WeiboImageHost& host,
                                        const std::string& appDir) {
  const FirstImage image = FindFirstImage(html);
  if (image.tag == text::kNotFound) return text::SanitizeHtml(html);

  bool placeholder = false;
  const std::string address =
      ResolveAddress(html.substr(image.address, image.addressEnd - image.address), host, placeholder);
  constexpr char kBorder[] = " border=\"0\"";
  std::string result = text::SanitizeHtml(html.substr(0, image.tag));
  result += placeholder ? ImageTag(PlaceholderFileUrl(appDir), kBorder) : WebImageTag(address, kBorder);
  result += text::SanitizeHtml(html.substr(image.tagEnd + 1));
  return result;
}

} // namespace lanshan::pages
