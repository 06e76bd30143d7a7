/*
 * Checks that every news and microblog page builder reached through EnvironmentBuilders reports
 * exactly one PanelChanges. The report always asks to show the search switch, and
 * searchPanelFollowsCheckBox is false only for the microblog category page, in both layouts.
 * EnvironmentBuilders gets a runner that builds in a fresh fixture environment and a sink that
 * records each report.
 */
#include "core/pages/environment_builders.h"

#include "page_fixture.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lanshan::pages {
namespace {

using test_support::CaseName;

// searchPanelFollowsCheckBox defaults to true; only the cases that override it expect false.
struct PanelCase {
  const char* name;
  std::function<void(PageBuilders&)> build;
  bool groupByKeyword = false;
  bool searchPanelFollowsCheckBox = true;
};

class PanelChangesTest : public testing::PageFixture, public ::testing::WithParamInterface<PanelCase> {};

// Every news and microblog page shows the search switch `Panel8`, also when
// an outside page hid it before; the microblog category pages leave the
// search panel itself as it is.
TEST_P(PanelChangesTest, EveryNewsAndMicroblogPageShowsTheSearchSwitch) {
  const PanelCase& c = GetParam();
  const auto clsid = AddCategory("宏观经济", 1);
  AddKeyword("降准", clsid);
  view_.groupByKeyword = c.groupByKeyword;
  std::vector<PanelChanges> reported;
  // The first callback runs a build in a fresh Environment; the second collects what the builder
  // reports.
  EnvironmentBuilders builders(
      [this](const std::function<void(PageEnvironment&)>& build) {
        PageEnvironment env = Environment();
        build(env);
      },
      [&reported](const PanelChanges& changes) { reported.push_back(changes); });

  c.build(builders);

  // More than one report per page build fails here.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].showSearchSwitch);
  EXPECT_EQ(reported[0].searchPanelFollowsCheckBox, c.searchPanelFollowsCheckBox);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PanelChangesTest,
    ::testing::Values(
        PanelCase{"Portal", [](PageBuilders& b) { b.Portal(); }},
        PanelCase{"Category", [](PageBuilders& b) { b.Category("宏观经济"); }},
        PanelCase{"Keyword", [](PageBuilders& b) { b.Keyword("降准"); }},
        PanelCase{"WeiboPortal", [](PageBuilders& b) { b.WeiboPortal(); }},
        PanelCase{"WeiboCategoryPaged", [](PageBuilders& b) { b.WeiboCategory("宏观经济"); }, false, false},
        PanelCase{"WeiboCategoryGrouped", [](PageBuilders& b) { b.WeiboCategory("宏观经济"); }, true, false},
        PanelCase{"WeiboKeyword", [](PageBuilders& b) { b.WeiboKeyword("降准"); }}),
    CaseName);

} // namespace
} // namespace lanshan::pages
