// The info-source website crawler against a small site on the local server:
// what each mode enters, fetches and stores, the monitor lines and status
// texts, the stamps and the match rules.
#include "core/collect/web_thread.h"

#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::ArticlePage;
using testing::FixtureSite;
using testing::StoredRow;
using testing::WebEvents;

// The site under /site/: a start page with a same-site frame and an
// other-site iframe, a list page under a two-character label, articles with
// dates in their text, an old article, a page that is no article, a pdf and
// a link to another site.
void ServeNewsSite(FixtureSite& site) {
  // Other-site URLs are recorded under a localhost host, which is what the mode test checks for.
  const std::string other = site.OtherSiteUrl("/other/a.htm");
  site.Page("/site/index.htm", "<html><head><title>站</title></head><body>"
                               "<frame src=\"menu.htm\"><iframe src=\"" +
                                   site.OtherSiteUrl("/ad/frame.htm") +
                                   "\"></iframe>"
                                   "<a href=\"news/list.htm\">要闻</a>"
                                   "<a href=\"a1.htm\">央行宣布降准</a>"
                                   "<a href=\"a2.htm\">降准落地后的市场影响分析报告</a>"
                                   "<a href=\"old.htm\">去年降准回顾与展望文章</a>"
                                   "<a href=\"nonart.htm\">降准专题</a>"
                                   "<a href=\"rumor.htm\">降准传闻不实</a>"
                                   "<a href=\"report.pdf\">降准报告全文下载</a>"
                                   "<a href=\"" +
                                   other +
                                   "\">外站降准</a>"
                                   "<a href=\"up1.htm\">涨</a>"
                                   "<a href=\"up2.htm\">大涨</a>"
                                   "</body></html>");
  // menu.htm frames the start page back, creating a cycle, and is the only route to a3.
  site.Page("/site/menu.htm",
            "<body><iframe src=\"index.htm\"><a href=\"a3.htm\">周末央行降准消息</a></body>");
  // The list page repeats a1 through a relative path and links a deeper directory that must never
  // be fetched.
  site.Page("/site/news/list.htm", "<body><a href=\"a4.htm\">降准后银行股走势</a>"
                                   "<a href=\"../a1.htm\">央行宣布降准</a>"
                                   "<a href=\"deeper/\">更多新闻</a></body>");
  site.Page("/site/a1.htm", ArticlePage("发布时间：2026年3月9日 10:20"));
  // a2 has no date in its text, so it is stored with the fixed clock's day at midnight.
  site.Page("/site/a2.htm", "<body><p>短文</p></body>");
  // old.htm is nine days before the fixed clock, outside the three-day window of WebSettings.
  site.Page("/site/old.htm", ArticlePage("2026-03-01 08:00"));
  site.Page("/site/nonart.htm", ArticlePage("2026-03-10 08:00"));
  // rumor.htm has links and no date. Quick mode fetches it but does not store it.
  site.Page("/site/rumor.htm",
            "<body><a href=\"index.htm\">首页</a><p>传闻</p><a href=\"a1.htm\">央行</a></body>");
  // The .pdf path is served with a PDF content type and is never fetched in any mode.
  site.Page("/site/report.pdf", "%PDF-1.4", "application/pdf");
  site.Page("/site/up1.htm", "<body>涨</body>");
  site.Page("/site/up2.htm", "<body>大涨</body>");
  site.Page("/site/a3.htm", ArticlePage("2026-03-10 09:00"));
  site.Page("/site/news/a4.htm", ArticlePage("2026-03-09 15:00"));
  site.Page("/other/a.htm", ArticlePage("2026-03-10 09:30"));
}

class WebCrawlerTest : public ::testing::Test {
protected:
  WebCrawlerTest() {
    settings_.Publish(testing::WebSettings());
    ServeNewsSite(site);
  }

  PassResult Run(const WebCrawlOptions& options = testing::FixedTime()) {
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    const PassResult result = RunWebPass(ctx, options);
    // The counts are copied out of the context, so tests can read them after the context is gone.
    counts = ctx.counts;
    return result;
  }
  void Change(const std::function<void(settings::Settings&)>& edit) {
    // Copies the current settings, applies the edit and publishes the result, so each change keeps
    // every other field.
    settings::Settings s = *settings_.Current();
    edit(s);
    settings_.Publish(s);
  }
  std::set<std::string> Titles() {
    std::set<std::string> titles;
    for (const StoredRow& row : testing::StoredRows(folder.Db()))
      titles.insert(BareTitle(row.title));
    return titles;
  }
  std::string Stamp(std::int64_t id) {
    auto query = folder.Db().Prepare("SELECT cjdt FROM websource WHERE id=?");
    query.BindAll(id);
    return query.Step() ? query.Text(0) : "(gone)";
  }

  FixtureSite site;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
  PassCounts counts;
};

struct ModeCase {
  int mode;
  std::set<std::string> stored;
  std::vector<std::string> asked;    // pages requested once each
  std::vector<std::string> notAsked; // pages never requested
};

TEST_F(WebCrawlerTest, EachModeEntersFetchesAndStoresByItsRules) {
  const std::string a1 = "央行宣布降准", a2 = "降准落地后的市场影响分析报告", a3 = "周末央行降准消息",
                    a4 = "降准后银行股走势";
  // Fastest mode stores from anchor titles alone, fetching only the start page and its frame.
  // Quick mode fetches candidate articles and keeps the dated ones in the window. Deep mode also
  // enters list and other site pages, which is how a4 is reached.
  const ModeCase cases[] = {
      {kFastestMode,
       {a1, a2, a3, "去年降准回顾与展望文章", "降准专题", "降准传闻不实", "降准报告全文下载", "外站降准",
        "大涨"},
       {"/site/index.htm", "/site/menu.htm"},
       {"/site/a1.htm", "/site/news/list.htm", "/site/up2.htm"}},
      {kQuickMode,
       {a1, a2, a3},
       {"/site/index.htm", "/site/menu.htm", "/site/a1.htm", "/site/a2.htm", "/site/old.htm",
        "/site/rumor.htm", "/site/a3.htm"},
       {"/site/nonart.htm", "/site/report.pdf", "/site/news/list.htm", "/site/up1.htm", "/site/news/a4.htm"}},
      {kDeepMode,
       {a1, a2, a3, a4},
       // nonart.htm: too light a title for the article test, entered as a page of the site
       {"/site/index.htm", "/site/menu.htm", "/site/a1.htm", "/site/rumor.htm", "/site/news/list.htm",
        "/site/news/a4.htm", "/site/up1.htm", "/site/up2.htm", "/site/nonart.htm"},
       {"/site/report.pdf", "/site/news/deeper/"}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    folder.AddKeyword("降准");
    folder.AddKeyword("涨");
    testing::AddWebsite(folder.Db(), "测试站", site.Url("/site/index.htm"), c.mode);
    // Requests accumulate across cases, so only those after `before` belong to this mode.
    const std::size_t before = site.Requests().size();
    EXPECT_EQ(Run(), PassResult::Worked);
    EXPECT_EQ(Titles(), c.stored);
    std::vector<std::string> requests = site.Requests();
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(before));
    const std::string host = "127.0.0.1:" + std::to_string(site.Port());
    for (const std::string& path : c.asked)
      EXPECT_EQ(std::count(requests.begin(), requests.end(), host + path), 1) << path;
    for (const std::string& path : c.notAsked)
      EXPECT_EQ(std::count(requests.begin(), requests.end(), host + path), 0) << path;
    // Frames of other sites are skipped; a link to another site is never entered.
    for (const std::string& seen : requests)
      EXPECT_EQ(seen.rfind("localhost", 0), std::string::npos) << seen;
    // The keywords are deleted here because the next case adds both again at its start.
    folder.Db().Execute("DELETE FROM keystrings");
  }
}

TEST_F(WebCrawlerTest, StoredRowsCarryTheWebsiteAndTheArticlesDates) {
  folder.AddKeyword("降准");
  // The kind argument "论坛" is stored as newstype in every row.
  testing::AddWebsite(folder.Db(), "测试站", site.Url("/site/index.htm"), kQuickMode, "论坛");
  ASSERT_EQ(Run(), PassResult::Worked);
  const std::vector<StoredRow> rows = testing::StoredRows(folder.Db());
  ASSERT_EQ(rows.size(), 3u);
  const StoredRow expected[] = {
      {"降准", "央行宣布<em>降准</em>", site.Url("/site/a1.htm"), "2026-03-09 10:20:00", "测试站", "论坛",
       true},
      // no date in the page: today
      {"降准", "<em>降准</em>落地后的市场影响分析报告", site.Url("/site/a2.htm"), "2026-03-10 00:00:00",
       "测试站", "论坛", true},
      {"降准", "周末央行<em>降准</em>消息", site.Url("/site/a3.htm"), "2026-03-10 09:00:00", "测试站", "论坛",
       true},
  };
  for (const StoredRow& want : expected) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const StoredRow& r) { return r.url == want.url; });
    ASSERT_NE(found, rows.end()) << want.url;
    EXPECT_EQ(found->keyword, want.keyword);
    EXPECT_EQ(found->title, want.title);
    EXPECT_EQ(found->dtime, want.dtime);
    EXPECT_EQ(found->source, want.source);
    EXPECT_EQ(found->newstype, want.newstype);
    EXPECT_TRUE(found->userdefine);
  }
  // bt holds the title without markup, and cjdate holds the fixed clock's day.
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE bt=? AND cjdate=?", "央行宣布降准",
                                 "2026-03-10"),
            1);
  EXPECT_EQ(counts.stored, 3);
}

// The publish time an article's head states survives the cut to its body and
// comes before the date in its text.
TEST_F(WebCrawlerTest, TheDateAnArticlesHeadStatesIsStored) {
  // Builds a JSON-LD script whose datePublished is the given text.
  const auto stating = [](const std::string& date) {
    return R"(<script type="application/ld+json">{"@type":"NewsArticle","datePublished":")" + date +
           "\"}</script>";
  };
  // The start page's head also states a date, and that date must not reach the article's row.
  site.Page("/stated/index.htm", "<html><head>" + stating("2026-03-07 06:00") +
                                     "</head><body><a href=\"a.htm\">央行宣布降准</a></body></html>");
  std::string article = ArticlePage("2026-03-09 10:20");
  // Inserted before <title>, inside the article's head. The head's date differs from the one in
  // the text, and the head's date is the one stored.
  article.insert(article.find("<title>"), stating("2026-03-08 07:45"));
  site.Page("/stated/a.htm", article);
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "声明站", site.Url("/stated/index.htm"), kQuickMode);
  ASSERT_EQ(Run(), PassResult::Worked);
  const std::vector<StoredRow> rows = testing::StoredRows(folder.Db());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].url, site.Url("/stated/a.htm"));
  EXPECT_EQ(rows[0].dtime, "2026-03-08 07:45:00");
}

TEST_F(WebCrawlerTest, RunTwiceStoresNothingTwice) {
  folder.AddKeyword("降准");
  folder.AddKeyword("银行");
  // With one item per keyword, a4's title holds both 降准 and 银行. That gives four 降准 rows plus one
  // 银行 row.
  Change([](settings::Settings& s) { s.multiKey = "每关键词各采集一次"; });
  testing::AddWebsite(folder.Db(), "测试站", site.Url("/site/index.htm"), kDeepMode);
  ASSERT_EQ(Run(), PassResult::Worked);
  const auto first = testing::StoredRows(folder.Db()).size();
  EXPECT_EQ(first, 5u); // a4 matches both keywords
  ASSERT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(testing::StoredRows(folder.Db()).size(), first);
  // counts comes from the second run only, which finds every item already stored.
  EXPECT_EQ(counts.stored, 0);
}

TEST_F(WebCrawlerTest, MatchRegionCaseAndEveryKeyword) {
  site.Page("/m/index.htm", "<body><a href=\"a.htm\">Stock Market Daily News</a>"
                            "<a href=\"b.htm\">今日市场综述与行情分析</a></body>");
  site.Page("/m/a.htm", ArticlePage("2026-03-10 08:00"));
  // b.htm mentions 锂矿 and ST only in its text. Neither title holds any case's keyword.
  site.Page("/m/b.htm", "<body><a href=\"/\">x</a><p>2026-03-10 08:00 锂矿 大幅上涨，ST板块领涨</p></body>");
  struct Case {
    const char* keyword;
    const char* wbpwd;
    const char* wbuser;
    std::size_t stored;
  };
  const Case cases[] = {
      {"Stock", kTitleMatch, "模糊匹配", 1},
      {"stock", kTitleMatch, "模糊匹配", 0}, // the word test keeps ASCII case
      {"锂矿", kTitleMatch, "模糊匹配", 0},  // only in the text
      {"锂矿", kFullTextMatch, "模糊匹配", 1},
      {"ST", kFullTextMatch, "模糊匹配", 1},
      {"st", kFullTextMatch, "模糊匹配", 0},
      {"锂矿 黄金", kFullTextMatch, kExactMatch, 0}, // exact: every word
      {"锂矿 黄金", kFullTextMatch, "模糊匹配", 1},  // loose: one word
      {"锂矿 \"大幅上涨\"", kFullTextMatch, kExactMatch, 1},
      {"\"\"", kFullTextMatch, kExactMatch, 0}, // no word matches nothing
  };
  // The same website serves every case. crawlgap 0 lets each pass crawl it again even though it is
  // already stamped.
  const auto id = testing::AddWebsite(folder.Db(), "英文站", site.Url("/m/index.htm"), kQuickMode);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.wbpwd + " " + c.wbuser);
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM keystrings");
    folder.AddKeyword(c.keyword);
    Change([&](settings::Settings& s) {
      s.wbpwd = c.wbpwd;
      s.wbuser = c.wbuser;
    });
    ASSERT_EQ(Run(), PassResult::Worked);
    EXPECT_EQ(testing::StoredRows(folder.Db()).size(), c.stored);
  }
  EXPECT_FALSE(Stamp(id).empty());
}

TEST_F(WebCrawlerTest, OneItemPerKeywordOrOnceByTheSetting) {
  site.Page("/k/index.htm", "<body><a href=\"a.htm\">央行降准支持银行放贷</a></body>");
  site.Page("/k/a.htm", ArticlePage("2026-03-10 08:00"));
  folder.AddKeyword("降准");
  folder.AddKeyword("银行");
  testing::AddWebsite(folder.Db(), "站", site.Url("/k/index.htm"), kQuickMode);
  for (const auto& [multiKey, stored] : {std::pair<std::string, std::size_t>{kCollectOnce, 1},
                                         std::pair<std::string, std::size_t>{"每关键词各采集一次", 2}}) {
    folder.Db().Execute("DELETE FROM newstab");
    Change([&](settings::Settings& s) { s.multiKey = multiKey; });
    ASSERT_EQ(Run(), PassResult::Worked);
    const auto rows = testing::StoredRows(folder.Db());
    ASSERT_EQ(rows.size(), stored) << multiKey;
    // Newest keyword first.
    EXPECT_EQ(rows[0].keyword, "银行");
    EXPECT_EQ(rows[0].title, "央行降准支持<em>银行</em>放贷");
  }
}

TEST_F(WebCrawlerTest, AgeLimitAndFutureDates) {
  site.Page("/d/index.htm", "<body><a href=\"old.htm\">降准八天前的旧闻</a>"
                            "<a href=\"new.htm\">降准明天才发的新闻</a></body>");
  site.Page("/d/old.htm", ArticlePage("2026-03-02 11:00"));
  site.Page("/d/new.htm", ArticlePage("2026-03-11 09:00"));
  folder.AddKeyword("降准");
  // old.htm is 8 days and 1 hour before the fixed clock, outside 7 days. new.htm is 21 hours
  // ahead, so it is stored with the clock's own time.
  Change([](settings::Settings& s) { s.days = 7; });
  testing::AddWebsite(folder.Db(), "站", site.Url("/d/index.htm"), kQuickMode);
  ASSERT_EQ(Run(), PassResult::Worked);
  const auto rows = testing::StoredRows(folder.Db());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].url, site.Url("/d/new.htm"));
  EXPECT_EQ(rows[0].dtime, "2026-03-10 12:00:00"); // now, not the future
}

TEST_F(WebCrawlerTest, NearDuplicatesOnlyAboveTheThreshold) {
  // The highlighted titles differ in two of four characters: a similarity of exactly 0.75.
  site.Page("/n/index.htm", "<body><a href=\"b.htm\">降准消息</a></body>");
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "站", site.Url("/n/index.htm"), kFastestMode);
  for (const auto& [simnum, rows] : {std::pair<int, std::size_t>{74, 1}, std::pair<int, std::size_t>{75, 2},
                                     std::pair<int, std::size_t>{98, 2}}) {
    folder.Db().Execute("DELETE FROM newstab");
    // The seeded row is inserted again each round, after the table has been cleared.
    folder.Db().Execute(
        "INSERT INTO newstab (keyword, title, bt, url, newstype, dtime) VALUES (?, ?, ?, ?, ?, ?)", "降准",
        "<em>降准</em>公告", "降准公告", "http://x.cn/1.htm", "新闻", DateText(10, 8));
    Change([&](settings::Settings& s) { s.simnum = simnum; });
    ASSERT_EQ(Run(), PassResult::Worked);
    EXPECT_EQ(testing::StoredRows(folder.Db()).size(), rows) << simnum;
  }
}

// Never-stamped websites come first, then the oldest stamp. The dead website falls between old and
// recent by its stamp and still gets the pass time.
TEST_F(WebCrawlerTest, WebsitesLongestWaitingFirstAndEveryOneStamped) {
  folder.AddKeyword("降准");
  const auto waited = testing::AddWebsite(folder.Db(), "旧站", site.Url("/w/old.htm"), kQuickMode, "新闻",
                                          "2026-03-01 00:00:00");
  const auto recent = testing::AddWebsite(folder.Db(), "近站", site.Url("/w/recent.htm"), kQuickMode, "新闻",
                                          "2026-03-09 00:00:00");
  const auto never = testing::AddWebsite(folder.Db(), "新站", site.Url("/w/never.htm"), kQuickMode);
  // Nothing answers on this port: that website fails and is stamped as well.
  const auto dead = testing::AddWebsite(folder.Db(), "坏站", "http://127.0.0.1:9/", kQuickMode, "新闻",
                                        "2026-03-05 00:00:00");
  for (const char* path : {"/w/old.htm", "/w/recent.htm", "/w/never.htm"})
    site.Page(path, "<body>页</body>");
  ASSERT_EQ(Run(), PassResult::Worked);
  std::vector<std::string> order;
  for (const std::string& seen : site.Requests())
    if (!seen.ends_with("/robots.txt")) order.push_back(seen.substr(seen.find('/')));
  EXPECT_EQ(order, (std::vector<std::string>{"/w/never.htm", "/w/old.htm", "/w/recent.htm"}));
  for (const auto id : {waited, recent, never, dead})
    EXPECT_EQ(Stamp(id), "2026-03-10 12:00:00") << id;
  // Each website contributes its name and then an empty status, and the pass ends with the closing
  // status text.
  EXPECT_EQ(events.Status(), (std::vector<std::string>{"新站", "", "旧站", "", "坏站", "", "近站", "",
                                                       "完成自定义信息源采集"}));
}

TEST_F(WebCrawlerTest, MonitorLinesOfAPass) {
  site.Page("/t/index.htm", "<body><frame src=\"f.htm\"><a href=\"/t/gone.htm\">不在的页面</a>"
                            "<a href=\"/t/x.htm\">降准</a></body>");
  site.Page("/t/f.htm", "<body><a href=\"/t/y.htm\">涨</a></body>");
  // The frame is handled in full before the start page's own anchors. y.htm answers but is empty,
  // which counts as a failed fetch.
  site.Page("/t/y.htm", ""); // answered, but empty; gone.htm and x.htm fail outright
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "站", site.Url("/t/index.htm"), kDeepMode);
  ASSERT_EQ(Run(), PassResult::Worked);
  const std::string index = site.Url("/t/index.htm"), frame = site.Url("/t/f.htm"),
                    gone = site.Url("/t/gone.htm"), x = site.Url("/t/x.htm"), y = site.Url("/t/y.htm");
  const std::string key = "127.0.0.1:" + std::to_string(site.Port());
  const std::string p = "站(深度采集):";
  const std::string t = " 12:00:00";
  std::vector<std::string> expected = {
      "开始采集 站(深度采集):" + key + "  12:00:00",
      p + "开始获取页面" + index + t,
      p + "开始处理页面内部框架" + frame + ";" + t,
      p + "开始获取页面" + frame + t,
      p + "开始获取网址：" + frame + "中的所有链接;" + t,
      p + "结束获取网址：" + frame + "中的所有链接;链接数:1" + t,
      p + "开始处理链接：涨#" + y + t,
      p + "开始获取页面" + y + t,
      p + y + "获取页面失败" + t,
      p + "页面内部框架" + frame + "处理完毕;" + t,
      p + "开始获取网址：" + index + "中的所有链接;" + t,
      p + "结束获取网址：" + index + "中的所有链接;链接数:2" + t,
      p + "开始处理链接：不在的页面#" + gone + t, // fetched for the article test, which fails
      p + "开始处理链接：降准#" + x + t,
      p + "开始获取页面" + x + t, // entered one level down; the failure ends the anchor
      "结束采集 站(深度采集):" + key + "  12:00:00",
      "完成一轮所有网站采集   12:00:00",
      std::string(55, '-'),
      std::string(55, '-'),
  };
  // WebEvents stores each entry as line name, '|', then the text.
  for (std::string& line : expected)
    line = "webthread|" + line;
  EXPECT_EQ(events.Lines(), expected);
}

TEST_F(WebCrawlerTest, NoLinesWhileTheMonitorIsOff) {
  // With monitoring off, no monitor line is kept, but status texts still arrive.
  WebEvents quiet(false);
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "测试站", site.Url("/site/index.htm"), kQuickMode);
  CollectorContext ctx{folder.Db(), settings_, quiet, {}, std::stop_token()};
  ASSERT_EQ(RunWebPass(ctx, testing::FixedTime()), PassResult::Worked);
  EXPECT_TRUE(quiet.Lines().empty());
  EXPECT_EQ(quiet.Status().back(), "完成自定义信息源采集");
}

TEST_F(WebCrawlerTest, WithoutKeywordOnlyTheLineAndNoRequest) {
  // The keyword is added with false, so the pass finds no usable keyword and makes no request.
  folder.AddKeyword("降准", false);
  testing::AddWebsite(folder.Db(), "测试站", site.Url("/site/index.htm"), kQuickMode);
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  EXPECT_EQ(events.Lines(), (std::vector<std::string>{"webthread|没有可用的关键词  12:00:00"}));
  EXPECT_TRUE(site.Requests().empty());
}

TEST_F(WebCrawlerTest, WithoutWebsiteNothingToDo) {
  folder.AddKeyword("降准");
  // Without any website the pass reports NothingToDo, yet it still writes the end-of-round line.
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  EXPECT_TRUE(events.HasLine("完成一轮所有网站采集   12:00:00"));
}

TEST_F(WebCrawlerTest, NoPageAnsweredIsReportedSoTheLinePauses) {
  folder.AddKeyword("降准");
  // The only website gets no answer, so the result is NothingAnswered rather than Worked.
  testing::AddWebsite(folder.Db(), "坏站", "http://127.0.0.1:9/", kQuickMode);
  EXPECT_EQ(Run(), PassResult::NothingAnswered);
}

TEST_F(WebCrawlerTest, ScriptRedirectedStartPageResolvesAgainstItsTarget) {
  // The script sends the start page on to news/main.htm, and a.htm must resolve against that
  // target, giving news/a.htm.
  site.Page("/r/index.htm", "<script>location=\"news/main.htm\"</script>");
  site.Page("/r/news/main.htm", "<body><a href=\"a.htm\">降准跳转后的文章</a></body>");
  site.Page("/r/news/a.htm", ArticlePage("2026-03-10 08:00"));
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "站", site.Url("/r/index.htm"), kQuickMode);
  ASSERT_EQ(Run(), PassResult::Worked);
  const auto rows = testing::StoredRows(folder.Db());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].url, site.Url("/r/news/a.htm"));
}

} // namespace
} // namespace lanshan::collect
