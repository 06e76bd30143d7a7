// The crawler page scanner on arbitrary pages and addresses: anchors, frames,
// link resolution, article check.
//
//   fuzz_page_scan fuzz/corpus/page_scan -max_total_time=120
#include "core/collect/article_check.h"
#include "core/collect/link_paths.h"
#include "core/collect/page_scan.h"
#include "core/text/gbk_width.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using lanshan::fuzz::Check;

// The input splits at its first newline. Without one, the url is empty and the whole input is the
// page, so the empty-address case is exercised too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view input = lanshan::fuzz::InputText(data, size);
  // First line: the page address; the rest: the page.
  const std::size_t cut = input.find('\n');
  const std::string_view url = cut == std::string_view::npos ? input.substr(0, 0) : input.substr(0, cut);
  const std::string_view page = cut == std::string_view::npos ? input : input.substr(cut + 1);

  // Whatever the address holds, even nothing, BaseDirectory must give a web-scheme path ending in
  // '/'. SiteRoot of that path must keep both properties.
  const std::string base = BaseDirectory(url);
  Check(!base.empty() && base.back() == '/');
  Check(HasWebScheme(base));
  const std::string root = SiteRoot(base);
  Check(HasWebScheme(root) && root.back() == '/');
  (void)ParentDirectory(url);
  (void)ResolveLink(base, page.substr(0, 300));
  (void)DomainKey(url);
  (void)IsPageLink(url);
  (void)ScriptRedirectTarget(base, page);
  (void)CutToBody(page);
  // At most kMaxAnchorsPerPage anchors come back. Each needs a title and a web-scheme link at
  // least 10 wide as GbkWidth measures it.
  const auto anchors = ExtractAnchors(page, url);
  Check(anchors.size() <= static_cast<std::size_t>(kMaxAnchorsPerPage));
  for (const Anchor& a : anchors)
    Check(!a.title.empty() && lanshan::text::GbkWidth(a.link) >= 10 && HasWebScheme(a.link));
  // Each frame tag kind yields at most 20 sources.
  Check(FrameSources(base, page, kFrameTag).size() <= 20);
  Check(FrameSources(base, page, kIframeTag).size() <= 20);
  // The default date passed in is empty, so a page judged not to be an article must come back with
  // no date.
  const ArticleResult r = ArticleCheckWithDefaultDate(url, page, kSubscriptionRunThreshold, "");
  Check(r.isArticle || r.date.empty());
  return 0;
}
