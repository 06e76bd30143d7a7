#include "core/collect/crawl_fetch.h"

#include "core/collect/link_paths.h"
#include "core/collect/page_scan.h"
#include "core/net/charset.h"
#include "core/net/fetch.h"
#include "core/net/line_breaks.h"
#include "core/text/gbk_width.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

namespace {

std::string PageText(const std::string& url, const net::ProxySettings& proxy, const std::stop_token& stop) {
  return net::NormaliseLineBreaks(net::DecodePageText(net::FetchFallbackRaw(url, proxy, stop)));
}

} // namespace

std::string FetchCrawlPage(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                           const std::stop_token& stop) {
  std::string text;
  try {
    text = PageText(url, proxy, stop);
  } catch (const net::FetchStopped&) {
    throw;
  } catch (const net::FetchError&) {
    // The first attempt may fail; the retries below decide.
  }
  if (!text.empty() && text::GbkWidth(text) < kRedirectStubLimit && text::ContainsNoCase(text, "location=")) {
    const std::string target = ScriptRedirectTarget(BaseDirectory(url), text);
    // A "location=" without a quoted target is no redirect: keep the page.
    if (!target.empty()) {
      text = PageText(target, proxy, stop);
      if (!text.empty()) finalUrl = target;
    }
  }
  if (text.empty()) text = net::FetchPageRetry(url, proxy, stop);
  return CutToBody(text);
}

} // namespace lanshan::collect
