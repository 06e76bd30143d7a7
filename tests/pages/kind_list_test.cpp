/*
 * Tests KindList, which turns the kind settings into a quoted, comma-separated list that starts
 * with 新闻 and then adds 论坛, 贴吧 and 博客 in that order when each is enabled. It also tests KindNames,
 * which gives the same names unquoted.
 */
#include "core/pages/kind_list.h"

#include <gtest/gtest.h>

namespace lanshan::pages {
namespace {

struct KindCase {
  bool bbs;
  bool tieba;
  bool blog;
  std::string expected;
};

class KindListTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindListTest, NewsFirstThenTheEnabledKinds) {
  settings::Settings s;
  s.bbs = GetParam().bbs;
  s.tieba = GetParam().tieba;
  s.blog = GetParam().blog;
  s.weibo = true; // never listed
  EXPECT_EQ(KindList(s), GetParam().expected);
}

// Six of the eight on/off combinations are listed; the name builder below joins the enabled kinds,
// so each case gets a distinct name.
INSTANTIATE_TEST_SUITE_P(Cases, KindListTest,
                         ::testing::Values(KindCase{false, false, false, "'新闻'"},
                                           KindCase{true, true, true, "'新闻','论坛','贴吧','博客'"},
                                           KindCase{true, false, false, "'新闻','论坛'"},
                                           KindCase{false, true, false, "'新闻','贴吧'"},
                                           KindCase{false, false, true, "'新闻','博客'"},
                                           KindCase{false, true, true, "'新闻','贴吧','博客'"}),
                         [](const ::testing::TestParamInfo<KindCase>& test) {
                           const KindCase& c = test.param;
                           return std::string("News") + (c.bbs ? "Bbs" : "") + (c.tieba ? "Tieba" : "") +
                                  (c.blog ? "Blog" : "");
                         });

TEST(KindNamesTest, SameOrderAsTheList) {
  settings::Settings s;
  s.bbs = s.tieba = s.blog = true;
  EXPECT_EQ(KindNames(s), (std::vector<std::string>{"新闻", "论坛", "贴吧", "博客"}));
}

} // namespace
} // namespace lanshan::pages
