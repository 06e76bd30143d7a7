// The feed reader as a pure function: each format, each encoding, dates with
// and without offsets, links, and feeds built to hurt.
#include "core/collect/feed_dates.h"
#include "core/collect/feed_reader.h"
#include "core/collect/feed_text.h"
#include "core/net/charset.h"
#include "feed_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace lanshan::collect {

// Defined in lanshan::collect instead of the unnamed namespace, so gtest finds it through
// argument-dependent lookup when entries differ.
void PrintTo(const FeedEntry& e, std::ostream* os) {
  *os << "{" << e.title << " | " << e.link << " | " << e.date << " | " << e.text << "}";
}

namespace {

using testing::AtomFeed;
using testing::Encoded;
using testing::FeedItem;
using testing::RdfFeed;
using testing::RssFeed;

constexpr char kFeedUrl[] = "http://feeds.test/news/rss.xml";

// The local wall-clock text of a UTC time, whatever zone the test runs in.
std::string FromUtc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
  using namespace std::chrono;
  const sys_seconds t = sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
  return text::FormatDateTime(text::ToLocalDateTime(t));
}

struct FormatCase {
  const char* name;
  std::string xml;
  FeedFormat format;
  std::vector<FeedEntry> expected;
};

class FeedFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Every well-formed case must also read without any problem counted.
TEST_P(FeedFormatTest, ReadsTitleLinkDateAndText) {
  const Feed feed = ReadFeed(GetParam().xml, kFeedUrl);
  EXPECT_EQ(feed.format, GetParam().format);
  EXPECT_EQ(feed.entries, GetParam().expected);
  EXPECT_FALSE(feed.HasProblems()) << DescribeProblems(feed);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FeedFormatTest,
    ::testing::Values(
        FormatCase{"Rss",
                   RssFeed({{"央行宣布降准", "a1.htm", "Tue, 10 Mar 2026 02:00:00 GMT",
                             "&lt;p&gt;降准&amp;nbsp;0.5个&lt;b&gt;百分点&lt;/b&gt;&lt;/p&gt;"},
                            {"<![CDATA[降准 <b>后</b>]]>", " http://other.test/b.htm ", "",
                             "<![CDATA[<p>正文</p>]]>"}}),
                   FeedFormat::Rss,
                   {{"央行宣布降准", "http://feeds.test/news/a1.htm", FromUtc(2026, 3, 10, 2, 0),
                     "降准 0.5个百分点"},
                    {"降准 后", "http://other.test/b.htm", "", "正文"}}},
        FormatCase{"Rdf",
                   RdfFeed({{"降准落地", "http://feeds.test/c.htm", "2026-03-10T10:00:00+08:00", "摘要"}}),
                   FeedFormat::Rdf,
                   {{"降准落地", "http://feeds.test/c.htm", FromUtc(2026, 3, 10, 2, 0), "摘要"}}},
        FormatCase{
            "Atom",
            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title "
            "type=\"html\">降准&amp;amp;加息</title>"
            "<link rel=\"self\" href=\"/self.xml\"/><link href=\"../d.htm\"/><published>2026-03-10T02:00:00Z"
            "</published><summary "
            "type=\"html\">&lt;i&gt;摘&lt;/i&gt;要</summary></entry><entry><title>只有更新时间"
            "</title><updated>2001-01-01T00:00:00Z</updated><link href=\"/e.htm\"/><content "
            "type=\"xhtml\"><div>"
            "<p>内</p>容</div></content></entry></feed>",
            FeedFormat::Atom,
            {{"降准&加息", "http://feeds.test/d.htm", FromUtc(2026, 3, 10, 2, 0), "摘要"},
             {"只有更新时间", "http://feeds.test/e.htm", FromUtc(2001, 1, 1, 0, 0), "内容"}}}),
    [](const auto& test) { return std::string(test.param.name); });

struct DetectCase {
  const char* name;
  std::string text;
  FeedFormat format;
};

class DetectFeedTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectFeedTest, KnowsTheRootElement) {
  EXPECT_EQ(DetectFeed(GetParam().text), GetParam().format);
}

// Detection looks at the first element only: an html root hides any rss inside, while a BOM,
// spaces, the declaration, a comment, a stylesheet instruction and a DOCTYPE whose subset holds
// ">" are all passed over; text before any element means no feed.
INSTANTIATE_TEST_SUITE_P(
    Roots, DetectFeedTest,
    ::testing::Values(DetectCase{"Page", "<!DOCTYPE html><html><body><rss></rss></body></html>",
                                 FeedFormat::None},
                      DetectCase{"Prolog",
                                 "\xEF\xBB\xBF \r\n<?xml version=\"1.0\"?><!-- <html> -->\n"
                                 "<?xml-stylesheet href=\"a.xsl\"?><!DOCTYPE rss [<!ENTITY a \">\">]><rss>",
                                 FeedFormat::Rss},
                      DetectCase{"Rdf", "<rdf:RDF xmlns:rdf=\"x\">", FeedFormat::Rdf},
                      DetectCase{"AtomPrefixed", "<atom:feed xmlns:atom=\"x\">", FeedFormat::Atom},
                      DetectCase{"TextFirst", "hello <rss>", FeedFormat::None},
                      DetectCase{"Empty", "", FeedFormat::None}),
    [](const auto& test) { return std::string(test.param.name); });

struct DateCase {
  const char* name;
  std::string text;
  std::string expected; // "" when the text is no date
};

class FeedDateTest : public ::testing::TestWithParam<DateCase> {};

// Empty when ParseFeedDate rejects the text.
TEST_P(FeedDateTest, ConvertsToLocalTime) {
  const auto date = ParseFeedDate(GetParam().text);
  EXPECT_EQ(date ? text::FormatDateTime(*date) : "", GetParam().expected);
}

// Named zones become offsets: EST is -5, so 21:00 on 9 March is 02:00 UTC on the 10th; EDT -4, CST
// -6 and PDT -7 land there too; a two-digit 26 means 2026; text with no zone is kept as written
// and a bare day becomes midnight; impossible fields, trailing characters and unknown zones give
// no date.
INSTANTIATE_TEST_SUITE_P(
    Dates, FeedDateTest,
    ::testing::Values(DateCase{"Gmt", "Tue, 10 Mar 2026 02:00:00 GMT", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Offset", "10 Mar 2026 10:00 +0800", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Est", "Mon, 09 Mar 2026 21:00:00 EST", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Edt", "Mon, 09 Mar 2026 22:00:00 edt", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Cst", "Mon, 09 Mar 2026 20:00:00 CST", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Pdt", "Mon, 09 Mar 2026 19:00:00 PDT", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Ut", "Tue, 10 Mar 2026 02:00:00 UT", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"Military", "Tue, 10 Mar 2026 02:00:00 Z", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"TwoDigitYear", "Tue, 10 Mar 26 02:00 GMT", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"NoZone", "Tue, 10 Mar 2026 10:20:30", "2026-03-10 10:20:30"},
                      DateCase{"IsoOffset", "2026-03-10T10:00:00+08:00", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"IsoZulu", "2026-03-10T02:00:00.123Z", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"IsoShortOffset", "2026-03-10T04:00+0200", FromUtc(2026, 3, 10, 2, 0)},
                      DateCase{"IsoLocal", "2026-03-10 10:20:30", "2026-03-10 10:20:30"},
                      DateCase{"IsoDay", "2026-03-10", "2026-03-10 00:00:00"}, DateCase{"Words", "昨天", ""},
                      DateCase{"Month13", "2026-13-01T00:00:00Z", ""},
                      DateCase{"Feb31", "31 Feb 2026 10:00 GMT", ""},
                      DateCase{"Hour25", "Tue, 10 Mar 2026 25:00:00 GMT", ""},
                      DateCase{"Trailing", "2026-03-10T10:00:00+0800x", ""},
                      DateCase{"UnknownZone", "Tue, 10 Mar 2026 02:00:00 XYZ", ""}),
    [](const auto& test) { return std::string(test.param.name); });

struct EncodingCase {
  const char* name;
  std::string bytes;
};

// The declared name and the iconv charset are separate, so the declaration's spelling, such as
// lowercase gbk, can differ from the converter's name.
std::string GbFeed(const char* declared, const char* charset, const std::string& title) {
  return Encoded(RssFeed({{title, "http://feeds.test/a.htm", "", "正文"}}, declared), charset);
}

class FeedEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FeedEncodingTest, TitleArrivesAsUtf8) {
  const Feed feed = ReadFeed(GetParam().bytes, kFeedUrl);
  ASSERT_EQ(feed.entries.size(), 1u);
  // Only the prefix is checked, because some cases add characters after it.
  EXPECT_TRUE(feed.entries[0].title.starts_with("央行宣布降准")) << feed.entries[0].title;
  EXPECT_EQ(feed.entries[0].text, "正文");
}

// Undeclared sends GBK bytes under RssFeed's default UTF-8 declaration; Utf16 converts a UTF-8 BOM
// along with the text, so the bytes open with the UTF-16LE BOM; U+20000 lies outside the Basic
// Multilingual Plane.
INSTANTIATE_TEST_SUITE_P(
    Encodings, FeedEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8", RssFeed({{"央行宣布降准", "http://feeds.test/a.htm", "", "正文"}})},
        EncodingCase{"Utf8Bom",
                     "\xEF\xBB\xBF" + RssFeed({{"央行宣布降准", "http://feeds.test/a.htm", "", "正文"}})},
        EncodingCase{"Gb2312", GbFeed("GB2312", "GB2312", "央行宣布降准")},
        EncodingCase{"Gbk", GbFeed("gbk", "GBK", "央行宣布降准朱镕基")},
        EncodingCase{"Gb18030", GbFeed("GB18030", "GB18030", "央行宣布降准\U00020000")},
        EncodingCase{"Gb18030Bom", "\x84\x31\x95\x33" + GbFeed("GB18030", "GB18030", "央行宣布降准")},
        EncodingCase{"Undeclared",
                     Encoded(RssFeed({{"央行宣布降准", "http://feeds.test/a.htm", "", "正文"}}), "GBK")},
        EncodingCase{"Utf16",
                     Encoded("\xEF\xBB\xBF" +
                                 RssFeed({{"央行宣布降准", "http://feeds.test/a.htm", "", "正文"}}, "UTF-16"),
                             "UTF-16LE")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FeedEncodingTest, PagesAndFeedsHonourTheXmlDeclaration) {
  // In ISO-8859-1 the byte E9 is é; the declared name comes back lowercased, and both the page
  // decoder and the feed reader follow the declaration when the content type names no charset.
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss><item><title>caf\xE9</title>"
                            "<link>/a</link></item></rss>";
  EXPECT_EQ(net::XmlDeclaredEncoding(latin), "iso-8859-1");
  EXPECT_NE(net::DecodeHtml(latin, "text/xml").find("caf\u00E9"), std::string::npos);
  const Feed feed = ReadFeed(latin, kFeedUrl);
  ASSERT_EQ(feed.entries.size(), 1u);
  EXPECT_EQ(feed.entries[0].title, "caf\u00E9");
}

TEST(FeedEncodingTest, Gb18030FourByteCharacterSurvives) {
  // U+20000 takes four bytes in GB18030 and has to come back exactly.
  const Feed feed = ReadFeed(GbFeed("GB18030", "GB18030", "央行宣布降准\U00020000"), kFeedUrl);
  ASSERT_EQ(feed.entries.size(), 1u);
  EXPECT_EQ(feed.entries[0].title, "央行宣布降准\U00020000");
}

struct LinkCase {
  const char* name;
  std::string feedUrl;
  std::string link;
  std::string expected;
};

class FeedLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(FeedLinkTest, ResolvesAgainstTheFeed) {
  EXPECT_EQ(ResolveFeedLink(GetParam().feedUrl, GetParam().link), GetParam().expected);
}

// A path without a slash resolves from the root and drops the query; a bare host gets a slash; a
// scheme-relative link takes the feed's scheme, but with no host it gives ""; an absolute scheme
// keeps its case; javascript:, mailto: and an empty base give "".
INSTANTIATE_TEST_SUITE_P(
    Links, FeedLinkTest,
    ::testing::Values(
        LinkCase{"Sibling", kFeedUrl, "a.htm", "http://feeds.test/news/a.htm"},
        LinkCase{"Root", kFeedUrl, "/a.htm", "http://feeds.test/a.htm"},
        LinkCase{"Up", kFeedUrl, "../a.htm", "http://feeds.test/a.htm"},
        LinkCase{"SchemeRelative", "https://feeds.test/rss", "//cdn.test/a", "https://cdn.test/a"},
        LinkCase{"SchemeRelativeWithoutHost", kFeedUrl, "//", ""},
        LinkCase{"Absolute", kFeedUrl, "HTTPS://x.test/a", "HTTPS://x.test/a"},
        LinkCase{"NoSlashPath", "http://feeds.test/feed?x=1", "a.htm", "http://feeds.test/a.htm"},
        LinkCase{"BareHost", "http://feeds.test", "a.htm", "http://feeds.test/a.htm"},
        LinkCase{"Script", kFeedUrl, "javascript:alert(1)", ""},
        LinkCase{"Mail", kFeedUrl, "mailto:a@b.test", ""}, LinkCase{"NoBase", "", "a.htm", ""}),
    [](const auto& test) { return std::string(test.param.name); });

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// n undated items titled 标题0 onward, each with a root-relative link and the same text.
std::string ManyItems(int n) {
  std::vector<FeedItem> items;
  for (int i = 0; i < n; ++i)
    items.push_back({"标题" + std::to_string(i), "/a" + std::to_string(i) + ".htm", "", "正文"});
  return RssFeed(items);
}

// Declarations that would multiply into a huge text if expanded; the expected title keeps &lol9;
// literally.
const std::string kBillionLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY lol \"lol\">"
    "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
    "<!ENTITY lol9 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">]>"
    "<rss><channel><item><title>笑&lol9;</title><link>http://feeds.test/a</link>"
    "<description>&lol9;&lol9;</description></item></channel></rss>";

// Declares a general entity on a local file and a parameter entity on a local address; the
// expected title keeps &xxe; as written, so neither is read.
const std::string kExternalEntity =
    "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">"
    "<!ENTITY % remote SYSTEM \"http://127.0.0.1:1/evil.dtd\"> %remote;]>"
    "<rss><channel><item><title>读&xxe;</title><link>http://feeds.test/a</link></item></channel></rss>";

struct HostileCase {
  const char* name;
  std::string xml;
  FeedLimits limits;
  std::size_t entries;
  // How many times each problem must be counted; problems left out of the list are not checked.
  std::vector<std::pair<FeedProblem, int>> problems;
  std::string firstTitle; // "" when not checked
};

class HostileFeedTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFeedTest, StaysBoundedAndSaysWhatWasWrong) {
  const HostileCase& c = GetParam();
  const Feed feed = ReadFeed(c.xml, kFeedUrl, c.limits);
  EXPECT_NE(feed.format, FeedFormat::None);
  ASSERT_EQ(feed.entries.size(), c.entries);
  for (const auto& [problem, count] : c.problems)
    EXPECT_EQ(feed.Problem(problem), count) << static_cast<int>(problem);
  // For cases listing no problem the description must be empty, so cutting HugeText's field to
  // size is not reported.
  EXPECT_EQ(DescribeProblems(feed).empty(), c.problems.empty());
  if (!c.firstTitle.empty()) {
    EXPECT_EQ(feed.entries[0].title, c.firstTitle);
  }
  // The third limit bounds each entry's text.
  for (const FeedEntry& entry : feed.entries)
    EXPECT_LE(entry.text.size(), c.limits.maxFieldBytes);
}

// 4000 bytes is well under the size of 100 items, and the second value caps entries at 5.
const FeedLimits kSmall{4000, 5, 64};

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileFeedTest,
    ::testing::Values(
        HostileCase{"BillionLaughs",
                    kBillionLaughs,
                    {},
                    1,
                    {{FeedProblem::EntityDeclared, 1}, {FeedProblem::UnknownEntity, 3}},
                    "笑&lol9;"},
        HostileCase{"ExternalEntity",
                    kExternalEntity,
                    {},
                    1,
                    {{FeedProblem::EntityDeclared, 1}, {FeedProblem::UnknownEntity, 1}},
                    "读&xxe;"},
        HostileCase{"TooManyEntries",
                    ManyItems(100),
                    {1u << 20, 5, 64},
                    5,
                    {{FeedProblem::TooManyEntries, 95}},
                    "标题0"},
        HostileCase{"TooLarge", ManyItems(100), kSmall, 5, {{FeedProblem::TooLarge, 1}}, ""},
        HostileCase{
            "MissingLinks",
            RssFeed({{"无链接", "", "", ""}, {"脚本", "javascript:alert(1)", "", ""}, {"有", "/a", "", ""}}) +
                "<item><title>guid</title><guid isPermaLink=\"false\">http://feeds.test/g</guid></item>",
            {},
            1,
            {{FeedProblem::NoLink, 3}},
            "有"},
        HostileCase{
            "BadDates",
            RssFeed({{"坏", "/a", "昨天下午", ""}, {"坏2", "/b", "2026-02-30", ""}, {"好", "/c", "", ""}}),
            {},
            1,
            {{FeedProblem::BadDate, 2}},
            "好"},
        HostileCase{"DeepNesting",
                    "<rss><item><title>深</title><link>/a</link><description>" + Repeat("<a>字", 200000) +
                        "</description></item></rss>",
                    {},
                    1,
                    {},
                    "深"},
        HostileCase{"HugeText",
                    "<rss><item><title>长</title><link>/a</link><description>" + Repeat("字", 100000) +
                        "</description></item></rss>",
                    {1u << 22, 10, 4096},
                    1,
                    {},
                    "长"},
        HostileCase{
            "Unclosed",
            "<rss><channel><item><title>未完</title><link>http://feeds.test/a</link><description><![CDATA[半",
            {},
            1,
            {},
            "未完"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FeedProblemsTest, DescribesEachProblemInOneLine) {
  Feed feed;
  EXPECT_EQ(DescribeProblems(feed), "");
  // Sets every counter to 2, so each clause must show up with its count.
  feed.problems.fill(2);
  const std::string line = DescribeProblems(feed);
  for (const char* clause : {"内容过大", "条目过多，2条", "实体定义", "2处未定义", "2条没有标题",
                             "2条没有可用链接", "2条日期无法识别"})
    EXPECT_NE(line.find(clause), std::string::npos) << clause;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(FeedReaderTest, APageIsNoFeed) {
  // item elements under an html root are not read as entries.
  const Feed feed = ReadFeed("<html><body><item><title>x</title></item></body></html>", kFeedUrl);
  EXPECT_EQ(feed.format, FeedFormat::None);
  EXPECT_TRUE(feed.entries.empty());
}

} // namespace
} // namespace lanshan::collect
