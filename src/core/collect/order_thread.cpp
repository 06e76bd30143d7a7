#include "core/collect/order_thread.h"

#include "core/collect/article_check.h"
#include "core/collect/crawl_schedule.h"
#include "core/collect/link_paths.h"
#include "core/collect/page_cuts.h"
#include "core/collect/page_scan.h"
#include "core/collect/page_validators.h"
#include "core/collect/pass_work.h"
#include "core/collect/subscription_feed.h"
#include "core/collect/subscription_items.h"
#include "core/collect/visited_list.h"
#include "core/net/fetch.h"
#include "core/text/text_search.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace lanshan::collect {

namespace {

struct SubscribedPage {
  std::int64_t id = 0;
  std::string webname;
  std::string website;
};

// Raised between pages, frames and links once the stop token fired.
struct PassStopped {};

struct PageTurn {
  std::int64_t id = 0;
  std::string stamp; // cjdt: empty for a page new or changed since its last crawl
};

std::vector<PageTurn> ReadPageTurns(store::Database& db) {
  std::vector<PageTurn> turns;
  // Never-crawled pages (no stamp) sort first.
  auto query = db.Prepare("SELECT id, cjdt FROM vworderpage ORDER BY cjdt, id");
  while (query.Step())
    turns.push_back({query.Int(0), query.Text(1)});
  return turns;
}

// The page as it is now: a page deleted or edited during the pass is crawled
// as the list says at its turn.
std::optional<SubscribedPage> ReadPage(store::Database& db, std::int64_t id) {
  auto query = db.Prepare("SELECT webname, website FROM vworderpage WHERE id=? LIMIT 1");
  query.BindAll(id);
  if (!query.Step()) return std::nullopt;
  return SubscribedPage{id, query.Text(0), query.Text(1)};
}

// The crawl of one subscribed page and its frames. One visited list for all.
class PageCrawl {
public:
  // `requests`: when given, decides the reach of the page's links. `validators`:
  // when given with `requests`, the page and its frames are asked for conditionally.
  PageCrawl(PassWork& work, const CrawlPageFetch& fetch, CrawlRequests* requests, const SubscribedPage& page,
            PageValidatorStore* validators, bool fresh)
      : work_(work), fetch_(fetch), requests_(requests), validators_(requests ? validators : nullptr),
        page_(page), fresh_(fresh), settings_(work.Settings()),
        quick_(settings_->OrderCjfs == kQuickCollect) {}

  // Throws PassStopped; any other error (the page cannot be read, the lookup
  // fails) ends this page's crawl.
  void Run() {
    if (requests_) requests_->EnterSource(page_.website);
    Crawl(page_.website, false);
  }

private:
  void StopPoint() const {
    if (work_.Stopping()) throw PassStopped{};
  }

  std::string Fetch(const std::string& url, std::string& finalUrl, ConditionalPage* conditional = nullptr,
                    PageKind kind = PageKind::List) {
    ++work_.Counts().asked;
    try {
      std::string text = conditional
                             ? requests_->Fetch(url, finalUrl, work_.Proxy(), work_.Stop(), conditional)
                             : fetch_(url, finalUrl, work_.Proxy(), work_.Stop(), kind);
      ++work_.Counts().answered;
      return text;
    } catch (const net::FetchStopped&) {
      throw PassStopped{};
    }
  }

  // The subscribed page or a frame: nothing when it has not changed since the last crawl.
  std::optional<std::string> FetchPage(const std::string& url, std::string& finalUrl, bool frameCall) {
    if (!validators_) return Fetch(url, finalUrl);
    return validators_->Fetch(
        url, finalUrl, frameCall, fresh_, text::FormatDateTime(work_.Now()),
        [this](const std::string& address, std::string& final, ConditionalPage* conditional) {
          return Fetch(address, final, conditional);
        });
  }

  void Crawl(const std::string& url, bool frameCall) {
    if (Blank(url)) return;
    std::string finalUrl = url;
    const std::optional<std::string> page = FetchPage(url, finalUrl, frameCall);
    if (!page) return; // unchanged: no new link on it
    const std::string& text = *page;
    visited_.Mark(finalUrl);
    if (text.empty()) return;
    if (!frameCall && StoreSubscribedFeed(work_, items_, visited_, {page_.id, page_.webname}, finalUrl, text))
      return StopPoint();
    if (!frameCall) {
      const std::string base = BaseDirectory(url);
      for (std::string_view tag : {kFrameTag, kIframeTag}) {
        for (const std::string& source : FrameSources(base, text, tag)) {
          StopPoint();
          try {
            Crawl(source, true);
          } catch (const net::FetchError&) {
            // A dead frame (an advert, about:blank) ends only itself.
          }
        }
      }
    }
    HandleAnchors(ExtractAnchors(text, url));
  }

  // In the fast mode nothing waits between the links of a page, so the page's
  // lookup, duplicate tests and appends share one immediate transaction: one
  // commit per page instead of one per item. The quick mode fetches between
  // links and locks per item. Items stored before a stop are kept whole.
  void HandleAnchors(const std::vector<Anchor>& anchors) {
    if (anchors.empty()) return;
    std::vector<std::string> links;
    links.reserve(anchors.size());
    for (const Anchor& anchor : anchors)
      links.push_back(anchor.link);
    store::Transaction transaction(work_.Db(), quick_ ? store::Transaction::Kind::Deferred
                                                      : store::Transaction::Kind::Immediate);
    // A failed lookup ends the crawl of this page: every link's test would have failed.
    const std::unordered_set<std::string> known = items_.Known(links);
    if (quick_) transaction.Commit();
    for (const Anchor& anchor : anchors) {
      if (work_.Stopping()) {
        if (!quick_) transaction.Commit();
        throw PassStopped{};
      }
      try {
        HandleAnchor(anchor, known);
      } catch (const std::exception&) {
        // a failed request or store skips this link
      }
    }
    if (!quick_) transaction.Commit();
  }

  // `known`: the page's links that blogstab held when its anchors were read; a
  // link stored meanwhile by another line is caught by the duplicate test.
  void HandleAnchor(const Anchor& anchor, const std::unordered_set<std::string>& known) {
    if (visited_.Contains(anchor.link) || !IsPageLink(anchor.link)) return;
    visited_.Mark(anchor.link);
    if (known.contains(text::AsciiLower(anchor.link))) return;
    if (WeightedLength(anchor.title) < kSubscriptionTitleWeight) return;
    if (!quick_) {
      Store(anchor, text::FormatDateTime(work_.Now()));
      return;
    }
    std::string scratch = anchor.link;
    const std::string article = Fetch(anchor.link, scratch, nullptr, PageKind::Article);
    const ArticleResult check = ArticleCheck(anchor.title, article, kSubscriptionRunThreshold, false);
    if (check.isArticle && !check.date.empty()) Store(anchor, check.date);
  }

  void Store(const Anchor& anchor, const std::string& date) {
    const SubscriptionItem item{page_.id, anchor.title, anchor.link, date, page_.webname};
    const StoreLock lock = quick_ ? StoreLock::Own : StoreLock::Caller;
    if (items_.Store(item, work_.Now(), settings_->days, lock) == SubscriptionStore::Stored)
      work_.CountStored();
  }

  PassWork& work_;
  const CrawlPageFetch& fetch_;
  CrawlRequests* requests_;
  PageValidatorStore* validators_;
  const SubscribedPage& page_;
  const bool fresh_;
  const settings::SettingsSnapshot settings_;
  const bool quick_;
  VisitedList visited_;
  SubscriptionItems items_{work_.Db()};
};

void Stamp(PassWork& work, std::int64_t pageId, std::chrono::system_clock::time_point at) {
  try {
    work.Db().Execute("UPDATE OrderPage SET cjdt=? WHERE id=?", text::FormatDateTime(at), pageId);
  } catch (const store::DatabaseError&) {
    // the page waits its turn again next pass
  }
}

PassResult RunPass(CollectorContext& ctx, const Clock& clock, const CrawlPageFetch& fetch,
                   CrawlRequests* requests) {
  PassWork work(ctx, clock, ""); // silent: no monitor lines
  std::vector<PageTurn> turns;
  try {
    turns = ReadPageTurns(ctx.db);
  } catch (const store::DatabaseError&) {
    return PassResult::ConnectionFailed;
  }
  PageValidatorStore validators(ctx.db);
  CrawlSchedule schedule(work.Settings()->crawlgap, clock());
  int crawled = 0;
  const PassCounts before = work.Counts();
  for (const auto& [id, stamp] : turns) {
    if (work.Stopping()) return PassResult::Stopped;
    if (!schedule.Due(stamp)) continue;
    ++crawled;
    std::optional<SubscribedPage> page;
    try {
      page = ReadPage(ctx.db, id);
    } catch (const store::DatabaseError&) {
      break; // the list cannot be read any more: end the pass
    }
    if (!page) continue;
    try {
      PageCrawl(work, fetch, requests, *page, &validators, stamp.empty()).Run();
    } catch (const PassStopped&) {
      return PassResult::Stopped;
    } catch (const std::exception&) {
      // an error inside ends this page's crawl
    }
    const auto stamped = clock();
    Stamp(work, id, stamped);
    schedule.Crawled(stamped);
  }
  work.Counts().notDue += schedule.NotDue();
  ctx.nextDueIn = schedule.WaitAfter(clock());
  if (crawled == 0) return PassResult::NothingToDo;
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace

PassResult RunOrderPass(CollectorContext& ctx) {
  return RunOrderPass(ctx, SystemClock());
}

PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock) {
  return RunOrderPass(ctx, clock, CrawlRules{});
}

PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock, const CrawlRules& rules) {
  CrawlRequests requests(RulesForPass(rules, *ctx.settings.Current(), false));
  const CrawlPageFetch fetch = [&requests](const std::string& url, std::string& finalUrl,
                                           const net::ProxySettings& proxy, const std::stop_token& stop,
                                           PageKind kind) {
    return requests.Fetch(url, finalUrl, proxy, stop, nullptr, kind);
  };
  return RunPass(ctx, clock, fetch, &requests);
}

PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock, const CrawlPageFetch& fetch) {
  return RunPass(ctx, clock, fetch, nullptr);
}

} // namespace lanshan::collect
