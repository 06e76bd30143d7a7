// The website crawler against hostile sites: redirect loops, self links,
// 16 MiB pages, binary files under page names, frames pointing at each
// other, anchors of other schemes, GBK without a charset, huge titles,
// impossible dates, and the page cap. No crash, no endless crawl.
#include "core/collect/web_thread.h"

#include "core/collect/page_scan.h"
#include "core/text/gbk_codec.h"
#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::ArticlePage;
using testing::FixtureSite;
using testing::WebEvents;

// Each test builds hostile pages on the fixture site, registers one or more websites in the
// folder's database, and runs a single pass. It then checks request counts on the site and the
// rows stored in newstab.
class WebCrawlerBadInputTest : public ::testing::Test {
protected:
  // The settings are published before any pass reads them. The single keyword is what makes an
  // anchor title a candidate for storing.
  WebCrawlerBadInputTest() {
    settings_.Publish(testing::WebSettings());
    folder.AddKeyword("降准");
  }
  PassResult Run(const WebCrawlOptions& options = testing::FixedTime()) {
    // The stop token is default-constructed and never requested, so every pass here runs to its
    // own end.
    CollectorContext ctx{folder.Db(), settings_, events, {}, std::stop_token()};
    return RunWebPass(ctx, options);
  }
  std::vector<testing::StoredRow> Rows() { return testing::StoredRows(folder.Db()); }
  // A start page under /b/ with these anchors (href, title), and an article
  // that must be stored whatever else the page holds.
  void StartPage(const std::vector<std::pair<std::string, std::string>>& anchors,
                 const std::string& extra = "") {
    // `extra` goes in front of the anchors, so bulky or hostile markup comes before the ok.htm
    // anchor that is always last. TenThousandSelfLinks relies on that order.
    std::string page = "<body>" + extra;
    for (const auto& [href, title] : anchors)
      page += "<a href=\"" + href + "\">" + title + "</a>";
    // The closing ok.htm anchor has a keyword title and a dated article behind it. OkStored
    // therefore shows that the hostile pages before it did not end the website's crawl.
    page += "<a href=\"ok.htm\">降准正常文章的标题</a></body>";
    site.Page("/b/index.htm", page);
    site.Page("/b/ok.htm", ArticlePage("2026-03-10 08:00"));
  }
  bool OkStored() {
    // The comparison uses the full URL from site.Url, so only that exact address counts as stored.
    for (const auto& row : Rows())
      if (row.url == site.Url("/b/ok.htm")) return true;
    return false;
  }

  FixtureSite site;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
};

// The site has an HTTP redirect pair and a script redirect pair. One website's address is itself a
// loop, and the other links into both pairs. The bounds only require that each loop stops
// somewhere.
TEST_F(WebCrawlerBadInputTest, RedirectLoopsEndTheirPageOnly) {
  site.Redirect("/b/loop1.htm", "/b/loop2.htm");
  site.Redirect("/b/loop2.htm", "/b/loop1.htm");
  site.Page("/b/stub1.htm", "<script>location=\"stub2.htm\"</script>");
  site.Page("/b/stub2.htm", "<script>location=\"stub1.htm\"</script>");
  StartPage({{"loop1.htm", "循环跳转的页面标题"}, {"stub1.htm", "脚本跳转的页面标题"}, {"loop2.htm", "环"}});
  testing::AddWebsite(folder.Db(), "环站", site.Url("/b/loop1.htm"), kDeepMode); // the address itself loops
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kDeepMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_TRUE(OkStored());
  EXPECT_LT(site.Count("/b/loop1.htm") + site.Count("/b/loop2.htm"), 200);
  EXPECT_LE(site.Count("/b/stub1.htm"), 3);
  // Every website must still be stamped in cjdt, including the one whose address does nothing but
  // loop.
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM websource WHERE cjdt IS NULL"), 0);
}

TEST_F(WebCrawlerBadInputTest, TenThousandSelfLinksAreOneVisit) {
  std::string selfLinks;
  // 10000 rounds of two anchors give 20000 anchors, and all of them resolve to the start page
  // itself. The start page must still be requested only once.
  for (int i = 0; i < 10000; ++i)
    selfLinks += "<a href=\"index.htm\">本站首页链接</a><a href=\"./index.htm\">首页</a>";
  StartPage({}, selfLinks);
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kDeepMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(site.Count("/b/index.htm"), 1);
  EXPECT_EQ(site.Count("/b/ok.htm"), 0); // beyond the 2000 anchors looked at
  // The key is built from the constant, so the monitor line must report the capped count rather
  // than the 20001 anchors on the page.
  const std::string key = "链接数:" + std::to_string(kMaxAnchorsPerPage);
  bool counted = false;
  for (const std::string& line : events.Lines())
    counted = counted || line.find(key) != std::string::npos;
  EXPECT_TRUE(counted);
}

TEST_F(WebCrawlerBadInputTest, SixteenMebibytePages) {
  // The cap is 16 × 1024 × 1024 = 16777216 bytes. The loop stops while at least 64 bytes of room
  // remain, and resize then pads with spaces to exactly the cap.
  const std::size_t cap = 16u * 1024u * 1024u;
  std::string huge = "<body>";
  while (huge.size() + 64 < cap)
    huge += "<a href=\"/b/x.htm\">链</a><p>降准文字</p>";
  huge.resize(cap, ' ');
  site.Page("/b/huge.htm", huge);
  // over.htm is the cap plus one byte, and its anchor title holds the keyword. It must never
  // appear among the stored rows.
  site.Page("/b/over.htm", huge + " ");
  // huge.htm sits under two anchors, and only the second has a keyword title. It is still
  // requested once.
  StartPage({{"huge.htm", "大页"},
             {"over.htm", "超出上限的大页面降准"},
             {"huge.htm", "降准超大页面里的长文章标题"}});
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kDeepMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_TRUE(OkStored());
  EXPECT_EQ(site.Count("/b/huge.htm"), 1);
  for (const auto& row : Rows())
    EXPECT_NE(row.url, site.Url("/b/over.htm"));
}

TEST_F(WebCrawlerBadInputTest, BinaryUnderPageNames) {
  std::string binary;
  // A fixed-seed linear congruential generator keeps the top 8 bits of each step. It yields the
  // same 1 MiB (1 << 20 bytes) of noise on every run.
  std::uint32_t x = 12345;
  for (int i = 0; i < (1 << 20); ++i) {
    x = x * 1664525u + 1013904223u;
    binary.push_back(static_cast<char>(x >> 24));
  }
  // bin.htm declares text/html over pure noise. bin2.htm wraps the noise as anchor text but
  // declares itself application/octet-stream.
  site.Page("/b/bin.htm", binary, "text/html");
  site.Page("/b/bin2.htm", "<a href=\"x.htm\">" + binary + "</a>", "application/octet-stream");
  StartPage({{"bin.htm", "二进"}, {"bin2.htm", "降准二进制文件伪装成网页"}, {"bin.htm", "降准二进制伪装"}});
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kDeepMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_TRUE(OkStored());
}

TEST_F(WebCrawlerBadInputTest, FramesPointingAtEachOtherAreEnteredOnce) {
  // f1 frames f2 and the start page. f2 frames f1 and itself, and the start page frames both as
  // well as itself. Each of the three must be fetched exactly once.
  site.Page("/b/f1.htm",
            "<body><frame src=\"f2.htm\"><frame src=\"index.htm\"><a href=\"ok.htm\">降准</a></body>");
  site.Page("/b/f2.htm", "<body><frame src=\"f1.htm\"><iframe src=\"f2.htm\"></body>");
  StartPage({},
            "<frame src=\"f1.htm\"><frame src=\"f2.htm\"><iframe src=\"index.htm\"><iframe src=\"f1.htm\">");
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kDeepMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  for (const char* path : {"/b/index.htm", "/b/f1.htm", "/b/f2.htm"})
    EXPECT_EQ(site.Count(path), 1) << path;
}

TEST_F(WebCrawlerBadInputTest, AnchorsOfOtherSchemesAreNeitherFollowedNorStored) {
  // Every anchor title holds the keyword, but the hrefs use other schemes or a local path. The
  // iframes point at file and about targets.
  StartPage({{"javascript:open('a.htm')", "降准脚本链接标题"},
             {"mailto:a@example.com", "降准邮件链接标题"},
             {"data:text/html,<b>x</b>", "降准数据链接标题"},
             {"file:///etc/passwd", "降准文件链接标题"},
             {"C:\\Users\\a\\secret.htm", "降准本机路径标题"}},
            "<iframe src=\"file:///etc/hosts\"><iframe src=\"about:blank\">");
  for (const int mode : {kFastestMode, kDeepMode}) {
    SCOPED_TRACE(mode);
    // Both tables are cleared each round, so the second mode starts with no stored rows and no
    // stamped website.
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), mode);
    EXPECT_EQ(Run(), PassResult::Worked);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].url, site.Url("/b/ok.htm"));
  }
  // Requests accumulate over both modes. Apart from the two pages, only robots.txt may appear, so
  // any other request means a foreign href was turned into a fetch.
  for (const std::string& seen : site.Requests())
    EXPECT_TRUE(seen.ends_with("/b/index.htm") || seen.ends_with("/b/ok.htm") ||
                seen.ends_with("/robots.txt"))
        << seen;
}

TEST_F(WebCrawlerBadInputTest, GbkPagesWithoutCharset) {
  // Both pages are converted to GBK and served as plain text/html with no charset. The stored
  // title must come back as the same text with the keyword wrapped in em, and the date must be
  // normalised with seconds.
  site.Page("/g/index.htm",
            text::ToGbkWithReferences("<body><a href=\"a.htm\">降准：国标编码的文章</a></body>"),
            "text/html");
  site.Page("/g/a.htm", text::ToGbkWithReferences(ArticlePage("2026年3月9日 10:20")), "text/html");
  testing::AddWebsite(folder.Db(), "站", site.Url("/g/index.htm"), kQuickMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "<em>降准</em>：国标编码的文章");
  EXPECT_EQ(rows[0].dtime, "2026-03-09 10:20:00");
}

TEST_F(WebCrawlerBadInputTest, TenKilobyteTitles) {
  // 降准 is 6 bytes in UTF-8 and each 长 adds 3. The loop stops at 6 + 3 × 3412 = 10242 bytes, the
  // first length not below 10240.
  std::string longTitle = "降准";
  while (longTitle.size() < 10 * 1024)
    longTitle += "长";
  StartPage({{"long.htm", longTitle}});
  // long.htm has no date and a one-character body. It must still be stored in both fastest and
  // quick mode.
  site.Page("/b/long.htm", "<body>短</body>");
  for (const int mode : {kFastestMode, kQuickMode}) {
    SCOPED_TRACE(mode);
    folder.Db().Execute("DELETE FROM newstab");
    folder.Db().Execute("DELETE FROM websource");
    testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), mode);
    EXPECT_EQ(Run(), PassResult::Worked);
    // The row is counted by URL rather than by title, so it must exist whatever the crawler does
    // to the 10 KiB title.
    EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE url=?", site.Url("/b/long.htm")), 1);
    EXPECT_TRUE(OkStored());
  }
}

TEST_F(WebCrawlerBadInputTest, ImpossibleDatesFallBackToToday) {
  // The stated day does not exist in February. The row must therefore carry the fixed clock's day
  // at midnight, the same fallback used for a page with no date.
  site.Page("/b/feb.htm", ArticlePage("发布时间：2013-02-30 10:00"));
  StartPage({{"feb.htm", "降准二月三十日的文章"}});
  testing::AddWebsite(folder.Db(), "站", site.Url("/b/index.htm"), kQuickMode);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE url=? AND dtime=?",
                                 site.Url("/b/feb.htm"), "2026-03-10 00:00:00"),
            1);
}

// A site from memory: a start page linking `lists` list pages under short labels.
class ListSite {
public:
  // The start page links `lists` absolute list pages, all under the same short label.
  explicit ListSite(int lists) {
    std::string start = "<body>";
    for (int i = 0; i < lists; ++i)
      start += "<a href=\"http://mem.example.com/l" + std::to_string(i) + ".htm\">列表</a>";
    pages_["http://mem.example.com/"] = start + "</body>";
  }
  WebCrawlOptions Options() {
    WebCrawlOptions options = testing::FixedTime();
    // This fetcher replaces the network and counts every call. Any URL missing from the map,
    // including every list page, gets a page with a single /x.htm anchor. The second parameter is
    // left untouched.
    options.pages = [this](const std::string& url, std::string&) {
      ++asked_;
      const auto page = pages_.find(url);
      return page == pages_.end() ? std::string("<body><a href=\"/x.htm\">更多</a></body>") : page->second;
    };
    return options;
  }
  int Asked() const { return asked_; }

private:
  std::map<std::string, std::string> pages_;
  int asked_ = 0;
};

TEST_F(WebCrawlerBadInputTest, AtMost1201PagesPerWebsite) {
  // 1300 list links, plus the /x.htm page they all lead to, are more pages than the cap allows.
  // The number of fetches must therefore equal kMaxSitePages exactly.
  ListSite big(1300);
  testing::AddWebsite(folder.Db(), "大站", "http://mem.example.com/", kDeepMode);
  EXPECT_EQ(Run(big.Options()), PassResult::Worked);
  EXPECT_EQ(big.Asked(), kMaxSitePages);
}

TEST_F(WebCrawlerBadInputTest, TheCapIsPerWebsiteAndPass) {
  site.Page("/c/index.htm",
            "<body><a href=\"l1.htm\">列表</a><a href=\"l2.htm\">列表</a><a href=\"l3.htm\">列表</a>"
            "<a href=\"l4.htm\">列表</a><a href=\"l5.htm\">列表</a></body>");
  for (int i = 1; i <= 5; ++i)
    site.Page("/c/l" + std::to_string(i) + ".htm", "<body>列表页</body>");
  testing::AddWebsite(folder.Db(), "站一", site.Url("/c/index.htm"), kDeepMode);
  // The query suffix makes the second address differ from the first while serving the same start
  // page. Both websites' fetches of it add up in the index.htm count.
  testing::AddWebsite(folder.Db(), "站二", site.Url("/c/index.htm?again"), kDeepMode);
  WebCrawlOptions options = testing::FixedTime();
  // A cap of 3 leaves room for the address and two list pages per website. That is why l1 and l2
  // each reach two requests.
  options.pageCap = 3;
  EXPECT_EQ(Run(options), PassResult::Worked);
  // Each website: its address and two list pages.
  EXPECT_EQ(site.Count("/c/index.htm"), 2);
  EXPECT_EQ(site.Count("/c/l1.htm"), 2);
  EXPECT_EQ(site.Count("/c/l2.htm"), 2);
  // l3 is never asked for, which shows the cap resets for each website instead of being shared by
  // the pass.
  EXPECT_EQ(site.Count("/c/l3.htm"), 0);
}

} // namespace
} // namespace lanshan::collect
