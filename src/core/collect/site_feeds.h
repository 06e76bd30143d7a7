#pragma once
// Feeds met by the info-source website crawler: a website whose address
// answers a feed has its entries read instead of its page scanned, and the
// feeds a start page announces are read as well as the page. Each entry goes
// to the item store like an article found on the website, dated by the
// entry, or now when it has none.

#include "core/collect/pass_work.h"
#include "core/collect/site_item_store.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace lanshan::collect {

// Asks for a page as the crawl does (its budget and counts); may throw.
using FeedFetch = std::function<std::string(const std::string& url, std::string& finalUrl)>;

class SiteFeeds {
public:
  // `name`: the head of the monitor lines (webname and mode label).
  SiteFeeds(PassWork& work, SiteItemStore& store, const ItemSite& site, const std::string& name)
      : work_(work), store_(store), site_(site), name_(name) {}

  // Stores the entries when `text` is a feed; false, doing nothing, for a page.
  bool ReadIfFeed(const std::string& url, std::string_view text);

  // Reads each feed the page announces, once per website. A feed that fails
  // to arrive is noted and passed over.
  void ReadAnnounced(const std::string& pageUrl, std::string_view text, const FeedFetch& fetch);

private:
  PassWork& work_;
  SiteItemStore& store_;
  const ItemSite& site_;
  const std::string& name_;
  std::set<std::string> read_;
};

} // namespace lanshan::collect
