/*
 * Crawls one website depth-first from its address. CrawlPage fetches a page (conditionally at
 * level 0 when validators are present), marks it visited, reads feeds on the start page, descends
 * into same-site frames and then hands each anchor to HandleLink. In mode 0, anchors with wide
 * enough titles are stored as they are. In modes 1 and 2, a linked page is fetched for the article
 * test when its title weighs enough, and in mode 2 a same-site link that is not an article is
 * entered one level down. Every request goes through Fetch, which draws on the pass's shared
 * budget and counts asked and answered pages.
 */
#include "core/collect/website_crawl.h"

#include "core/collect/article_check.h"
#include "core/collect/link_paths.h"
#include "core/net/fetch.h"
#include "core/text/gbk_width.h"
#include "core/text/text_search.h"

#include <exception>
#include <thread>

namespace lanshan::collect {

namespace {

constexpr std::size_t kShortestFastTitle = 4; // GBK width of an anchor title kept in mode 0
constexpr int kFetchedTitleWeight = 5;        // modes 1 and 2 fetch linked pages from this weight on

constexpr char kPageStopped[] = ": 因信息源网站可能因用户变更，中止当前采集进程";
constexpr char kAnchorsStopped[] = "因信息源网站信息可能变更，中止当前采集 ";

} // namespace

// Validators are dropped when options.pages is set, because those pages bypass CrawlRequests; the
// domain key is lowered to match the lowered address in OnSite.
WebsiteCrawl::WebsiteCrawl(PassWork& work, SiteItemStore& store, const WebsiteRow& site,
                           const WebCrawlOptions& options, CrawlRequests& requests, int& fetchesLeft,
                           PageValidatorStore* validators)
    : work_(work), store_(store), site_(site), options_(options), requests_(requests),
      fetchesLeft_(fetchesLeft),
      validators_(options.pages ? nullptr : validators), itemSite_{site.webname, site.newstype},
      domainKey_(text::AsciiLower(collect::DomainKey(site.website))),
      name_(site.webname + ModeLabel(site.mode)) {}

void WebsiteCrawl::Run() {
  // Only the CrawlRequests path is told which source it serves; a supplied page source gets no
  // such call.
  if (!options_.pages) requests_.EnterSource(site_.website);
  CrawlPage(site_.website, 0, false, false);
}

// Latches interrupted_, so RunWebPass sees the stop and leaves this website unstamped.
bool WebsiteCrawl::Stopping() {
  if (!work_.Stopping()) return false;
  interrupted_ = true;
  return true;
}

// A substring test: an address counts as on-site when the lowered domain key occurs anywhere in
// it.
bool WebsiteCrawl::OnSite(const std::string& url) const {
  return text::AsciiLower(url).find(domainKey_) != std::string::npos;
}

bool WebsiteCrawl::Enters(const std::string& url, int level, bool preMarked) const {
  const int mode = site_.mode;
  // Mode 1 enters only level 0 (level 0 > 0 is false), while mode 2 enters levels 0 and 1 and
  // rejects level 2 (2 > 1). Mode 0 skips this bound entirely.
  if (mode != kFastestMode && level > mode - 1) return false;
  // preMarked is set by HandleLink, which marks a link before entering it; without this flag the
  // link would find itself already visited.
  if (!preMarked && visited_.Contains(url)) return false;
  // pages_ also counts unchanged and failed pages, so those use up the cap too.
  if (pages_ >= options_.pageCap) return false;
  return !url.empty() && IsPageLink(url) && OnSite(url);
}

void WebsiteCrawl::NoteStoppedPage() {
  // Logs only when the pass's stop token asked for the stop.
  if (work_.Context().endPass.stop_requested()) work_.Log(site_.webname + kPageStopped + " " + work_.Time());
}

std::string WebsiteCrawl::Today() const {
  return text::FormatDate(work_.Now());
}

std::string WebsiteCrawl::Fetch(const std::string& url, std::string& finalUrl, ConditionalPage* conditional,
                                PageKind kind) {
  // The budget is checked before it is decremented: with 1 left this request goes out and the next
  // one throws. A request that fails still counts as asked.
  if (fetchesLeft_ <= 0) throw FetchBudgetSpent{};
  --fetchesLeft_;
  ++work_.Counts().asked;
  std::string text = options_.pages
                         ? options_.pages(url, finalUrl)
                         : requests_.Fetch(url, finalUrl, work_.Proxy(), work_.Stop(), conditional, kind);
  // "Not modified" is an answer too.
  if (!text.empty() || (conditional && conditional->notModified)) ++work_.Counts().answered;
  return text;
}

std::optional<std::string> WebsiteCrawl::FetchLevelZero(const std::string& url, std::string& finalUrl,
                                                        bool frameCall) {
  // Without validators a level-0 fetch always yields text, never the "unchanged" nothing.
  if (!validators_) return Fetch(url, finalUrl);
  // Passes whether the website has no stamp and the current time; its requests are routed back
  // through Fetch so they use the budget and the counts.
  return validators_->Fetch(
      url, finalUrl, frameCall, site_.stamp.empty(), text::FormatDateTime(work_.Now()),
      [this](const std::string& address, std::string& final, ConditionalPage* conditional) {
        return Fetch(address, final, conditional);
      });
}

void WebsiteCrawl::CrawlPage(const std::string& url, int level, bool frameCall, bool preMarked,
                             FetchedPage* fetched) {
  if (Stopping()) return NoteStoppedPage();
  if (!Enters(url, level, preMarked)) return;
  work_.Log(name_ + ":开始获取页面" + url + " " + work_.Time());
  // finalUrl starts as the asked address and is replaced only when a script redirect is followed.
  FetchedPage page{{}, url};
  if (fetched) {
    // A page that HandleLink already fetched for the article test is reused, so it costs no second
    // request.
    page = std::move(*fetched);
  } else {
    try {
      std::optional<std::string> text =
          level == 0 ? FetchLevelZero(url, page.finalUrl, frameCall) : Fetch(url, page.finalUrl);
      if (!text) {
        // Unchanged since the last crawl: nothing on it to scan or follow.
        work_.Log(name_ + ":" + url + "页面未变更" + " " + work_.Time());
        visited_.Mark(url);
        ++pages_;
        return;
      }
      page.text = std::move(*text);
    } catch (const net::FetchStopped&) {
      // the request was cut off by the stop: this page ends here
      Stopping();
      return NoteStoppedPage();
    }
  }
  // An empty page is still marked visited and counted toward the cap, so it is not asked for again
  // in this crawl.
  if (page.text.empty()) work_.Log(name_ + ":" + url + "获取页面失败" + " " + work_.Time());
  // The address after any redirect is the one marked.
  visited_.Mark(page.finalUrl);
  ++pages_;
  if (page.text.empty()) return;
  // When the start page itself is a feed, its items are read and neither frames nor anchors are
  // handled.
  if (!frameCall && level == 0 && ReadFeeds(page)) return;
  // Relative addresses of a page reached by a script redirect belong to its target.
  if (!frameCall && level == 0) CrawlFrames(BaseDirectory(page.finalUrl), page.text);
  HandleAnchors(page.finalUrl, std::move(page.text), level);
}

// The website's address may answer a feed, read instead of the page; a start
// page's announced feeds are read beside it in the modes that follow links.
bool WebsiteCrawl::ReadFeeds(const FetchedPage& page) {
  if (feeds_.ReadIfFeed(page.finalUrl, page.text)) return true;
  if (site_.mode != kFastestMode)
    feeds_.ReadAnnounced(page.finalUrl, page.text, [this](const std::string& url, std::string& finalUrl) {
      return Fetch(url, finalUrl);
    });
  return false;
}

void WebsiteCrawl::CrawlFrames(const std::string& base, const std::string& text) {
  // All frame tags are handled before iframe tags.
  for (const std::string_view tag : {kFrameTag, kIframeTag}) {
    for (const std::string& src : FrameSources(base, text, tag)) {
      if (!OnSite(src)) continue; // frames of other sites are no part of this website
      work_.Log(name_ + ":开始处理页面内部框架" + src + ";" + " " + work_.Time());
      try {
        // Frames enter as level 0 with frameCall set, so they are fetched conditionally but read
        // no feeds and open no frames of their own.
        CrawlPage(src, 0, true, false);
      } catch (const RobotsDisallowed&) {
        work_.Log(name_ + ":" + src + "被robots.txt禁止 " + work_.Time());
      }
      work_.Log(name_ + ":页面内部框架" + src + "处理完毕;" + " " + work_.Time());
    }
  }
}

void WebsiteCrawl::HandleAnchors(const std::string& pageUrl, std::string text, int level) {
  work_.Log(name_ + ":开始获取网址：" + pageUrl + "中的所有链接;" + " " + work_.Time());
  const std::vector<Anchor> anchors = ExtractAnchors(text, pageUrl);
  // Pages one level down are read while this one's anchors are handled.
  std::string().swap(text);
  work_.Log(name_ + ":结束获取网址：" + pageUrl + "中的所有链接;链接数:" + std::to_string(anchors.size()) +
            " " + work_.Time());
  for (const Anchor& anchor : anchors) {
    if (Stopping()) {
      if (work_.Context().endPass.stop_requested()) work_.Log(kAnchorsStopped + work_.Time());
      return;
    }
    // Gives other threads a turn between anchors of a long list.
    std::this_thread::yield();
    if (work_.Monitoring())
      work_.Log(name_ + ":开始处理链接：" + anchor.title + "#" + anchor.link + " " + work_.Time());
    try {
      // FetchBudgetSpent does not derive from std::exception, so it passes this handler and ends
      // the pass.
      HandleLink(anchor, level);
    } catch (const std::exception&) {
      // a failed fetch or store ends this anchor only
    }
  }
}

void WebsiteCrawl::HandleLink(const Anchor& anchor, int level) {
  if (site_.mode == kFastestMode) {
    // A title of GBK width 3 is dropped and one of width 4 is stored, with no fetch and today as
    // its date.
    if (text::GbkWidth(anchor.title) >= kShortestFastTitle)
      store_.Store(itemSite_, {anchor.title, anchor.link, {}, Today()});
    return;
  }
  // The link is marked before it is fetched, so the same link repeated on this or a later page is
  // not fetched twice.
  if (visited_.Contains(anchor.link) || !IsPageLink(anchor.link)) return;
  visited_.Mark(anchor.link);
  FetchedPage page{{}, anchor.link};
  bool fetched = false;
  // A title that weighs less than 5 is never tested as an article, but in mode 2 its page may
  // still be entered below.
  if (WeightedLength(anchor.title) >= kFetchedTitleWeight) {
    page.text = Fetch(anchor.link, page.finalUrl, nullptr, PageKind::Article);
    fetched = true;
    ArticleResult article =
        ArticleCheckWithDefaultDate(anchor.title, page.text, kSiteCrawlerRunThreshold, Today());
    if (article.isArticle) {
      store_.Store(itemSite_,
                   {anchor.title, anchor.link, std::move(article.content), std::move(article.date)});
      return;
    }
  }
  const int next = level + 1;
  // A page fetched for the article test is entered as it came, not asked for again.
  if (next <= site_.mode - 1 && OnSite(anchor.link))
    CrawlPage(anchor.link, next, false, true, fetched ? &page : nullptr);
}

} // namespace lanshan::collect
