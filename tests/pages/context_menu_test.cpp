/*
 * Table tests for MenuRules, which derives a ContextMenuState from the view state, the settings,
 * whether the navigate panel is visible, the current address and the hovered link. Each case
 * starts from default MenuInputs with reminders set to 打开, applies its setup and checks only the
 * items it lists, by name. An item's state pairs an optional visible flag with an optional enabled
 * flag; nullopt means MenuRules leaves that flag as the menu already had it. A separate test pins
 * the full list and order of item names.
 */
#include "core/pages/context_menu.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::pages {
namespace {

using test_support::CaseName;

// Prints nullopt as "kept", matching the meaning of kKept in the expectations.
std::string Shown(const std::optional<bool>& value) {
  return value ? (*value ? "true" : "false") : "kept";
}

} // namespace

// Defined in lanshan::pages itself, the namespace of MenuItemState, rather than in the unnamed
// namespace, so argument-dependent lookup finds it when gtest prints a mismatch.
void PrintTo(const MenuItemState& state, std::ostream* out) {
  *out << "{visible " << Shown(state.visible) << ", enabled " << Shown(state.enabled) << "}";
}

namespace {

// Inputs handed to MenuRules; an empty hoverLink stands for no link under the pointer.
struct MenuInputs {
  ViewState view;
  settings::Settings settings;
  bool navigateVisible = false;
  // The default address is news.htm with a query; the snapshot case swaps in history3.htm to
  // change the outcome.
  std::string address = "file:///home/u/lanshan/image/news.htm?2024-06-15 12:00:00";
  std::string hoverLink;
};

// One named case: a setup applied to the defaults and the expected states of the named items only.
struct MenuCase {
  const char* name;
  std::function<void(MenuInputs&)> setup;
  std::vector<std::pair<std::string, MenuItemState>> expected;
};

// Prints the case name so failing parameters are readable.
void PrintTo(const MenuCase& c, std::ostream* out) {
  *out << c.name;
}

// Expected value for a flag the rules must leave untouched.
constexpr std::optional<bool> kKept = std::nullopt;

class MenuRulesTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuRulesTest, SetsTheItems) {
  const MenuCase& c = GetParam();
  MenuInputs in;
  // Baseline with reminders on, so N75 and N76 have fixed states unless a case changes newinfo.
  in.settings.newinfo = "打开";
  c.setup(in);
  const ContextMenuState menu = MenuRules(in.view, in.settings, in.navigateVisible, in.address, in.hoverLink);
  const auto items = menu.Items();
  for (const auto& [name, state] : c.expected) {
    // Lookup by name makes the check independent of item order; the ASSERT ends this case if a
    // listed name is absent.
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    ASSERT_NE(found, items.end()) << name;
    EXPECT_EQ(found->second, state) << name;
  }
}

// Unread-only filter: empty clause and no parameters, with the third field set; shared by the
// cases that check paging.
const SearchFilter kUnreadOnly{"", {}, true};

INSTANTIATE_TEST_SUITE_P(
    Rules, MenuRulesTest,
    ::testing::Values(
        MenuCase{"NoLinkHidesOpeners",
                 [](MenuInputs&) {},
                 {{"N102", {false, true}},
                  {"N103", {false, true}},
                  {"N115", {false, true}}}},
        MenuCase{"WebLinkShowsOpeners",
                 [](MenuInputs& in) {
                   // An http link with an explorer path set shows all three items.
                   in.hoverLink = "http://a.example/x";
                   in.settings.explorer = "/usr/bin/firefox";
                 },
                 {{"N102", {true, true}},
                  {"N103", {true, true}},
                  {"N115", {true, true}}}},
        MenuCase{"SecureLinkShowsOpeners",
                 [](MenuInputs& in) { in.hoverLink = "https://a.example/x"; },
                 {{"N102", {true, true}},
                  {"N103", {true, true}},
                  {"N115", {false, true}}}},
        MenuCase{"PseudoAddressIsNoLink",
                 [](MenuInputs& in) { in.hoverLink = "CLASS:宏观"; },
                 {{"N102", {false, true}}}},
        MenuCase{"GroupedCategoryOffersMixed",
                 [](MenuInputs& in) {
                   // The grouped category layout enables N91 and disables N92, N85 and N86; the
                   // mixed case below flips N91, N92 and N85.
                   in.view.viewKind = 1;
                   in.view.groupByKeyword = true;
                 },
                 {{"N91", {true, true}},
                  {"N92", {true, false}},
                  {"N85", {true, false}},
                  {"N86", {true, false}}}},
        MenuCase{"MixedCategoryIsPaged",
                 [](MenuInputs& in) { in.view.viewKind = 1; },
                 {{"N91", {true, false}},
                  {"N92", {true, true}},
                  {"N85", {true, true}},
                  {"N86", {true, false}}}},
        MenuCase{"KeywordPageWithPanelShownOffersHide",
                 [](MenuInputs& in) {
                   // With the panel shown, N91 is hidden and N86 is enabled, while N85 is
                   // disabled.
                   in.view.viewKind = 2;
                   in.navigateVisible = true;
                 },
                 {{"N91", {false, false}},
                  {"N85", {true, false}},
                  {"N86", {true, true}}}},
        MenuCase{"UnreadOnlyDisablesPaging",
                 [](MenuInputs& in) {
                   in.view.viewKind = 2;
                   in.view.filterClause = kUnreadOnly;
                 },
                 {{"N85", {true, false}}, {"N86", {true, false}}}},
        MenuCase{"UnreadOnlyWithPanelShown",
                 [](MenuInputs& in) {
                   // The unread-only filter disables N85 and N86 here too, with the panel shown.
                   in.view.viewKind = 12;
                   in.navigateVisible = true;
                   in.view.filterClause = kUnreadOnly;
                 },
                 {{"N85", {true, false}}, {"N86", {true, false}}}},
        MenuCase{"PortalIsNotPaged",
                 [](MenuInputs& in) { in.view.viewKind = 0; },
                 {{"N85", {true, false}}, {"N86", {true, false}}}},
        MenuCase{"ForumPortalIsPaged",
                 [](MenuInputs& in) { in.view.forumStyle = true; },
                 {{"N85", {true, true}},
                  {"N100", {true, false}},
                  {"N101", {true, true}}}},
        MenuCase{"SubscriptionsArePaged",
                 [](MenuInputs& in) { in.view.viewKind = 10; },
                 {{"N85", {true, true}},
                  {"N70", {false, kKept}},
                  {"N71", {false, kKept}},
                  {"N100", {false, true}},
                  {"N101", {false, false}}}},
        MenuCase{"NoShowingThePanelOverAnOlderPage",
                 [](MenuInputs& in) {
                   // Cursor 0 of two entries is not the newest entry, and N85 stays disabled
                   // there.
                   in.view.viewKind = 2;
                   in.view.historyCursor = 0;
                   in.view.historyList = {"a", "b"};
                 },
                 {{"N85", {true, false}}}},
        MenuCase{"NoShowingThePanelOverASnapshot",
                 [](MenuInputs& in) {
                   in.view.viewKind = 2;
                   // A history3.htm address disables N85 just as an older history entry does.
                   in.address = "file:///home/u/lanshan/image/history3.htm?2024-06-15 12:00:00";
                 },
                 {{"N85", {true, false}}}},
        MenuCase{"BackNeedsTwoEntriesAtTheNewest",
                 [](MenuInputs& in) { in.view.historyList = {"a", "b"}; },
                 {{"N87", {true, true}}, {"N88", {true, false}}}},
        MenuCase{"OneEntryGoesNowhere",
                 [](MenuInputs& in) { in.view.historyList = {"a"}; },
                 {{"N87", {true, false}}, {"N88", {true, false}}}},
        MenuCase{"InTheMiddleGoesBothWays",
                 [](MenuInputs& in) {
                   // With the default cursor and two entries, N87 is enabled and N88 is not; a
                   // single entry disables both. Cursor 1 of three enables both, and cursor 0
                   // enables only N88.
                   in.view.historyList = {"a", "b", "c"};
                   in.view.historyCursor = 1;
                 },
                 {{"N87", {true, true}}, {"N88", {true, true}}}},
        MenuCase{"AtTheOldest",
                 [](MenuInputs& in) {
                   in.view.historyList = {"a", "b", "c"};
                   in.view.historyCursor = 0;
                 },
                 {{"N87", {true, false}}, {"N88", {true, true}}}},
        MenuCase{"NewsModeOffersMicroblogs",
                 [](MenuInputs& in) { in.view.viewKind = 2; },
                 {{"N70", {true, true}},
                  {"N71", {true, false}},
                  {"N100", {true, true}},
                  {"N101", {true, false}}}},
        MenuCase{"MicroblogModeOffersNewsAndNoLayouts",
                 [](MenuInputs& in) { in.view.weiboMode = true; },
                 {{"N70", {true, false}},
                  {"N71", {true, true}},
                  {"N100", {false, true}}}},
        MenuCase{"OutsidePageKeepsTheModeSwitches",
                 [](MenuInputs& in) { in.view.viewKind = 4; },
                 {{"N70", {kKept, kKept}}, {"N71", {kKept, kKept}}}},
        MenuCase{"RemindersOn",
                 [](MenuInputs& in) { in.settings.newinfo = "打开"; },
                 {{"N75", {kKept, true}}, {"N76", {kKept, false}}}},
        MenuCase{"RemindersOff",
                 [](MenuInputs& in) { in.settings.newinfo = "关闭"; },
                 {{"N75", {kKept, false}}, {"N76", {kKept, true}}}},
        MenuCase{"RemindersUnset",
                 [](MenuInputs& in) { in.settings.newinfo = ""; },
                 {{"N75", {kKept, kKept}}, {"N76", {kKept, kKept}}}},
        MenuCase{"PopupReminderOffersSound",
                 [](MenuInputs& in) { in.settings.newstyle = "自动弹窗"; },
                 {{"N77", {kKept, false}}, {"N78", {kKept, true}}}},
        MenuCase{"SoundReminderOffersPopup",
                 [](MenuInputs& in) { in.settings.newstyle = "声音提醒"; },
                 {{"N77", {kKept, true}}, {"N78", {kKept, false}}}}),
    CaseName);

// Default inputs, compared as the complete ordered name list, so adding, dropping or reordering an
// item fails here.
TEST(MenuRules, ListsEveryItemByName) {
  const auto items = MenuRules(ViewState{}, settings::Settings{}, false, "", "").Items();
  std::vector<std::string> names;
  for (const auto& [name, state] : items)
    names.emplace_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"N102", "N103", "N115", "N91", "N92", "N85", "N86", "N87", "N88",
                                             "N70", "N71", "N100", "N101", "N75", "N76", "N77", "N78"}));
}

} // namespace
} // namespace lanshan::pages
