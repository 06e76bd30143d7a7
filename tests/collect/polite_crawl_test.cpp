// The website and subscription crawlers' manners: the crawl gap, conditional
// requests answered by 304, and the agent they name.
#include "core/collect/crawler_agent.h"
#include "core/collect/order_thread.h"
#include "core/collect/web_thread.h"

#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::AddWebsite;
using testing::ArticlePage;
using testing::FixtureSite;
using testing::WebEvents;

// ETag the fixture site attaches to the start page in the validator tests; the web pass is
// expected to store it and send it back as If-None-Match on the next request.
constexpr char kEtag[] = "\"list-1\"";
constexpr char kLastModified[] = "Tue, 10 Mar 2026 03:00:00 GMT";

// Every test starts from one start page whose two links carry the folder's keyword in their text,
// so a full crawl of it stores two articles; the gap of 10 minutes applies unless a test calls
// SetGap.
class PoliteCrawlTest : public ::testing::Test {
protected:
  PoliteCrawlTest() {
    settings::Settings s = testing::WebSettings();
    s.crawlgap = 10;
    settings_.Publish(s);
    folder.AddKeyword("降准");
    site.Page("/s/index.htm", "<body><a href=\"a1.htm\">央行宣布降准消息</a>"
                              "<a href=\"a2.htm\">降准落地后的市场影响</a></body>");
    site.Page("/s/a1.htm", ArticlePage("2026-03-10 09:00"));
    site.Page("/s/a2.htm", ArticlePage("2026-03-10 10:00"));
  }

  // The context lives only for this call, so its counts and nextDueIn are copied into fields for
  // the assertions that follow; the fixed clock makes every stamp and due time exact.
  PassResult RunWeb(std::chrono::system_clock::time_point now) {
    WebCrawlOptions options;
    options.clock = [now] { return now; };
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    const PassResult result = RunWebPass(ctx, options);
    counts = ctx.counts;
    nextDueIn = ctx.nextDueIn;
    return result;
  }
  // Same as RunWeb for the subscription pass, which takes its clock as an argument instead of
  // through options.
  PassResult RunOrder(std::chrono::system_clock::time_point now) {
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    const PassResult result = RunOrderPass(ctx, [now] { return now; });
    counts = ctx.counts;
    nextDueIn = ctx.nextDueIn;
    return result;
  }
  // Copies the published settings and republishes them with a new gap; passes read the store when
  // they run, so the change applies from the next run on.
  void SetGap(int minutes) {
    settings::Settings s = *settings_.Current();
    s.crawlgap = minutes;
    settings_.Publish(s);
  }
  // The topic's LastInsertId is read while the arguments are evaluated, before the page row is
  // inserted, so the page points at the topic; the id returned is the page's own. The stamp goes
  // into cjdt, the time the crawl gap is measured from.
  std::int64_t Subscribe(const std::string& address, const std::string& stamp = "") {
    folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES ('财经', 2)");
    folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid, cjdt) VALUES ('要闻', ?, ?, ?)",
                        address, folder.Db().LastInsertId(), stamp);
    return folder.Db().LastInsertId();
  }
  // The If-None-Match each request of `path` carried, in order.
  std::vector<std::string> SentEtags(const std::string& path) {
    std::vector<std::string> sent;
    for (const std::string& line : site.Headers()) {
      // Header lines read as path|agent|etag|..., so a prefix test on "path|" picks one page and
      // the third field is the If-None-Match it sent.
      if (line.rfind(path + "|", 0) != 0) continue;
      const std::size_t agentEnd = line.find('|', path.size() + 1);
      sent.push_back(line.substr(agentEnd + 1, line.find('|', agentEnd + 1) - agentEnd - 1));
    }
    return sent;
  }

  FixtureSite site;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
  PassCounts counts;
  std::chrono::milliseconds nextDueIn{0};
};

TEST_F(PoliteCrawlTest, WebsiteNotDueIsSkippedUntilItsGapHasPassed) {
  site.Page("/t/index.htm", "<body></body>");
  site.Page("/u/index.htm", "<body></body>");
  // With a gap of 10 minutes at 12:00, the 11:55 site is due at 12:05, the 11:45 site was due at
  // 11:55, and the site without a stamp is due at once.
  const auto recent =
      AddWebsite(folder.Db(), "近", site.Url("/s/index.htm"), kFastestMode, "新闻", "2026-03-10 11:55:00");
  AddWebsite(folder.Db(), "久", site.Url("/t/index.htm"), kFastestMode, "新闻", "2026-03-10 11:45:00");
  AddWebsite(folder.Db(), "新", site.Url("/u/index.htm"), kFastestMode); // added: no stamp

  RunWeb(At(12, 0, 0));
  EXPECT_EQ(site.Count("/s/index.htm"), 0);
  EXPECT_EQ(site.Count("/t/index.htm"), 1);
  EXPECT_EQ(site.Count("/u/index.htm"), 1);
  EXPECT_EQ(counts.notDue, 1);
  EXPECT_EQ(nextDueIn, std::chrono::minutes(5)); // the recent one is due at 12:05

  // The first run stamped the other two sites 12:00, so at 12:01 all three are not due; the
  // nearest is still the 11:55 site, 4 minutes away.
  EXPECT_EQ(RunWeb(At(12, 1, 0)), PassResult::NothingToDo);
  EXPECT_EQ(counts.notDue, 3);
  EXPECT_EQ(nextDueIn, std::chrono::minutes(4));

  // Only the 11:55 site is due now; the other two wait until 12:10, so two are counted not due,
  // and the crawled site's stamp becomes the pass time.
  RunWeb(At(12, 5, 0));
  EXPECT_EQ(site.Count("/s/index.htm"), 1);
  EXPECT_EQ(counts.notDue, 2);
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt FROM websource WHERE id=?", recent), "2026-03-10 12:05:00");
}

TEST_F(PoliteCrawlTest, UnchangedStartPageIsNeitherScannedNorFollowed) {
  // A gap of zero makes every run due, so each run below asks the start page again.
  SetGap(0);
  site.Validators("/s/index.htm", kEtag, kLastModified);
  const auto id = AddWebsite(folder.Db(), "站", site.Url("/s/index.htm"), kQuickMode);

  EXPECT_EQ(RunWeb(At(12, 0, 0)), PassResult::Worked);
  EXPECT_EQ(counts.stored, 2);
  EXPECT_EQ(folder.Db().QueryText("SELECT etag || '|' || lastmodified FROM pagevalidators WHERE url=?",
                                  site.Url("/s/index.htm")),
            std::string(kEtag) + "|" + kLastModified);

  // A new article the unchanged page would not show yet: its answer is a 304.
  site.Page("/s/index.htm", "<body><a href=\"a3.htm\">降准第三条新闻标题</a></body>");
  site.Page("/s/a3.htm", ArticlePage("2026-03-10 11:00"));
  EXPECT_EQ(RunWeb(At(12, 30, 0)), PassResult::Worked); // "not modified" is an answer
  // The 304 counts as one question and one answer, yet no link is followed: a1 keeps its single
  // fetch from the first run and a3 is never requested.
  EXPECT_EQ(counts.asked, 1);
  EXPECT_EQ(counts.answered, 1);
  EXPECT_EQ(counts.stored, 0);
  EXPECT_EQ(site.Count("/s/a1.htm"), 1);
  EXPECT_EQ(site.Count("/s/a3.htm"), 0);
  // The stamp moves to the pass time even though the page was unchanged.
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt FROM websource WHERE id=?", id), "2026-03-10 12:30:00");
  EXPECT_TRUE(events.HasLine("站(快速采集):" + site.Url("/s/index.htm") + "页面未变更 12:30:00"));

  // Changed in the management window (no stamp): asked for whole.
  folder.Db().Execute("UPDATE websource SET cjdt=NULL WHERE id=?", id);
  RunWeb(At(12, 40, 0));
  EXPECT_EQ(site.Count("/s/a3.htm"), 1);
  // The first request carried no ETag, the second sent the stored one, and the third none again
  // because the cleared stamp makes the pass ask without validators.
  EXPECT_EQ(SentEtags("/s/index.htm"), (std::vector<std::string>{"", kEtag, ""}));
}

TEST_F(PoliteCrawlTest, StartPageWithFramesKeepsNoValidators) {
  SetGap(0);
  // The start page holds only a frame, so its links come from the frame page, which carries
  // validators of its own.
  site.Page("/s/index.htm", "<body><frame src=\"menu.htm\"></body>");
  site.Page("/s/menu.htm", "<body><a href=\"a1.htm\">央行宣布降准消息</a></body>");
  site.Validators("/s/index.htm", kEtag, "");
  site.Validators("/s/menu.htm", "\"menu\"", "");
  AddWebsite(folder.Db(), "站", site.Url("/s/index.htm"), kQuickMode);
  RunWeb(At(12, 0, 0));
  RunWeb(At(12, 30, 0));
  // The frame set is read anew; the unchanged frame is not scanned again.
  EXPECT_EQ(SentEtags("/s/index.htm"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(SentEtags("/s/menu.htm"), (std::vector<std::string>{"", "\"menu\""}));
  // The 304 for the frame page stops the second run from following a1 again.
  EXPECT_EQ(site.Count("/s/a1.htm"), 1);
}

TEST_F(PoliteCrawlTest, CrawlerRequestsNameTheProgramAndItsVersion) {
  SetGap(0);
  AddWebsite(folder.Db(), "站", site.Url("/s/index.htm"), kQuickMode);
  Subscribe(site.Url("/s/index.htm"));
  RunWeb(At(12, 0, 0));
  RunOrder(At(12, 0, 0));
  const std::string agent = CrawlerUserAgent();
  EXPECT_EQ(agent.rfind("LanshanNews/1.", 0), 0u) << agent;
  const std::vector<std::string> headers = site.Headers();
  // Four requests: the web pass fetched the start page and both articles, the subscription pass
  // only the start page.
  ASSERT_EQ(headers.size(), 4u);
  for (const std::string& line : headers)
    EXPECT_NE(line.find("|" + agent + "|"), std::string::npos) << line;
}

TEST_F(PoliteCrawlTest, UnchangedSubscribedPageAddsNothing) {
  SetGap(0);
  // Only Last-Modified is set here, so the second run has no ETag to send.
  site.Validators("/s/index.htm", "", kLastModified);
  const auto page = Subscribe(site.Url("/s/index.htm"));
  EXPECT_EQ(RunOrder(At(12, 0, 0)), PassResult::Worked);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM blogstab"), 2);

  site.Page("/s/index.htm", "<body><a href=\"a3.htm\">第三条订阅新闻的标题</a></body>");
  EXPECT_EQ(RunOrder(At(12, 30, 0)), PassResult::Worked);
  EXPECT_EQ(counts.answered, 1);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM blogstab"), 2);
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt FROM OrderPage WHERE id=?", page), "2026-03-10 12:30:00");
  const std::vector<std::string> headers = site.Headers();
  // One request per run: the subscription pass fetches the start page only.
  ASSERT_EQ(headers.size(), 2u);
  // The last field of the second request is the Last-Modified saved from the first answer.
  EXPECT_EQ(headers[1].substr(headers[1].rfind('|') + 1), kLastModified);
}

TEST_F(PoliteCrawlTest, SubscribedPageNotDueIsSkipped) {
  // With the default gap of 10 minutes, a page stamped 11:55 is due at 12:05, so the 12:00 run
  // makes no request and reports 5 minutes to wait.
  Subscribe(site.Url("/s/index.htm"), "2026-03-10 11:55:00");
  EXPECT_EQ(RunOrder(At(12, 0, 0)), PassResult::NothingToDo);
  EXPECT_EQ(counts.notDue, 1);
  EXPECT_EQ(nextDueIn, std::chrono::minutes(5));
  EXPECT_TRUE(site.Requests().empty());
  RunOrder(At(12, 5, 0));
  EXPECT_EQ(site.Count("/s/index.htm"), 1);
}

} // namespace
} // namespace lanshan::collect
