/*
 * Table-driven tests for the microblog image rewrite, which produces two forms of each text: one
 * for the generated page and one for a separate window given an application folder. Relative and
 * scheme-relative sources are made absolute against a shared host, other absolute sources stay as
 * written, and sources on the host's own domain become a local placeholder image. Both forms drop
 * scripts, attributes written by the web, and images whose src is not a quoted safe url. The last
 * tests check how the host prefix and domain are parsed from an address and read from an ini file.
 */
#include "core/pages/weibo_images.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace lanshan::pages {
namespace {

using test_support::CaseName;

const WeiboImageHost kHost = WeiboImageHostFor("http://s.example.com:8080");

// The page form opens each image after the first with this tag so a click shows it full size; the
// window form never adds it and only gives the first image border="0".
constexpr char kEnlarge[] = "<IMG  onclick =\"window.open(this.src);\"  title=\"点击看大图\" ";

struct RewriteCase {
  const char* name;
  std::string text;
  std::string page;   // RewriteWeiboImages
  std::string window; // RewriteWeiboImagesForWindow with appDir "/opt/岚杉 news/"
};

class RewriteWeiboImagesTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteWeiboImagesTest, PageAndWindowForms) {
  const RewriteCase& c = GetParam();
  EXPECT_EQ(RewriteWeiboImages(c.text, kHost), c.page);
  EXPECT_EQ(RewriteWeiboImagesForWindow(c.text, kHost, "/opt/岚杉 news/"), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteWeiboImagesTest,
    ::testing::Values(
        RewriteCase{"NoImageUnchanged", "今天<em>大涨</em>了", "今天<em>大涨</em>了", "今天<em>大涨</em>了"},
        RewriteCase{"RelativeBecomesAbsolute", "看<IMG src=\"/pic/a.jpg\">图",
                    "看<img src=\"http://s.example.com:8080/pic/a.jpg\">图",
                    "看<img src=\"http://s.example.com:8080/pic/a.jpg\" border=\"0\">图"},
        RewriteCase{"RelativeWithoutSlash", "<IMG src=\"pic/a.jpg\">",
                    "<img src=\"http://s.example.com:8080/pic/a.jpg\">",
                    "<img src=\"http://s.example.com:8080/pic/a.jpg\" border=\"0\">"},
        RewriteCase{"SchemeRelativeTakesTheHostsScheme", "<IMG src=\"//img.example.org/a.jpg\">",
                    "<img src=\"http://img.example.org/a.jpg\">",
                    "<img src=\"http://img.example.org/a.jpg\" border=\"0\">"},
        RewriteCase{"OtherHostKept", "<IMG src=\"http://img.example.org/a.jpg\">",
                    "<img src=\"http://img.example.org/a.jpg\">",
                    "<img src=\"http://img.example.org/a.jpg\" border=\"0\">"},
        RewriteCase{"HttpsIsAbsoluteToo", "<IMG src=\"HTTPS://img.example.org/a.jpg\">",
                    "<img src=\"HTTPS://img.example.org/a.jpg\">",
                    "<img src=\"HTTPS://img.example.org/a.jpg\" border=\"0\">"},
        RewriteCase{"ServiceDomainBecomesPlaceholder", "<IMG src=\"https://pic.S.example.com/face.gif\">",
                    "<img src=\"sina.jpg\">",
                    "<img src=\"file:///opt/%E5%B2%9A%E6%9D%89%20news/image/sina.jpg\" border=\"0\">"},
        RewriteCase{"LowerCaseTagsToo", "<img src=\"/a.jpg\">",
                    "<img src=\"http://s.example.com:8080/a.jpg\">",
                    "<img src=\"http://s.example.com:8080/a.jpg\" border=\"0\">"},
        RewriteCase{
            "LaterImagesEnlargeOnClick",
            "<IMG src=\"/1.jpg\">a<IMG src=\"http://x.org/2.jpg\">b<img SRC='http://x.org/3.jpg'>",
            "<img src=\"http://s.example.com:8080/1.jpg\">a" + std::string(kEnlarge) +
                "src=\"http://x.org/2.jpg\">b" + kEnlarge + "src=\"http://x.org/3.jpg\">",
            "<img src=\"http://s.example.com:8080/1.jpg\" border=\"0\">a<img src=\"http://x.org/2.jpg\">b"
            "<img src=\"http://x.org/3.jpg\">"},
        // Whatever the web wrote into a tag goes; the page's own attribute stays.
        RewriteCase{
            "WebAttributesDropped",
            "<IMG src=\"/1.jpg\" onerror=\"alert(1)\"><IMG onclick=\"steal()\" src=\"http://x.org/2.jpg\" "
            "style=\"x\">",
            "<img src=\"http://s.example.com:8080/1.jpg\">" + std::string(kEnlarge) +
                "src=\"http://x.org/2.jpg\">",
            "<img src=\"http://s.example.com:8080/1.jpg\" border=\"0\"><img src=\"http://x.org/2.jpg\">"},
        RewriteCase{
            "ScriptsGoEverywhere",
            "<script>a()</script>x<IMG src=\"/1.jpg\"><script>b()</script><IMG src=\"javascript:c()\">",
            "x<img src=\"http://s.example.com:8080/1.jpg\">",
            "x<img src=\"http://s.example.com:8080/1.jpg\" border=\"0\">"},
        RewriteCase{"LaterAttributesOfTheFirstImageGo", "<IMG src=\"/a.jpg?x=1\" onload=\"x\">",
                    "<img src=\"http://s.example.com:8080/a.jpg?x=1\">",
                    "<img src=\"http://s.example.com:8080/a.jpg?x=1\" border=\"0\">"},
        RewriteCase{"ImageWithoutQuotedSrcLeftToTheSanitizer", "<IMG src=/a.jpg>t", "t", "t"}),
    CaseName);

TEST(WeiboImageHost, PrefixIsSchemeAndHostAndDomainDropsWww) {
  const WeiboImageHost host = WeiboImageHostFor(" https://www.Baidu.com/s/ ");
  EXPECT_EQ(host.prefix, "https://www.Baidu.com");
  EXPECT_EQ(host.domain, "baidu.com");
  const WeiboImageHost local = WeiboImageHostFor("http://127.0.0.1:8080");
  EXPECT_EQ(local.prefix, "http://127.0.0.1:8080");
  EXPECT_EQ(local.domain, "127.0.0.1");
  EXPECT_EQ(WeiboImageHostFor("").prefix, WeiboImageHost{}.prefix);
}

// Without the file the default service host is used. Once the [hosts] entry exists its value
// replaces the default, with the trailing slash trimmed.
TEST(WeiboImageHost, ReadsTheMicroblogSearchHostOfNewsIni) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("lanshan-weibo-ini-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "news.ini").string();
  EXPECT_EQ(LoadWeiboImageHost(ini).prefix, "https://www.baidu.com"); // no file: the real service
  std::ofstream(ini) << "[hosts]\nbaidu=http://127.0.0.1:9/\n";
  EXPECT_EQ(LoadWeiboImageHost(ini).prefix, "http://127.0.0.1:9");
  std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lanshan::pages
