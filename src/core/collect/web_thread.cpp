/*
 * Runs one pass of the website crawler. It reads the websites with the oldest stamp first, skips
 * those not yet due, and crawls each due one with a WebsiteCrawl; all the crawls share one fetch
 * budget, one request pool and one validator store. After each crawl that was not cut short, the
 * website's cjdt is stamped and the schedule is told. The pass then logs the held hosts, stores
 * the next due time in the context, and picks its result from the crawl count and the growth of
 * answered pages.
 */
#include "core/collect/web_thread.h"

#include "core/collect/collector_lines.h"
#include "core/collect/crawl_schedule.h"
#include "core/collect/website_crawl.h"

#include <exception>
#include <vector>

namespace lanshan::collect {

namespace {

constexpr char kPassDone[] = "完成自定义信息源采集";
constexpr char kBudgetSpent[] = "本轮采集已请求";
constexpr char kBudgetSpentTail[] = "个页面，达到上限，其余网站留待下一轮 ";

// A DatabaseError from Prepare or Step propagates to RunWebPass, which turns it into
// ConnectionFailed.
std::vector<WebsiteRow> ReadWebsites(store::Database& db) {
  std::vector<WebsiteRow> rows;
  // Never crawled (no stamp) first, then the one waited longest.
  auto query =
      db.Prepare("SELECT id, webname, website, newstype, idepth, cjdt FROM websource ORDER BY cjdt, id");
  while (query.Step())
    rows.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), static_cast<int>(query.Int(4)),
                    query.Text(5)});
  return rows;
}

} // namespace

std::string ModeLabel(int mode) {
  switch (mode) {
  case kFastestMode:
    return "(极速采集)";
  case kQuickMode:
    return "(快速采集)";
  case kDeepMode:
    return "(深度采集)";
  default:
    return "";
  }
}

PassResult RunWebPass(CollectorContext& ctx) {
  return RunWebPass(ctx, WebCrawlOptions{});
}

PassResult RunWebPass(CollectorContext& ctx, const WebCrawlOptions& options) {
  PassWork work(ctx, options.clock, kWebLineName);
  std::vector<WebsiteRow> websites;
  try {
    // Checked before the website list is read, so a pass with no enabled keyword touches no
    // website and stamps nothing.
    if (ctx.db.QueryInt("SELECT count(*) FROM keystrings WHERE isvalid<>0") == 0) {
      work.Log("没有可用的关键词  " + work.Time());
      return PassResult::NothingToDo;
    }
    websites = ReadWebsites(ctx.db);
  } catch (const store::DatabaseError&) {
    return PassResult::ConnectionFailed;
  }

  SiteItemStore store(work);
  CrawlRequests requests(RulesForPass(options.rules, *work.Settings(), true));
  PageValidatorStore validators(ctx.db);
  CrawlSchedule schedule(work.Settings()->crawlgap, options.clock());
  // Passed by reference into every WebsiteCrawl, so a single count of 20000 spans all websites of
  // the pass, not each one.
  int fetchesLeft = options.fetchBudget;
  bool budgetSpent = false;
  int crawled = 0;
  const PassCounts before = work.Counts();
  for (const WebsiteRow& site : websites) {
    if (work.Stopping()) return PassResult::Stopped;
    if (!schedule.Due(site.stamp)) continue;
    // Once the budget is spent, later due websites are still walked so that schedule.Left counts
    // them, but none is crawled or stamped.
    if (budgetSpent) {
      schedule.Left();
      continue;
    }
    ++crawled;
    // Validators are offered only when conditional requests are enabled; the crawl itself drops
    // them again when a page source is set.
    WebsiteCrawl crawl(work, store, site, options, requests, fetchesLeft,
                       options.conditional ? &validators : nullptr);
    const std::string head = site.webname + ModeLabel(site.mode) + ":" + crawl.DomainKey() + "  ";
    ctx.events.StatusText(site.webname);
    work.Log("开始采集 " + head + work.Time());
    try {
      crawl.Run();
    } catch (const FetchBudgetSpent&) {
      budgetSpent = true;
      work.Log(kBudgetSpent + std::to_string(options.fetchBudget) + kBudgetSpentTail + work.Time());
    } catch (const std::exception&) {
      // the address or a frame could not be read: this website is done for the pass
    }
    ctx.events.StatusText("");
    work.Log("结束采集 " + head + work.Time());
    // A website cut short keeps its place, so the next pass begins with it.
    if (crawl.Interrupted() || work.Stopping()) return PassResult::Stopped;
    // One time value goes both to cjdt and to the schedule, so the database and the next-due
    // calculation agree.
    const auto stamped = options.clock();
    try {
      ctx.db.Execute("UPDATE websource SET cjdt=? WHERE id=?", text::FormatDateTime(stamped), site.id);
    } catch (const store::DatabaseError&) {
      // the website is simply taken early again next pass
    }
    schedule.Crawled(stamped);
  }
  // Added once at the end, after every website has been asked whether it is due.
  work.Counts().notDue += schedule.NotDue();
  ctx.nextDueIn = schedule.WaitAfter(options.clock());
  ctx.events.StatusText(kPassDone);
  const std::string rule(55, '-');
  for (const HostWait& held : requests.HeldHosts())
    work.Log(HeldHostLine(held) + "  " + work.Time());
  work.Log("完成一轮所有网站采集   " + work.Time());
  work.Log(rule);
  work.Log(rule);
  if (crawled == 0) return PassResult::NothingToDo;
  // Compares the answered count with its value at the start: for example 10 before and 10 after
  // gives NothingAnswered even though websites were crawled.
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace lanshan::collect
