/*
 * Table tests for the address helpers in link_paths: directory, site root, parent, link
 * resolution, domain key, page-link judgement and foreign-scheme detection. Each parameterised
 * suite pairs a TestWithParam class with a list of cases, and CaseName turns each case's name
 * field into the test name. One test checks that resolving a chain of "../" gives the same result
 * as repeated ParentDirectory. Another feeds in very large and malformed addresses.
 */
#include "core/collect/link_paths.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::collect {
namespace {

using test_support::CaseName;

struct UrlCase {
  const char* name;
  std::string url;
  std::string expected;
};

// A last segment without a dot counts as a directory and gains a slash; a segment with a dot is
// dropped. Input is trimmed, the scheme is lowercased, and a missing scheme becomes http.
// "list.php?id=3" falls back to the root.
class BaseDirectoryTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(BaseDirectoryTest, GivesTheDirectory) {
  EXPECT_EQ(BaseDirectory(GetParam().url), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDirectoryTest,
    ::testing::Values(UrlCase{"HostOnly", "http://example.com", "http://example.com/"},
                      UrlCase{"SegmentWithoutDotIsADirectory", "http://example.com/news",
                              "http://example.com/news/"},
                      UrlCase{"Page", "http://example.com/news/a.html", "http://example.com/news/"},
                      UrlCase{"Query", "http://example.com/list.php?id=3", "http://example.com/"},
                      UrlCase{"EndsWithSlash", "http://example.com/news/", "http://example.com/news/"},
                      UrlCase{"Trimmed", "  HTTP://example.com/a/b.htm \r\n", "http://example.com/a/"},
                      UrlCase{"HttpsKept", "https://example.com/news/a.html", "https://example.com/news/"},
                      UrlCase{"NoScheme", "example.com/x/y.asp", "http://example.com/x/"},
                      UrlCase{"ShortHostSlash", "http://a/b.html", "http://a/b.html/"},
                      UrlCase{"ChineseDirectory", "http://example.com/新闻", "http://example.com/新闻/"}),
    CaseName);

// Only the scheme and host are kept, with a slash added. An uppercase scheme is lowercased.
class SiteRootTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(SiteRootTest, GivesSchemeHostAndSlash) {
  EXPECT_EQ(SiteRoot(GetParam().url), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteRootTest,
    ::testing::Values(UrlCase{"Deep", "http://example.com/a/b/c.html", "http://example.com/"},
                      UrlCase{"NoSlashAppendsOne", "http://example.com", "http://example.com/"},
                      UrlCase{"HttpsKept", "https://example.com/a/", "https://example.com/"},
                      UrlCase{"UpperScheme", "HTTP://example.com/a/", "http://example.com/"}),
    CaseName);

// The last directory is removed. A root "/" and a bare host with no slash come back unchanged.
class ParentDirectoryTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(ParentDirectoryTest, GoesUpOneDirectory) {
  EXPECT_EQ(ParentDirectory(GetParam().url), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ParentDirectoryTest,
    ::testing::Values(UrlCase{"OneUp", "http://example.com/x/y/", "http://example.com/x/"},
                      UrlCase{"ToTheRoot", "http://example.com/x/", "http://example.com/"},
                      UrlCase{"RootStays", "http://example.com/", "http://example.com/"},
                      UrlCase{"HostStays", "http://example.com", "http://example.com"},
                      UrlCase{"HttpsKept", "https://example.com/x/y/", "https://example.com/x/"}),
    CaseName);

struct ResolveCase {
  const char* name;
  std::string base;
  std::string link;
  std::string expected;
};

// "../" past the root stops at the root, "/z" goes to the site root, and an empty link gives the
// base itself. Both the base and the link are trimmed first.
class ResolveLinkTest : public ::testing::TestWithParam<ResolveCase> {};
TEST_P(ResolveLinkTest, MakesLinksAbsolute) {
  EXPECT_EQ(ResolveLink(GetParam().base, GetParam().link), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveLinkTest,
    ::testing::Values(
        ResolveCase{"ParentLink", "http://example.com/x/y/", "../z.html", "http://example.com/x/z.html"},
        ResolveCase{"RootLink", "http://example.com/x/y/", "/z.html", "http://example.com/z.html"},
        ResolveCase{"DotLink", "http://example.com/x/y/", "./z.html", "http://example.com/x/y/z.html"},
        ResolveCase{"Relative", "http://example.com/x/", "a/b.html", "http://example.com/x/a/b.html"},
        ResolveCase{"ManyParentsStopAtTheRoot", "http://example.com/x/y/", "../../../../z.html",
                    "http://example.com/z.html"},
        ResolveCase{"ParentThenSlash", "http://example.com/x/y/", ".././z", "http://example.com/x/z"},
        ResolveCase{"Trimmed", " http://example.com/x/ ", " z.html\r\n", "http://example.com/x/z.html"},
        ResolveCase{"HttpsKept", "https://example.com/x/y/", "../z.html", "https://example.com/x/z.html"},
        ResolveCase{"RootOfHttps", "https://example.com/x/", "/z", "https://example.com/z"},
        ResolveCase{"EmptyLink", "http://example.com/x/", "", "http://example.com/x/"}),
    CaseName);

// For each base and each count from 0 to 5, "../" repeated that many times plus "p.html" must
// equal ParentDirectory applied that many times plus "p.html". For example, ".../a/b/c/d/" with
// two ups gives ".../a/b/p.html". The bases include ones with no scheme, with Chinese segments and
// with ftp.
TEST(ResolveLinkTest, ParentChainEqualsRepeatedParentDirectory) {
  const std::string bases[] = {"http://example.com/a/b/c/d/", "example.com/a/b/", "http://x/", "x",
                               "https://h.cn/一/二/三/",      "ftp://h/a/b/c/"};
  for (const std::string& base : bases) {
    for (int ups = 0; ups < 6; ++ups) {
      std::string expected = base;
      std::string link;
      for (int i = 0; i < ups; ++i) {
        expected = ParentDirectory(expected);
        link += "../";
      }
      // The streamed base and count show which pair failed.
      EXPECT_EQ(ResolveLink(base, link + "p.html"), expected + "p.html") << base << " " << ups;
    }
  }
}

// Hosts with three or more labels lose the first label. Two-label hosts and dotted numeric
// addresses are kept whole. Scheme and path are removed.
class DomainKeyTest : public ::testing::TestWithParam<UrlCase> {};
TEST_P(DomainKeyTest, DropsTheFirstLabelOfLongHosts) {
  EXPECT_EQ(DomainKey(GetParam().url), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, DomainKeyTest,
                         ::testing::Values(UrlCase{"ThreeLabels", "http://news.example.com.cn/a/b.html",
                                                   "example.com.cn"},
                                           UrlCase{"TwoLabels", "http://example.com/a", "example.com"},
                                           UrlCase{"NumericAddress", "http://192.168.1.5/x", "192.168.1.5"},
                                           UrlCase{"Https", "https://www.example.com", "example.com"},
                                           UrlCase{"NoScheme", "bbs.example.com/x", "example.com"}),
                         CaseName);

struct PageLinkCase {
  const char* name;
  std::string url;
  bool expected;
};

// Paths with no extension or with a query count as pages, and so do .shtml, .html in any case,
// .asp, .php and .aspx. .docx, .xls, .torrent, .JPG and .ts do not. A host starting with "video."
// is refused even for .html. A .pdf followed by blanks is still not a page.
class IsPageLinkTest : public ::testing::TestWithParam<PageLinkCase> {};
TEST_P(IsPageLinkTest, JudgesByTheLastFiveUnits) {
  EXPECT_EQ(IsPageLink(GetParam().url), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, IsPageLinkTest,
    ::testing::Values(PageLinkCase{"PathWithoutExtension", "http://example.com/news/list", true},
                      PageLinkCase{"Shtml", "http://example.com/a/b.shtml", true},
                      PageLinkCase{"Html", "http://example.com/a/b.HTML", true},
                      PageLinkCase{"Asp", "http://example.com/a.asp", true},
                      PageLinkCase{"Php", "http://example.com/a.php", true},
                      PageLinkCase{"Aspx", "http://example.com/a.aspx", true},
                      PageLinkCase{"WordFourLetters", "http://example.com/a.docx", false},
                      PageLinkCase{"Excel", "http://example.com/a.xls", false},
                      PageLinkCase{"VideoHost", "http://video.example.com/a.html", false},
                      PageLinkCase{"Torrent", "http://example.com/a.torrent", false},
                      PageLinkCase{"Picture", "http://example.com/a.JPG", false},
                      PageLinkCase{"TwoLetterMark", "http://example.com/a.ts", false},
                      PageLinkCase{"DynamicPath", "http://example.com/show?id=12", true},
                      PageLinkCase{"ChineseTail", "http://example.com/新闻", true},
                      PageLinkCase{"TrailingBlanks", "http://example.com/a.pdf  ", false}),
    CaseName);

TEST(LinkPathsBadInputTest, HugeAndBrokenAddresses) {
  std::string deep = "http://h/";
  for (int i = 0; i < 200'000; ++i)
    deep += "d/";
  std::string ups;
  for (int i = 0; i < 300'000; ++i)
    ups += "../";
  EXPECT_EQ(ResolveLink(deep, ups + "x"), "http://h/x");
  EXPECT_EQ(SiteRoot(deep), "http://h/");
  EXPECT_EQ(DomainKey(std::string(1'000'000, '.')), std::string(999'999, '.'));
  EXPECT_TRUE(IsPageLink(std::string("\xFF\0\xE4", 3)));
  EXPECT_EQ(BaseDirectory(std::string("\0", 1)), "http:///");
}

} // namespace
} // namespace lanshan::collect

namespace lanshan::collect {
namespace {

// Any scheme other than http and https is flagged, case-insensitively. This includes a Windows
// drive path and a link with a leading blank. Relative links stay unflagged even when a colon
// appears after a slash or dot, and so do "2026:a.htm" and the empty string.
TEST(HasOtherSchemeTest, OnlySchemesOtherThanTheWebs) {
  struct Case {
    std::string link;
    bool other;
  };
  const Case cases[] = {
      {"file:///etc/passwd", true},
      {"FILE://localhost/home/u/.ssh/id_rsa", true},
      {"data:text/html,<b>x</b>", true},
      {"about:blank", true},
      {"ftp://e.com/a.htm", true},
      {"C:\\Windows\\win.ini", true},
      {" tel:10086", true},
      {"http://e.com/a.htm", false},
      {"HTTPS://e.com/a.htm", false},
      {"a.htm", false},
      {"/news/a.htm?t=1:2", false},
      {"../a:b.htm", false},
      {"2026:a.htm", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasOtherScheme(c.link), c.other) << c.link;
}

} // namespace
} // namespace lanshan::collect
