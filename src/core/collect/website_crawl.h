#pragma once
// One website's crawl within a pass of the info-source website crawler: its
// own visited list, page counter and domain key. Pages of level 0 are the
// website's address and its same-site frames; mode 2 also enters the
// same-site pages they link to that are not articles (level 1).

#include "core/collect/page_scan.h"
#include "core/collect/page_validators.h"
#include "core/collect/pass_work.h"
#include "core/collect/site_feeds.h"
#include "core/collect/site_item_store.h"
#include "core/collect/visited_list.h"
#include "core/collect/web_thread.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lanshan::collect {

// Thrown by a crawl when the pass has asked for every page it may.
struct FetchBudgetSpent {};

struct WebsiteRow {
  std::int64_t id = 0;
  std::string webname;
  std::string website;
  std::string newstype;
  int mode = 0;      // idepth
  std::string stamp; // cjdt: empty for a website new or changed since its last crawl
};

class WebsiteCrawl {
public:
  // `fetchesLeft`: the pass's remaining page requests, shared by its websites.
  // `validators`: when given, the address and its frames are asked for conditionally.
  WebsiteCrawl(PassWork& work, SiteItemStore& store, const WebsiteRow& site, const WebCrawlOptions& options,
               CrawlRequests& requests, int& fetchesLeft, PageValidatorStore* validators = nullptr);

  // Crawls from the website's address. Throws what the fetch of the address
  // or of one of its frames throws: that ends the website's crawl; and
  // FetchBudgetSpent, which ends the pass.
  void Run();

  const std::string& DomainKey() const { return domainKey_; }
  // webname and mode label, the head of the monitor lines.
  const std::string& Name() const { return name_; }
  int PagesEntered() const { return pages_; }
  // A stop request was honoured before the crawl ran out of work.
  bool Interrupted() const { return interrupted_; }

private:
  struct FetchedPage {
    std::string text;
    std::string finalUrl;
  };

  bool Stopping();
  void NoteStoppedPage();
  bool Enters(const std::string& url, int level, bool preMarked) const;
  bool OnSite(const std::string& url) const;
  std::string Fetch(const std::string& url, std::string& finalUrl, ConditionalPage* conditional = nullptr,
                    PageKind kind = PageKind::List);
  // A page of level 0: nothing when it has not changed since the last crawl.
  std::optional<std::string> FetchLevelZero(const std::string& url, std::string& finalUrl, bool frameCall);
  void CrawlPage(const std::string& url, int level, bool frameCall, bool preMarked,
                 FetchedPage* fetched = nullptr);
  bool ReadFeeds(const FetchedPage& page);
  void CrawlFrames(const std::string& base, const std::string& text);
  void HandleAnchors(const std::string& pageUrl, std::string text, int level);
  void HandleLink(const Anchor& anchor, int level);
  std::string Today() const;

  PassWork& work_;
  SiteItemStore& store_;
  const WebsiteRow& site_;
  const WebCrawlOptions& options_;
  CrawlRequests& requests_;
  int& fetchesLeft_;
  PageValidatorStore* validators_;
  ItemSite itemSite_;
  std::string domainKey_; // lower case
  std::string name_;
  VisitedList visited_;
  int pages_ = 0;
  bool interrupted_ = false;
  SiteFeeds feeds_{work_, store_, itemSite_, name_};
};

} // namespace lanshan::collect
