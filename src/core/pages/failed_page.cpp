/*
 * Maps the engine's network error numbers to one of three failure reasons. It also renders a small
 * UTF-8 error page that shows the escaped address and the reason. A retry link is added only when
 * the address passes the http(s) check.
 */
#include "core/pages/failed_page.h"

#include "core/text/html_escape.h"

namespace lanshan::pages {

namespace {

// Chromium's net::ERR_TIMED_OUT and net::ERR_CONNECTION_TIMED_OUT.
constexpr int kTimedOut = -7;
constexpr int kConnectionTimedOut = -118;
// net::ERR_NAME_NOT_RESOLVED.
constexpr int kNameNotResolved = -105;

// NoConnection, and any value outside the three named ones, falls through to the generic
// no-connection text.
const char* ReasonText(LoadFailure reason) {
  switch (reason) {
  case LoadFailure::NotFound:
    return "找不到该网站：网址可能有误，或网站已不存在。";
  case LoadFailure::TimedOut:
    return "连接超时：网站长时间没有响应。";
  case LoadFailure::NoConnection:
    break;
  }
  return "无法连接：请检查网络连接，或稍后再试。";
}

} // namespace

LoadFailure LoadFailureOf(int netError, bool nameNotResolved) {
  // The resolver flag wins over any error number, so a timeout number with the flag set still
  // reads as NotFound.
  if (nameNotResolved || netError == kNameNotResolved) return LoadFailure::NotFound;
  if (netError == kTimedOut || netError == kConnectionTimedOut) return LoadFailure::TimedOut;
  return LoadFailure::NoConnection;
}

std::string FailedPageHtml(std::string_view address, LoadFailure reason) {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>网页无法打开</title>"
      "<style>body{font:14px/1.8 \"WenQuanYi Micro Hei\",sans-serif;color:#333;margin:40px}"
      "h1{font-size:18px;color:#1f4f8f}.address{color:#666;word-break:break-all}</style></head><body>"
      "<h1>网页无法打开</h1><p class=\"address\">" +
      text::EscapeText(address) + "</p><p class=\"reason\">" + ReasonText(reason) + "</p>";
  // An empty result here leaves out the retry link, so the page then ends after the reason.
  const std::string link = text::SafeHttpUrl(address, "");
  if (!link.empty()) html += "<p><a id=\"retry\" href=\"" + text::EscapeAttribute(link) + "\">重试</a></p>";
  html += "</body></html>";
  return html;
}

} // namespace lanshan::pages
