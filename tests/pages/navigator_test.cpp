/*
 * Drives Navigator through NavigatorRig and checks what it asks of the recording builders and
 * host. The navigator holds no page content. It changes the shared ViewState (kind, subject, page
 * number, filter, microblog and layout flags, history), calls one builder for the resulting view,
 * writes the page label, and sets the busy flag and paging panel on the host. Page link addresses,
 * refresh, paging, back and forward, the toolbar and tree commands and the search panel all reach
 * pages this way. A build that throws during a refresh is reported through BuildFailed instead of
 * escaping.
 */
#include "core/pages/navigator.h"

#include "navigator_fakes.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lanshan::pages {
namespace {

using test_support::CaseName;
using testing::NavigatorRig;
using Calls = std::vector<std::string>;

// ---- Refresh ----

struct RefreshCase {
  const char* name;
  // These are numeric view kinds as the navigator stores them: 0, 1 and 2 take the portal,
  // category and keyword builders, 10 to 12 take the subscriptions builder, and 4 is the outside
  // page.
  int viewKind;
  bool weiboMode;
  Calls built;
  // This is the expected return: true for the outside page, which the browser reloads itself, and
  // false wherever a builder ran.
  bool browserReloads;
};

class RefreshTest : public ::testing::TestWithParam<RefreshCase> {};

// The subject is passed on to the category and keyword builders and ignored by the portal and
// subscriptions builders.
TEST_P(RefreshTest, RebuildsTheCurrentViewOrLetsTheBrowserReload) {
  const RefreshCase& c = GetParam();
  NavigatorRig rig;
  rig.view.viewKind = c.viewKind;
  rig.view.weiboMode = c.weiboMode;
  rig.view.subject = "宏观";
  EXPECT_EQ(rig.navigator.RefreshCurrentView(), c.browserReloads);
  EXPECT_EQ(rig.builders.calls, c.built);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefreshTest,
    ::testing::Values(RefreshCase{"Portal", 0, false, {"Portal"}, false},
                      RefreshCase{"WeiboPortal", 0, true, {"WeiboPortal"}, false},
                      RefreshCase{"Category", 1, false, {"Category:宏观"}, false},
                      RefreshCase{"WeiboCategory", 1, true, {"WeiboCategory:宏观"}, false},
                      RefreshCase{"Keyword", 2, false, {"Keyword:宏观"}, false},
                      RefreshCase{"WeiboKeyword", 2, true, {"WeiboKeyword:宏观"}, false},
                      RefreshCase{"AllSubscriptions", 10, false, {"Subscriptions"}, false},
                      RefreshCase{"SubscriptionCategory", 11, false, {"Subscriptions"}, false},
                      RefreshCase{"SubscribedPage", 12, false, {"Subscriptions"}, false},
                      RefreshCase{"OutsidePageReloadsItself", 4, false, {}, true}),
    CaseName);

// The builder throws, so RefreshCurrentView returns false and the exception text goes to the
// host's BuildFailed.
TEST(Navigator, FailedRebuildKeepsThePreviousPageAndIsReported) {
  NavigatorRig rig;
  rig.builders.fail = true;
  EXPECT_FALSE(rig.navigator.RefreshCurrentView());
  EXPECT_EQ(rig.host.failures, Calls{"no such table: newstab"});
}

// ---- Link addresses ----

struct LinkCase {
  const char* name;
  std::string address;
  bool weiboMode;
  Calls built;
  std::vector<std::string> opened;
  // forumKind starts as 新闻, and in this table only the BBS: links change it.
  std::string forumKind = "新闻";
};

class HandleNewWindowTest : public ::testing::TestWithParam<LinkCase> {};

// The rig sits on page 2 of 3 of a keyword view, with a filter and the default-browser setting, so
// each prefix has something to act on.
TEST_P(HandleNewWindowTest, ActsOnThePrefix) {
  const LinkCase& c = GetParam();
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Keyword;
  rig.view.subject = "茅台";
  rig.view.weiboMode = c.weiboMode;
  rig.view.pageNo = 2;
  rig.view.pageCount = 3;
  rig.view.forumKind = "新闻";
  rig.view.filterClause = SearchFilter{" and zt=?", {"0"}, false};
  rig.settings.pageopenstyle = "默认浏览器";

  rig.navigator.HandleNewWindow(c.address);

  EXPECT_EQ(rig.builders.calls, c.built);
  EXPECT_EQ(rig.host.opened, c.opened);
  EXPECT_EQ(rig.view.forumKind, c.forumKind);
}

// Prefixes match in any letter case. CLASS: and KEYWORD: open the named page with the builder of
// the current mode. BBS: sets the forum kind (ALL, NEW and WEB give 新闻网页, 新闻 and 网页) and rebuilds
// the current keyword, and the paging prefixes rebuild it too. http and https addresses open
// through the link setting; file, script, data, blank and empty addresses do nothing.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, HandleNewWindowTest,
    ::testing::Values(LinkCase{"Class", "CLASS:宏观经济", false, {"Category:宏观经济"}, {}},
                      LinkCase{"LowerCaseClass", "class:宏观经济", false, {"Category:宏观经济"}, {}},
                      LinkCase{"WeiboClass", "Class:宏观经济", true, {"WeiboCategory:宏观经济"}, {}},
                      LinkCase{"Keyword", "KEYWORD:贵州茅台 600519", false, {"Keyword:贵州茅台 600519"}, {}},
                      LinkCase{"WeiboKeyword", "keyword:ABC", true, {"WeiboKeyword:ABC"}, {}},
                      LinkCase{"AllForumKinds", "BBS:ALL", false, {"Keyword:茅台"}, {}, "新闻网页"},
                      LinkCase{"NewsOnly", "bbs:new", false, {"Keyword:茅台"}, {}, "新闻"},
                      LinkCase{"WebOnly", "BBS:WEB", false, {"Keyword:茅台"}, {}, "网页"},
                      LinkCase{"First", "FIRST:1", false, {"Keyword:茅台"}, {}},
                      LinkCase{"Next", "next:1", false, {"Keyword:茅台"}, {}},
                      LinkCase{"Prior", "PRIOR:1", false, {"Keyword:茅台"}, {}},
                      LinkCase{"Last", "LAST:1", false, {"Keyword:茅台"}, {}},
                      LinkCase{"WebAddress",
                               "http://news.example.com/a?x=1",
                               false,
                               {},
                               {"default:http://news.example.com/a?x=1"}},
                      LinkCase{"SecureWebAddress",
                               "https://news.example.com/b",
                               false,
                               {},
                               {"default:https://news.example.com/b"}},
                      // An item link written as "#" points at the page's own file.
                      LinkCase{"OwnPageFile", "file:///home/u/lanshan/image/news.htm#", false, {}, {}},
                      LinkCase{"ScriptOpensAFile", "file:///etc/passwd", false, {}, {}},
                      LinkCase{"ScriptAddress", "javascript:alert(1)", false, {}, {}},
                      LinkCase{"DataAddress", "data:text/html,<script>alert(1)</script>", false, {}, {}},
                      LinkCase{"BlankWindow", "about:blank", false, {}, {}},
                      LinkCase{"Empty", "", false, {}, {}}),
    CaseName);

// A category or keyword link resets pageNo to 1, even when the old view was on page 4 of 9.
TEST(Navigator, CategoryAndKeywordLinksStartAtPageOne) {
  for (const char* address : {"CLASS:宏观", "KEYWORD:茅台"}) {
    NavigatorRig rig;
    rig.view.pageNo = 4;
    rig.view.pageCount = 9;
    rig.navigator.HandleNewWindow(address);
    EXPECT_EQ(rig.view.pageNo, 1) << address;
  }
}

// Choosing a forum kind drops the search filter, including an unread-only one, and returns to page
// 1.
TEST(Navigator, ForumKindLinksClearTheFilterAndStartAtPageOne) {
  NavigatorRig rig;
  rig.view.pageNo = 4;
  rig.view.filterClause = SearchFilter{"", {}, true};
  rig.navigator.HandleNewWindow("BBS:NEW");
  EXPECT_TRUE(rig.view.filterClause.empty());
  EXPECT_EQ(rig.view.pageNo, 1);
}

struct PagingCase {
  const char* name;
  std::string address;
  int pageNo;
  int pageCount;
  int expectedPage;
};

class PagingLinkTest : public ::testing::TestWithParam<PagingCase> {};

// Paging keeps the keyword view and its filter, rebuilds once, and labels the page as 第n/m页 with
// the new page number.
TEST_P(PagingLinkTest, MovesWithinThePagesRebuildsAndLabels) {
  const PagingCase& c = GetParam();
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Keyword;
  rig.view.subject = "茅台";
  rig.view.pageNo = c.pageNo;
  rig.view.pageCount = c.pageCount;
  rig.view.filterClause = SearchFilter{" and zt=?", {"0"}, false};
  rig.navigator.HandleNewWindow(c.address);
  EXPECT_EQ(rig.view.pageNo, c.expectedPage);
  EXPECT_EQ(rig.builders.calls, Calls{"Keyword:茅台"});
  EXPECT_EQ(rig.host.pageLabel,
            "第" + std::to_string(c.expectedPage) + "/" + std::to_string(c.pageCount) + "页");
  EXPECT_FALSE(rig.view.filterClause.empty()) << "paging keeps the filter";
}

// Next on the last page and prior on the first page stay where they are; first and last jump to 1
// and to pageCount.
INSTANTIATE_TEST_SUITE_P(Links, PagingLinkTest,
                         ::testing::Values(PagingCase{"NextOnLastPageStays", "NEXT:1", 3, 3, 3},
                                           PagingCase{"PriorOnFirstPageStays", "PRIOR:1", 1, 3, 1},
                                           PagingCase{"Next", "NEXT:1", 1, 3, 2},
                                           PagingCase{"Prior", "PRIOR:1", 3, 3, 2},
                                           PagingCase{"First", "FIRST:1", 3, 3, 1},
                                           PagingCase{"Last", "LAST:1", 1, 3, 3}),
                         CaseName);

// The build changes pageCount from 2 to 5 and the label shows 5, so the label is written after the
// build, not before it.
TEST(Navigator, PageLabelShowsTheCountOfTheRebuild) {
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Keyword;
  rig.view.pageNo = 1;
  rig.view.pageCount = 2;
  rig.builders.pageCountAfterBuild = 5;
  rig.navigator.NextPage();
  EXPECT_EQ(rig.host.pageLabel, "第2/5页");
}

// On an outside page, paging rebuilds nothing and asks the browser to reload instead.
TEST(Navigator, PagingOnAnOutsidePageReloadsTheBrowser) {
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Outside;
  rig.view.pageCount = 3;
  rig.navigator.HandleNewWindow("NEXT:1");
  EXPECT_TRUE(rig.builders.calls.empty());
  EXPECT_EQ(rig.host.reloads, 1);
}

// Showing the panel also writes the label for the current page, here 第2/7页.
TEST(Navigator, PagingPanelShowsWithTheLabelAndHides) {
  NavigatorRig rig;
  rig.view.pageNo = 2;
  rig.view.pageCount = 7;
  rig.navigator.ShowPagingPanel();
  EXPECT_TRUE(rig.host.panelVisible);
  EXPECT_EQ(rig.host.pageLabel, "第2/7页");
  rig.navigator.HidePagingPanel();
  EXPECT_FALSE(rig.host.panelVisible);
}

// ---- Opening real links ----

struct OpenCase {
  const char* name;
  std::string pageopenstyle;
  std::string explorer;
  std::string opened;
};

class OpenLinkTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenLinkTest, OpensTheWayTheSettingSays) {
  const OpenCase& c = GetParam();
  NavigatorRig rig;
  rig.settings.pageopenstyle = c.pageopenstyle;
  rig.settings.explorer = c.explorer;
  rig.navigator.OpenLink("https://a.example/x");
  EXPECT_EQ(rig.host.opened, Calls{c.opened});
}

// 系统内部 opens the built-in window with favourites hidden. 指定浏览器 starts the program named by
// explorer, or falls back to the default browser when none is named. 默认浏览器 and an empty setting
// both use the default browser.
INSTANTIATE_TEST_SUITE_P(
    Styles, OpenLinkTest,
    ::testing::Values(
        OpenCase{"BuiltInWindow", "系统内部", "", "window:https://a.example/x"},
        OpenCase{"ChosenBrowser", "指定浏览器", "/usr/bin/firefox", "/usr/bin/firefox:https://a.example/x"},
        OpenCase{"ChosenButNoneNamed", "指定浏览器", "", "default:https://a.example/x"},
        OpenCase{"DefaultBrowser", "默认浏览器", "/usr/bin/firefox", "default:https://a.example/x"},
        OpenCase{"Unset", "", "", "default:https://a.example/x"}),
    CaseName);

// OpenInBrowserWindow opens the built-in window with favourites shown, and OpenInChosenBrowser
// does nothing while explorer is empty. The explorer set afterwards is used because the rig reads
// its settings anew.
TEST(Navigator, MenuOpenersKeepTheFavouritesAndNeedAProgram) {
  NavigatorRig rig;
  rig.navigator.OpenInBrowserWindow("http://a/");
  rig.navigator.OpenInDefaultBrowser("http://b/");
  rig.navigator.OpenInChosenBrowser("http://c/");
  rig.settings.explorer = "/opt/browser";
  rig.navigator.OpenInChosenBrowser("http://d/");
  EXPECT_EQ(rig.host.opened,
            (Calls{"window+favourites:http://a/", "default:http://b/", "/opt/browser:http://d/"}));
}

// ---- Back and forward ----

TEST(Navigator, BackAndForwardWalkTheListWithoutChangingTheView) {
  // A historyCursor of -1 means the newest entry is current. From there Back moves to index 1, one
  // before the last entry; it navigates the browser there, returns to page 1 and hides the paging
  // panel, but rebuilds no page and leaves viewKind alone. Back at index 0 and Forward at the last
  // index do nothing, so the browser navigates to b, a, b and c and nowhere else.
  NavigatorRig rig;
  rig.view.historyList = {"a", "b", "c"};
  rig.view.viewKind = ViewState::Keyword;
  rig.view.pageNo = 3;
  rig.host.panelVisible = true;
  EXPECT_TRUE(rig.navigator.CanGoBack());
  EXPECT_FALSE(rig.navigator.CanGoForward());

  rig.navigator.Back();
  EXPECT_EQ(rig.view.historyCursor, 1);
  EXPECT_EQ(rig.view.pageNo, 1);
  EXPECT_FALSE(rig.host.panelVisible);
  rig.navigator.Back();
  EXPECT_EQ(rig.view.historyCursor, 0);
  EXPECT_FALSE(rig.navigator.CanGoBack());
  rig.navigator.Back(); // nothing earlier: nothing happens

  EXPECT_TRUE(rig.navigator.CanGoForward());
  rig.navigator.Forward();
  rig.navigator.Forward();
  EXPECT_EQ(rig.view.historyCursor, 2) << "forward never returns to the newest marker";
  EXPECT_FALSE(rig.navigator.CanGoForward());
  rig.navigator.Forward();

  EXPECT_EQ(rig.host.navigated, (Calls{"b", "a", "b", "c"}));
  EXPECT_EQ(rig.view.viewKind, ViewState::Keyword);
  EXPECT_TRUE(rig.builders.calls.empty());
}

// With a single entry there is nothing before it, so Back leaves the cursor at -1 and navigates
// nowhere.
TEST(Navigator, NothingToGoBackToWithOneEntry) {
  NavigatorRig rig;
  rig.view.historyList = {"a"};
  EXPECT_FALSE(rig.navigator.CanGoBack());
  rig.navigator.Back();
  EXPECT_EQ(rig.view.historyCursor, -1);
  EXPECT_TRUE(rig.host.navigated.empty());
}

// The 21st entry pushes out p1, keeping 20. Entries are added only while the cursor is at -1, so
// the address added after Back is dropped.
TEST(Navigator, HistoryEntriesOnlyAtTheNewestPageAndAtMostTwenty) {
  NavigatorRig rig;
  for (int i = 1; i <= 21; ++i)
    rig.navigator.AddHistoryEntry("p" + std::to_string(i));
  ASSERT_EQ(rig.view.historyList.size(), 20u);
  EXPECT_EQ(rig.view.historyList.front(), "p2");
  EXPECT_EQ(rig.view.historyList.back(), "p21");

  rig.navigator.Back();
  rig.navigator.AddHistoryEntry("while going back");
  EXPECT_EQ(rig.view.historyList.back(), "p21");
}

// ---- View commands ----

TEST(Navigator, MicroblogSwitchLeavesSubscriptionsForThePortal) {
  // From a subscription page, the microblog switch goes to the microblog portal on page 1 with the
  // filter cleared, and reports ScopeWeibo for the window.
  NavigatorRig rig;
  rig.view.viewKind = ViewState::SubscribedPage;
  rig.view.pageNo = 3;
  rig.view.filterClause = SearchFilter{"", {}, true};
  const WindowChanges changes = rig.navigator.SwitchToWeibo();
  EXPECT_EQ(changes.scope, ScopeWeibo);
  EXPECT_TRUE(rig.view.weiboMode);
  EXPECT_EQ(rig.view.pageNo, 1);
  EXPECT_TRUE(rig.view.filterClause.empty());
  EXPECT_EQ(rig.builders.calls, Calls{"WeiboPortal"});
}

// Leaving microblog mode rebuilds the same keyword with the news builder.
TEST(Navigator, NewsSwitchKeepsTheKeywordView) {
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Keyword;
  rig.view.subject = "茅台";
  rig.view.weiboMode = true;
  EXPECT_EQ(rig.navigator.SwitchToNews().scope, ScopeNews);
  EXPECT_EQ(rig.builders.calls, Calls{"Keyword:茅台"});
}

// Both layout commands rebuild the current category from page 1. Grouping also hides the paging
// panel, and the label afterwards reads 第1页.
TEST(Navigator, CategoryLayoutSwitches) {
  NavigatorRig rig;
  rig.view.viewKind = ViewState::Category;
  rig.view.subject = "宏观";
  rig.view.pageNo = 4;
  rig.host.panelVisible = true;
  rig.navigator.GroupCategoryByKeyword();
  EXPECT_TRUE(rig.view.groupByKeyword);
  EXPECT_FALSE(rig.host.panelVisible);
  EXPECT_EQ(rig.view.pageNo, 1);

  rig.view.pageNo = 4;
  rig.navigator.MixCategoryLayout();
  EXPECT_FALSE(rig.view.groupByKeyword);
  EXPECT_EQ(rig.view.pageNo, 1);
  EXPECT_EQ(rig.host.pageLabel, "第1页");
  EXPECT_EQ(rig.builders.calls, (Calls{"Category:宏观", "Category:宏观"}));
}

// Switching style sets or clears forumStyle, returns to page 1 and rebuilds the portal.
TEST(Navigator, ForumStyleSwitches) {
  NavigatorRig rig;
  rig.view.pageNo = 2;
  rig.navigator.SwitchToForumStyle();
  EXPECT_TRUE(rig.view.forumStyle);
  EXPECT_EQ(rig.view.pageNo, 1);
  rig.navigator.SwitchToPortalStyle();
  EXPECT_FALSE(rig.view.forumStyle);
  EXPECT_EQ(rig.builders.calls, (Calls{"Portal", "Portal"}));
}

// Each toolbar page returns the scope, a tab index and a flag for the window. Microblog topics
// enter microblog mode and clear the filter. Subscriptions leave microblog mode for the
// AllSubscriptions view on page 1. My news builds the news portal.
TEST(Navigator, ToolbarPagesSetScopeAndTab) {
  NavigatorRig rig;
  rig.view.filterClause = SearchFilter{"", {}, true};
  EXPECT_EQ(rig.navigator.ShowWeiboTopics(), (WindowChanges{ScopeWeibo, 0, true}));
  EXPECT_TRUE(rig.view.weiboMode);
  EXPECT_TRUE(rig.view.filterClause.empty());

  rig.view.pageNo = 5;
  EXPECT_EQ(rig.navigator.ShowSubscriptions(), (WindowChanges{ScopeSubscriptions, 1, false}));
  EXPECT_FALSE(rig.view.weiboMode);
  EXPECT_EQ(rig.view.viewKind, ViewState::AllSubscriptions);
  EXPECT_EQ(rig.view.pageNo, 1);

  EXPECT_EQ(rig.navigator.ShowMyNews(), (WindowChanges{ScopeNews, 0, true}));
  EXPECT_EQ(rig.builders.calls, (Calls{"WeiboPortal", "Subscriptions", "Portal"}));
}

// Tree nodes clear the filter and start at page 1. A category node opens the category and a
// keyword node opens the keyword, using the microblog keyword builder when weiboMode is set.
TEST(Navigator, KeywordTreeOpensCategoriesAndKeywordsOfTheCurrentMode) {
  NavigatorRig rig;
  rig.view.filterClause = SearchFilter{"", {}, true};
  rig.view.pageNo = 3;
  rig.navigator.OpenKeywordTreeNode(true, "宏观经济");
  EXPECT_TRUE(rig.view.filterClause.empty());
  EXPECT_EQ(rig.view.pageNo, 1);
  rig.navigator.OpenKeywordTreeNode(false, "茅台");
  EXPECT_EQ(rig.host.pageLabel, "第1页");
  rig.view.weiboMode = true;
  rig.navigator.OpenKeywordTreeNode(false, "茅台");
  EXPECT_EQ(rig.builders.calls, (Calls{"Category:宏观经济", "Keyword:茅台", "WeiboKeyword:茅台"}));
}

// Subscription nodes leave microblog mode. A category node selects SubscriptionCategory and a page
// node selects SubscribedPage, with the node text, quote included, as the subject.
TEST(Navigator, SubscriptionTreeOpensCategoriesAndPages) {
  NavigatorRig rig;
  rig.view.weiboMode = true;
  rig.navigator.OpenSubscriptionTreeNode(true, "财经博客");
  EXPECT_EQ(rig.view.viewKind, ViewState::SubscriptionCategory);
  EXPECT_EQ(rig.view.subject, "财经博客");
  EXPECT_FALSE(rig.view.weiboMode);
  rig.navigator.OpenSubscriptionTreeNode(false, "O'Neil 的博客");
  EXPECT_EQ(rig.view.viewKind, ViewState::SubscribedPage);
  EXPECT_EQ(rig.view.subject, "O'Neil 的博客");
  EXPECT_EQ(rig.builders.calls, (Calls{"Subscriptions", "Subscriptions"}));
}

// While the host reports busy, both tree commands are ignored, and the filter and view stay
// untouched.
TEST(Navigator, TreeDoubleClicksWaitForTheHourglass) {
  NavigatorRig rig;
  rig.host.busy = true;
  rig.view.filterClause = SearchFilter{"", {}, true};
  rig.navigator.OpenKeywordTreeNode(true, "宏观");
  rig.navigator.OpenSubscriptionTreeNode(true, "财经");
  EXPECT_TRUE(rig.builders.calls.empty());
  EXPECT_FALSE(rig.view.filterClause.empty());
}

struct HourglassCase {
  const char* name;
  bool forumStyle;
  bool weiboMode;
  int viewKind;
  bool hourglass;
};

class BuildHourglassTest : public ::testing::TestWithParam<HourglassCase> {};

// The forum layout and the subscription pages show the hourglass while they
// are built, so tree double-clicks wait for them.
TEST_P(BuildHourglassTest, ForumAndSubscriptionBuildsShowIt) {
  // duringBuild samples the host's busy flag inside the build; after the refresh the flag must be
  // off again, whichever layout ran.
  const HourglassCase& c = GetParam();
  NavigatorRig rig;
  rig.view.forumStyle = c.forumStyle;
  rig.view.weiboMode = c.weiboMode;
  rig.view.viewKind = c.viewKind;
  rig.view.subject = "宏观";
  std::vector<bool> busyWhileBuilding;
  rig.builders.duringBuild = [&] { busyWhileBuilding.push_back(rig.host.busy); };

  rig.navigator.RefreshCurrentView();

  EXPECT_EQ(busyWhileBuilding, std::vector<bool>{c.hourglass});
  EXPECT_FALSE(rig.host.busy);
}

// Forum layouts and subscription views build under the hourglass. The microblog category does not,
// even with forumStyle set, and neither does the plain portal.
INSTANTIATE_TEST_SUITE_P(Layouts, BuildHourglassTest,
                         ::testing::Values(HourglassCase{"PortalLayout", false, false, 0, false},
                                           HourglassCase{"ForumPortal", true, false, 0, true},
                                           HourglassCase{"ForumCategory", true, false, 1, true},
                                           HourglassCase{"ForumKeyword", true, false, 2, true},
                                           HourglassCase{"MicroblogHasNoForum", true, true, 1, false},
                                           HourglassCase{"Subscriptions", false, false, 10, true},
                                           HourglassCase{"SubscribedPage", false, false, 12, true}),
                         CaseName);

// The portal build sets no hourglass, yet tree commands issued from inside it start no nested
// build, so the navigator itself tracks that a build is running. The exchange makes the callback
// act only on its first run.
TEST(Navigator, DoubleClickDuringABuildStartsNoBuildInsideIt) {
  NavigatorRig rig;
  bool clicked = false;
  rig.builders.duringBuild = [&] {
    if (std::exchange(clicked, true)) return; // one round of double-clicks
    rig.navigator.OpenKeywordTreeNode(true, "宏观");
    rig.navigator.OpenKeywordTreeNode(false, "降准");
    rig.navigator.OpenSubscriptionTreeNode(false, "研报");
  };
  rig.navigator.ShowMyNews();
  EXPECT_EQ(rig.builders.calls, Calls{"Portal"});
  EXPECT_EQ(rig.view.viewKind, ViewState::Portal);

  // Once the build is over the tree opens pages again.
  rig.builders.duringBuild = nullptr;
  rig.navigator.OpenKeywordTreeNode(true, "宏观");
  EXPECT_EQ(rig.builders.calls, (Calls{"Portal", "Category:宏观"}));
}

// ---- Search panel ----

SearchRequest Request(int scope, int items = AllItems) {
  // Dates and the item choice are fixed; the title words and source carry spaces that the outcome
  // must return trimmed.
  SearchRequest request;
  request.firstDay = {2024, 6, 1};
  request.lastDay = {2024, 6, 15};
  request.items = items;
  request.titleWords = "  茅台  ";
  request.source = " 新浪 ";
  request.scope = scope;
  return request;
}

// A search lands on the home view of its scope, whatever view it started from: the news or
// microblog portal, or the all-subscriptions view. It lands on page 1 with the filter stored, and
// the busy flag goes on and then off.
TEST(NavigatorSearch, BuildsTheHomeOfTheScopeWithTheFilter) {
  struct Case {
    int scope;
    std::string built;
    int viewKind;
    bool weiboMode;
  };
  for (const Case& c : {Case{ScopeNews, "Portal", 0, false}, Case{ScopeWeibo, "WeiboPortal", 0, true},
                        Case{ScopeSubscriptions, "Subscriptions", 10, false}}) {
    NavigatorRig rig;
    rig.view.viewKind = ViewState::Keyword;
    rig.view.pageNo = 4;
    const SearchOutcome outcome = rig.navigator.RunSearch(Request(c.scope));
    EXPECT_TRUE(outcome.built);
    EXPECT_EQ(outcome.titleWordsText, "茅台");
    EXPECT_EQ(outcome.sourceText, "新浪");
    EXPECT_EQ(rig.builders.calls, Calls{c.built});
    EXPECT_EQ(rig.view.viewKind, c.viewKind);
    EXPECT_EQ(rig.view.weiboMode, c.weiboMode);
    EXPECT_EQ(rig.view.pageNo, 1);
    EXPECT_FALSE(rig.view.filterClause.empty());
    EXPECT_EQ(rig.host.pageLabel, "第1页");
    EXPECT_EQ(rig.host.busyChanges, (std::vector<bool>{true, false}));
  }
}

// The filter's column follows the view's weiboMode before the search, not request.weiboMode. The
// first search from the news pages filters on title; only the second, made after the view entered
// microblog mode, filters on nrzy.
TEST(NavigatorSearch, MicroblogScopeFromTheNewsPagesUsesTheNewsWordForm) {
  NavigatorRig rig;
  SearchRequest request = Request(ScopeWeibo);
  request.weiboMode = true; // the window's value is not trusted over the view's
  rig.navigator.RunSearch(request);
  EXPECT_EQ(rig.view.filterClause.conditions.find("nrzy"), std::string::npos);
  EXPECT_NE(rig.view.filterClause.conditions.find("title"), std::string::npos);
  EXPECT_EQ(rig.builders.calls, Calls{"WeiboPortal"});

  rig.navigator.RunSearch(request);
  EXPECT_NE(rig.view.filterClause.conditions.find("nrzy"), std::string::npos)
      << "the second search starts from the microblog pages";
}

// Asking for unread items only sets unreadOnly on the filter and hides the paging panel.
TEST(NavigatorSearch, UnreadOnlyHidesThePagingPanel) {
  NavigatorRig rig;
  rig.host.panelVisible = true;
  rig.navigator.RunSearch(Request(ScopeNews, UnreadItems));
  EXPECT_TRUE(rig.view.filterClause.unreadOnly);
  EXPECT_FALSE(rig.host.panelVisible);
}

// A throwing build makes outcome.built false, but the busy flag is still cleared, the label still
// written and the new filter kept in the view.
TEST(NavigatorSearch, FailedBuildRestoresTheCursorAndKeepsTheFilter) {
  NavigatorRig rig;
  rig.builders.fail = true;
  const SearchOutcome outcome = rig.navigator.RunSearch(Request(ScopeNews));
  EXPECT_FALSE(outcome.built);
  EXPECT_FALSE(rig.host.busy);
  EXPECT_EQ(rig.host.pageLabel, "第1页");
  EXPECT_FALSE(rig.view.filterClause.empty());
}

struct CancelCase {
  const char* name;
  int viewKind;
  bool weiboMode;
  Calls built;
};

class CancelSearchTest : public ::testing::TestWithParam<CancelCase> {};

// Cancelling clears the filter but keeps page 3, rebuilds the current view and toggles busy. On
// the outside page the busy flag still goes on and off, though no builder runs.
TEST_P(CancelSearchTest, ClearsTheFilterAndRebuildsOnTheSamePage) {
  const CancelCase& c = GetParam();
  NavigatorRig rig;
  rig.view.viewKind = c.viewKind;
  rig.view.weiboMode = c.weiboMode;
  rig.view.subject = "茅台";
  rig.view.pageNo = 3;
  rig.view.filterClause = SearchFilter{" and zt=?", {"0"}, true};
  rig.navigator.CancelSearch();
  EXPECT_TRUE(rig.view.filterClause.empty());
  EXPECT_EQ(rig.view.pageNo, 3);
  EXPECT_EQ(rig.builders.calls, c.built);
  EXPECT_EQ(rig.host.busyChanges, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CancelSearchTest,
                         ::testing::Values(CancelCase{"Portal", 0, false, {"Portal"}},
                                           CancelCase{"WeiboPortal", 0, true, {"WeiboPortal"}},
                                           CancelCase{"Category", 1, false, {"Category:茅台"}},
                                           CancelCase{"WeiboKeyword", 2, true, {"WeiboKeyword:茅台"}},
                                           CancelCase{"Subscriptions", 11, false, {"Subscriptions"}},
                                           CancelCase{"OutsidePage", 4, false, {}}),
                         CaseName);

} // namespace
} // namespace lanshan::pages

namespace lanshan::pages {
namespace {

struct UnreadPageCase {
  const char* name;
  Navigator::UnreadPage page;
  const char* call;
  int viewKind;
  bool weiboMode;
};

class UnreadItemsTest : public ::testing::TestWithParam<UnreadPageCase> {};

// The rig starts on page 4 with 网页, a source filter, the panel shown and the opposite weiboMode,
// so every value checked must have been set by OpenUnreadItems. Those values are an unread-only
// filter with no conditions or parameters, page 1, 新闻网页, the label, and the page's kind, subject
// and mode.
TEST_P(UnreadItemsTest, OpensTheNewItemsOnlyFromPageOneWithoutThePagingPanel) {
  const UnreadPageCase& c = GetParam();
  testing::NavigatorRig rig;
  rig.view.pageNo = 4;
  rig.view.forumKind = "网页";
  rig.view.weiboMode = !c.weiboMode;
  rig.view.filterClause = SearchFilter{" and instr(source, ?)<>0", {"新浪"}, false};
  rig.host.panelVisible = true;
  rig.navigator.OpenUnreadItems(c.page, "O'Neil");
  EXPECT_EQ(rig.builders.calls, (std::vector<std::string>{c.call}));
  EXPECT_TRUE(rig.view.filterClause.unreadOnly);
  EXPECT_TRUE(rig.view.filterClause.conditions.empty());
  EXPECT_TRUE(rig.view.filterClause.parameters.empty());
  EXPECT_FALSE(rig.host.panelVisible);
  EXPECT_EQ(rig.view.pageNo, 1);
  EXPECT_EQ(rig.view.forumKind, "新闻网页");
  EXPECT_EQ(rig.host.pageLabel, "第1页");
  EXPECT_EQ(rig.view.viewKind, c.viewKind);
  EXPECT_EQ(rig.view.subject, "O'Neil");
  EXPECT_EQ(rig.view.weiboMode, c.weiboMode);
}

// Keyword news and microblog keyword pages both use the Keyword kind and differ only in weiboMode;
// the subscription category page goes through the subscriptions builder.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnreadItemsTest,
    ::testing::Values(UnreadPageCase{"KeywordNews", Navigator::UnreadPage::KeywordNews, "Keyword:O'Neil",
                                     ViewState::Keyword, false},
                      UnreadPageCase{"SubscriptionCategory", Navigator::UnreadPage::SubscriptionCategory,
                                     "Subscriptions", ViewState::SubscriptionCategory, false},
                      UnreadPageCase{"WeiboKeyword", Navigator::UnreadPage::WeiboKeyword,
                                     "WeiboKeyword:O'Neil", ViewState::Keyword, true}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::pages
