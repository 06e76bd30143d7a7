/*
 * Checks that FindMetadataDate reads the publication date a page states in its own markup.
 * Accepted sources are meta tags, JSON-LD of article types, and a time element inside an article.
 * A date with an offset is turned into local time in the test's zone, so expected values come from
 * HalfPastMidnightUtc rather than a fixed string. A last test shows that
 * ArticleCheckWithDefaultDate prefers this stated date over the first date found in the text.
 */
#include "core/collect/metadata_date.h"
#include "support/table_cases.h"

#include "core/collect/article_check.h"
#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lanshan::collect {
namespace {

using namespace std::chrono;
using test_support::CaseName;

// 2026-12-13 00:30 UTC in the zone the test runs in.
std::string HalfPastMidnightUtc() {
  // "08:30+08:00" and "00:30Z" in the cases both name this instant, whatever zone the test runs
  // in.
  const sys_seconds utc = sys_days(2026y / December / 13) + 30min;
  return text::FormatDateTime(text::ToLocalDateTime(time_point_cast<system_clock::duration>(utc)));
}

struct PageCase {
  const char* name;
  std::string page;
  std::string expected;
};

class FindMetadataDateTest : public ::testing::TestWithParam<PageCase> {};
TEST_P(FindMetadataDateTest, ReadsThePagesOwnStatement) {
  EXPECT_EQ(FindMetadataDate(GetParam().page), GetParam().expected);
}

const std::string kJsonLd = R"(<script type="application/ld+json">)";

// article:published_time wins over an earlier name meta, and an unreadable value falls through to
// the next source. JSON-LD counts only for article types, including ones inside @graph or a type
// list; a WebPage date is skipped, and a broken block does not stop a later one. Years outside
// 2000–2099 and dates in plain text are ignored. A time without an offset stays local and gains
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindMetadataDateTest,
    ::testing::Values(
        PageCase{"OpenGraphWithOffset",
                 R"(<meta property="article:published_time" content="2026-12-13T08:30:00+08:00">)",
                 HalfPastMidnightUtc()},
        PageCase{"ContentBeforeProperty",
                 R"(<META CONTENT='2026-12-13T00:30:00Z' PROPERTY='article:published_time'/>)",
                 HalfPastMidnightUtc()},
        PageCase{"PubdateWithoutOffsetIsLocal", R"(<meta name="pubdate" content="2026-12-13 09:15:00">)",
                 "2026-12-13 09:15:00"},
        PageCase{"PublishDateAnyCase", R"(<meta name="PublishDate" content="2026-12-13">)", "2026-12-13"},
        PageCase{"PublishTimeInChinese", R"(<meta name="publish_time" content="2026年12月13日 09:15">)",
                 "2026-12-13 09:15"},
        PageCase{"ItempropDatePublished", R"(<meta itemprop="datePublished" content="2026-12-13">)",
                 "2026-12-13"},
        PageCase{
            "OpenGraphWinsOverAnEarlierName",
            R"(<meta name="pubdate" content="2026-01-01"><meta property="article:published_time" content="2026-12-13">)",
            "2026-12-13"},
        PageCase{
            "UnreadableOpenGraphFallsToTheName",
            R"(<meta property="article:published_time" content="soon"><meta name="pubdate" content="2026-12-13">)",
            "2026-12-13"},
        PageCase{
            "JsonLdNewsArticle",
            kJsonLd +
                R"({"@context":"https://schema.org","@type":"NewsArticle","datePublished":"2026-12-13T08:30:00+08:00"}</script>)",
            HalfPastMidnightUtc()},
        PageCase{
            "JsonLdInAGraphWithTypeList",
            kJsonLd +
                R"({"@graph":[{"@type":"WebPage","datePublished":"2020-01-01"},{"@type":["BlogPosting"],"datePublished":"2026-12-13"}]}</script>)",
            "2026-12-13"},
        PageCase{"JsonLdOtherTypeIgnored",
                 kJsonLd + R"({"@type":"Event","datePublished":"2026-12-13"}</script>)", ""},
        PageCase{"BrokenJsonLdThenAGoodOne",
                 kJsonLd + R"({"@type":"Article",</script>)" + kJsonLd +
                     R"([{"@type":"Article","datePublished":"2026-12-13"}]</script>)",
                 "2026-12-13"},
        PageCase{
            "TimeInsideTheArticle",
            R"(<time datetime="2020-05-05">侧栏</time><article><h1>标题</h1><time datetime="2026-12-13T08:30">今天</time></article>)",
            "2026-12-13 08:30:00"},
        PageCase{"TimeOutsideAnArticleIgnored", R"(<time datetime="2026-12-13">今天</time>)", ""},
        PageCase{
            "YearsOutside2000To2099Ignored",
            R"(<meta name="pubdate" content="1999-12-31"><meta name="publishdate" content="2100-01-01">)",
            ""},
        PageCase{"PlainTextDateIsNoStatement", "<p>发布时间：2026-12-13 09:15</p>", ""}),
    CaseName);

// With the meta tag placed before the body, its 2026 date wins over the "2019-01-02" at the text's
// end. Without the tag, that text date is returned.
TEST(ArticleDateTest, TheMarkupsDateComesBeforeTheTextsFirstDate) {
  const std::string body = "</a>" + test_support::Repeat("新闻正文", 40) + "<a ";
  const std::string stated = R"(<meta name="pubdate" content="2026-12-13 09:15:00">)";
  EXPECT_EQ(ArticleCheckWithDefaultDate("t", stated + body + "2019-01-02", 80, "").date,
            "2026-12-13 09:15:00");
  EXPECT_EQ(ArticleCheckWithDefaultDate("t", body + "2019-01-02", 80, "").date, "2019-01-02");
}

} // namespace
} // namespace lanshan::collect
