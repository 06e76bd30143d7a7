// Feeds met by the crawlers on the local server: a website whose address
// answers a feed (each format and encoding, whatever the content type says),
// feeds a start page announces, and a subscribed feed read twice.
#include "core/collect/feed_links.h"
#include "core/collect/order_thread.h"
#include "core/collect/web_thread.h"
#include "feed_fixtures.h"
#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::AtomFeed;
using testing::Encoded;
using testing::FeedItem;
using testing::FixtureSite;
using testing::RdfFeed;
using testing::RssFeed;
using testing::StoredRow;
using testing::WebEvents;

// Builds a UTC instant from the parts, moves it to the local zone and formats it as the crawler
// stores dates, so the expected rows hold in any zone; FromUtc(2026, 3, 9, 2, 0) run at +08:00
// gives "2026-03-09 10:00:00".
std::string FromUtc(int y, unsigned mo, unsigned d, int h, int mi) {
  using namespace std::chrono;
  return text::FormatDateTime(
      text::ToLocalDateTime(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi}));
}

// The rows expect every undated entry to be stamped with this text, so it has to agree with the
// clock the passes are handed.
constexpr char kNow[] = "2026-03-10 12:00:00";

// What every source feed holds: a dated match with a relative link, an
// undated match, an old one, one that matches only in its text, one with a
// bad date and one without a link.
std::vector<FeedItem> SourceItems(const std::string& date, const std::string& oldDate,
                                  const std::string& badDate) {
  // With title-only matching just the first two survive: the third is too old, the fourth names
  // the keyword only in its escaped text, the fifth has a date that can't be read and the sixth
  // has no link to store.
  return {
      {"央行宣布降准", "a1.htm", date, "正文"}, {"降准后银行股走势", "a2.htm", "", ""},
      {"去年降准回顾", "a3.htm", oldDate, ""},  {"银行股走势", "a4.htm", "", "&lt;p&gt;受降准影响&lt;/p&gt;"},
      {"降准传闻", "a5.htm", badDate, ""},      {"无链接的降准", "", "", ""}};
}

// RFC 822 dates as RSS writes them; the bad date is words, not a date.
const std::vector<FeedItem> kRfcItems =
    SourceItems("Mon, 09 Mar 2026 02:00:00 GMT", "Sun, 01 Mar 2026 08:00:00 +0800", "昨天下午");
// ISO 8601 dates for RDF and Atom; 10:00 at +08:00 is the same instant as the RSS 02:00 GMT, so
// every format yields the same rows, and the bad date is a day February lacks.
const std::vector<FeedItem> kIsoItems =
    SourceItems("2026-03-09T10:00:00+08:00", "2026-03-01T08:00:00Z", "2026-02-30");

// One way of serving the same feed: the body bytes and the Content-Type header the fixture site
// sends with them.
struct SourceCase {
  const char* name;
  std::string body;
  std::string contentType;
};

class FeedCrawlTest : public ::testing::Test {
protected:
  // Each stored row is expected to carry the keyword 降准 and to wrap it in <em> within its title.
  FeedCrawlTest() {
    settings_.Publish(testing::WebSettings());
    folder.AddKeyword("降准");
  }

  // A fresh context per call over the folder's database, the shared settings and event sink; the
  // default std::stop_token never reports a stop request, so the pass runs to its end on the fixed
  // clock.
  PassResult RunWeb() {
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    return RunWebPass(ctx, testing::FixedTime());
  }
  // Same context, but the order pass gets a clock that always answers 12:00:00.
  PassResult RunOrder() {
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    return RunOrderPass(ctx, [] { return At(12, 0, 0); });
  }
  // Flattens each stored row to pipe-joined text in the order StoredRows yields them, so a whole
  // table compares as one vector; the last field is 1 or 0 for userdefine.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const StoredRow& r : testing::StoredRows(folder.Db()))
      rows.push_back(r.keyword + "|" + r.title + "|" + r.url + "|" + r.dtime + "|" + r.source + "|" +
                     r.newstype + "|" + (r.userdefine ? "1" : "0"));
    return rows;
  }
  // True when a single event line holds both texts; b defaults to "", which find always locates,
  // so a one-argument call checks a alone.
  bool LineHas(const std::string& a, const std::string& b = "") {
    for (const std::string& line : events.Lines())
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  }

  // Local server that serves the registered pages and counts the requests made for each path.
  FixtureSite site;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
};

TEST_F(FeedCrawlTest, ASourceThatAnswersAFeedStoresItsMatchingEntries) {
  // Content types sometimes contradict the body (RSS sent as text/html, GB2312 sent with no
  // charset, GB18030 sent as text/plain), so the crawler has to judge the body itself.
  const SourceCase cases[] = {
      {"rss as html", RssFeed(kRfcItems), "text/html; charset=utf-8"},
      {"rdf", RdfFeed(kIsoItems), "application/rdf+xml"},
      {"atom", AtomFeed(kIsoItems), "application/atom+xml"},
      {"utf-8 bom", "\xEF\xBB\xBF" + RssFeed(kRfcItems), "text/xml"},
      {"gb2312 undeclared by the server", Encoded(RssFeed(kRfcItems, "GB2312"), "GB2312"), "application/xml"},
      {"gbk", Encoded(RssFeed(kRfcItems, "GBK"), "GBK"), "text/xml; charset=gbk"},
      {"gb18030 bom", "\x84\x31\x95\x33" + Encoded(RssFeed(kRfcItems, "GB18030"), "GB18030"), "text/plain"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied per case; otherwise rows stored by the previous format would already
    // be present and the website would be added a second time.
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    // Re-registering the same path replaces the previous case's body.
    site.Page("/feeds/rss", c.body, c.contentType);
    testing::AddWebsite(folder.Db(), "订阅站", site.Url("/feeds/rss"), kQuickMode);
    EXPECT_EQ(RunWeb(), PassResult::Worked);
    // The relative a1.htm resolves against /feeds/rss to /feeds/a1.htm and its 02:00 GMT date is
    // stored in local time; the undated a2 gets kNow; the source is the website's name.
    const std::vector<std::string> expected = {"降准|央行宣布<em>降准</em>|" + site.Url("/feeds/a1.htm") +
                                                   "|" + FromUtc(2026, 3, 9, 2, 0) + "|订阅站|新闻|1",
                                               "降准|<em>降准</em>后银行股走势|" + site.Url("/feeds/a2.htm") +
                                                   "|" + kNow + "|订阅站|新闻|1"};
    EXPECT_EQ(Rows(), expected);
    // The linkless sixth entry and the badly dated fifth are reported together on one event line.
    EXPECT_TRUE(LineHas("1条没有可用链接，已跳过", "1条日期无法识别，已跳过"));
    // Rows come from the feed alone; the article pages are never requested.
    EXPECT_EQ(site.Count("/feeds/a1.htm"), 0) << "entries are not fetched";
    // Read again: nothing is stored twice, the undated entry included.
    EXPECT_EQ(RunWeb(), PassResult::Worked);
    EXPECT_EQ(Rows(), expected);
  }
}

TEST_F(FeedCrawlTest, FullTextMatchingReadsTheEntryText) {
  // Setting wbpwd to 全文匹配 makes entry text count toward matching.
  auto s = testing::WebSettings();
  s.wbpwd = "全文匹配";
  settings_.Publish(s);
  site.Page("/feeds/rss", RssFeed(kRfcItems), "application/rss+xml");
  // Even the fastest mode reads a feed found at the website's own address.
  testing::AddWebsite(folder.Db(), "订阅站", site.Url("/feeds/rss"), kFastestMode);
  EXPECT_EQ(RunWeb(), PassResult::Worked);
  // The fourth entry now matches through its description, giving three rows; its title lacks the
  // keyword, so no <em> appears in it.
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_NE(Rows().back().find("|银行股走势|" + site.Url("/feeds/a4.htm")), std::string::npos);
}

TEST_F(FeedCrawlTest, HostileFeedsEndTheirWebsiteAndSayWhy) {
  // If the nested entities were expanded the title would contain the keyword and be stored; the
  // expected zero rows show they are left unexpanded.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY lol \"降准降准降准\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
      "<rss><channel><item><title>&lol2;笑话</title><link>/x</link></item></channel></rss>";
  // 1500 matching, undated entries: 1000 are stored and the event line says 500 went unread.
  std::vector<FeedItem> many;
  for (int i = 0; i < 1500; ++i)
    many.push_back({"降准新闻" + std::to_string(i), "/n" + std::to_string(i), "", ""});
  const struct {
    const char* name;
    std::string body;
    std::string problem;
    std::size_t stored;
  } cases[] = {{"billion laughs", laughs, "实体定义已忽略", 0},
               {"too many entries", RssFeed(many), "条目过多，500条未读", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    site.Page("/feeds/bad", c.body, "text/xml");
    testing::AddWebsite(folder.Db(), "订阅站", site.Url("/feeds/bad"), kQuickMode);
    // A troubled feed still leaves the pass Worked; the reason goes to an event line naming the
    // website, its mode and the feed address.
    EXPECT_EQ(RunWeb(), PassResult::Worked);
    EXPECT_EQ(Rows().size(), c.stored);
    EXPECT_TRUE(LineHas("订阅站(快速采集):订阅源" + site.Url("/feeds/bad") + "有问题:", c.problem));
  }
}

TEST_F(FeedCrawlTest, AStartPageAnnouncesFeedsReadInTheModesThatFollowLinks) {
  // The page announces an RSS feed on this site and an Atom feed on another through rel alternate,
  // the second spelled with a capital A; the stylesheet link is no feed.
  site.Page("/site/index.htm",
            "<html><head><title>站</title><link rel=\"stylesheet\" href=\"a.css\">"
            "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"RSS\" href=\"/feeds/rss\">"
            "<link rel=\"Alternate\" type=\"application/atom+xml\" href=\"" +
                site.OtherSiteUrl("/feeds/atom") +
                "\"></head><body><a href=\"page.htm\">央行降准后的第一个交易日</a></body></html>");
  site.Page("/site/page.htm", testing::ArticlePage("2026-03-10 09:00"));
  site.Page("/feeds/rss", RssFeed({{"本站降准快讯", "/site/r1.htm", "", ""}}), "application/rss+xml");
  site.Page("/feeds/atom", AtomFeed({{"外站降准快讯", "/o1.htm", "2026-03-09T02:00:00Z", ""}}), "text/xml");
  const struct {
    int mode;
    std::size_t stored;
    int feedRequests;
  } cases[] = {{kFastestMode, 1, 0}, {kQuickMode, 3, 1}, {kDeepMode, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    // The request counters keep growing across cases, so only the difference each case makes is
    // compared.
    const int before = site.Count("/feeds/rss");
    const int otherBefore = site.OtherSiteRequests();
    testing::AddWebsite(folder.Db(), "本站", site.Url("/site/index.htm"), c.mode);
    EXPECT_EQ(RunWeb(), PassResult::Worked);
    EXPECT_EQ(Rows().size(), c.stored);
    EXPECT_EQ(site.Count("/feeds/rss") - before, c.feedRequests);
    EXPECT_EQ(site.OtherSiteRequests() - otherBefore, c.feedRequests);
  }
  // These rows are what the deep-mode case, the last one, left behind.
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // The undated RSS entry takes kNow; the Atom entry's /o1.htm resolves against the other site,
  // where its feed lives, not against the start page.
  EXPECT_NE(rows[0].find("本站<em>降准</em>快讯|" + site.Url("/site/r1.htm") + "|" + kNow),
            std::string::npos);
  EXPECT_NE(
      rows[1].find("外站<em>降准</em>快讯|" + site.OtherSiteUrl("/o1.htm") + "|" + FromUtc(2026, 3, 9, 2, 0)),
      std::string::npos);
}

// The blogstab columns the subscription test checks; the defaulted == lets EXPECT_EQ compare whole
// vectors, and PrintTo below prints a row readably on failure.
struct BlogRow {
  std::int64_t keyid;
  std::string title, dtime, url, source;
  bool operator==(const BlogRow&) const = default;
};

void PrintTo(const BlogRow& r, std::ostream* os) {
  *os << r.keyid << "|" << r.title << "|" << r.dtime << "|" << r.url << "|" << r.source;
}

TEST_F(FeedCrawlTest, ASubscribedFeedStoresEachNewEntryOnce) {
  // A topic for the subscribed page to point at through topid.
  folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES ('财经', 2)");
  const std::int64_t top = folder.Db().LastInsertId();
  // A row from another source that already holds known.htm, so the feed's known.htm entry counts
  // as collected; source 别处 keeps this row out of the per-mode deletes and the query below.
  folder.Db().Execute("INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES "
                      "(0, '早已收录', '2026-03-09 08:00:00', ?, '别处', '2026-03-09')",
                      site.Url("/feeds/known.htm"));
  // Dated, undated, already stored and too old entries; none of the titles need to hold a keyword
  // to be kept.
  site.Page("/feeds/sub",
            AtomFeed({{"短题", "s1.htm", "2026-03-09T02:00:00Z", ""},
                      {"没有日期的条目", "s2.htm", "", ""},
                      {"已经收录的条目", "known.htm", "", ""},
                      {"过期条目", "s3.htm", "2026-03-01T02:00:00Z", ""}}),
            "application/atom+xml");
  for (const char* mode : {"极速采集", kQuickCollect}) {
    SCOPED_TRACE(mode);
    // Clears what the previous mode stored but keeps the row from 别处.
    folder.Db().Execute("DELETE FROM blogstab WHERE source<>'别处'");
    folder.Db().Execute("DELETE FROM OrderPage");
    auto s = testing::WebSettings();
    s.OrderCjfs = mode;
    settings_.Publish(s);
    // A new page row per mode, so keyid in the expected rows is that page's fresh id.
    folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES ('订阅', ?, ?)",
                        site.Url("/feeds/sub"), top);
    const std::int64_t page = folder.Db().LastInsertId();
    // Only the dated and the undated entries are stored, both with the page's name as their
    // source.
    const std::vector<BlogRow> expected = {
        {page, "短题", FromUtc(2026, 3, 9, 2, 0), site.Url("/feeds/s1.htm"), "订阅"},
        {page, "没有日期的条目", kNow, site.Url("/feeds/s2.htm"), "订阅"}};
    // The second pass must find both entries already stored and add nothing.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(RunOrder(), PassResult::Worked);
      std::vector<BlogRow> rows;
      auto q =
          folder.Db().Prepare("SELECT keyid, title, dtime, url, source FROM blogstab WHERE source<>'别处' "
                              "ORDER BY id");
      while (q.Step())
        rows.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
      EXPECT_EQ(rows, expected) << "pass " << pass;
    }
    EXPECT_EQ(site.Count("/feeds/s1.htm"), 0) << "entries are not fetched";
  }
}

// One input page and what each of the two cuts should leave of it.
struct CutCase {
  const char* name;
  std::string text;
  std::string keptForAList;
  std::string keptForAnArticle;
};

class CutKeepingFeedsTest : public ::testing::TestWithParam<CutCase> {};

// The list cut and the article cut differ only in whether a stated publish time survives.
TEST_P(CutKeepingFeedsTest, KeepsFeedsAndTheirAnnouncementsAndAnArticlesDate) {
  EXPECT_EQ(CutToBodyKeepingFeeds(GetParam().text), GetParam().keptForAList);
  EXPECT_EQ(CutToBodyKeepingFeedsAndDate(GetParam().text), GetParam().keptForAnArticle);
}

const std::string kAnnounce = "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/rss\">";

// A feed is kept whole, even with <body> inside CDATA; an announcing head keeps only its feed link
// ahead of the body, dropping the icon; a plain head is dropped; only the article cut turns a
// JSON-LD datePublished into a pubdate meta, with seconds added.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutKeepingFeedsTest,
    ::testing::Values(
        CutCase{"Feed", "<rss><item><description><![CDATA[<body>x]]></description></item></rss>",
                "<rss><item><description><![CDATA[<body>x]]></description></item></rss>",
                "<rss><item><description><![CDATA[<body>x]]></description></item></rss>"},
        CutCase{"Announced",
                "<html><head>" + kAnnounce + "<link rel=\"icon\" href=\"i.ico\"></head><body>b</body>",
                kAnnounce + "<body>b</body>", kAnnounce + "<body>b</body>"},
        CutCase{"Plain", "<html><head><title>t</title></head><body>b</body>", "<body>b</body>",
                "<body>b</body>"},
        CutCase{
            "StatedPublishTime",
            "<html><head>" + kAnnounce +
                R"(<script type="application/ld+json">{"@type":"NewsArticle","datePublished":"2026-12-13 09:15"})"
                "</script></head><body>b</body>",
            kAnnounce + "<body>b</body>",
            kAnnounce + R"(<meta name="pubdate" content="2026-12-13 09:15:00"><body>b</body>)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AnnouncedFeedsTest, NamesEachFeedOnceAbsolute) {
  // The duplicate is named once; the text/html alternate, the javascript: link and <linkx> are
  // skipped; uppercase tags and a rel holding several words still count, and &amp; is decoded
  // before atom.xml resolves against /news/.
  const std::string page =
      kAnnounce + kAnnounce + "<link rel=\"alternate\" type=\"text/html\" href=\"/en\">" +
      "<LINK REL=\"alternate home\" TYPE=\"application/atom+xml\" HREF=\"atom.xml?a=1&amp;b=2\">" +
      "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"javascript:x\"><linkx rel=\"alternate\">";
  EXPECT_EQ(AnnouncedFeeds(page, "http://site.test/news/index.htm"),
            (std::vector<std::string>{"http://site.test/rss", "http://site.test/news/atom.xml?a=1&b=2"}));
}

} // namespace
} // namespace lanshan::collect
