#include "core/settings/reminder_switches.h"
#include "core/settings/startup_rules.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::settings {
namespace {

using test_support::CaseName;

struct SwitchStateCase {
  const char* name;
  const char* newinfo;
  const char* newstyle;
  ReminderSwitchStates expected;
};

class ReminderSwitchStateTest : public ::testing::TestWithParam<SwitchStateCase> {};

TEST_P(ReminderSwitchStateTest, EnabledBeforeTheMenuOpens) {
  Settings s;
  s.newinfo = GetParam().newinfo;
  s.newstyle = GetParam().newstyle;
  EXPECT_EQ(ReminderSwitches(s), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReminderSwitchStateTest,
    ::testing::Values(SwitchStateCase{"OnPopup", "打开", "自动弹窗", {true, false, false, true}},
                      SwitchStateCase{"OffSound", "关闭", "播放声音", {false, true, true, false}},
                      // Neither value: both stay as they were.
                      SwitchStateCase{
                          "NeverSaved", "", "自动弹窗", {std::nullopt, std::nullopt, false, true}},
                      SwitchStateCase{"UnknownStyle", "打开", "震动", {true, false, true, false}}),
    CaseName);

struct SwitchCase {
  const char* name;
  ReminderSwitch change;
  const char* newinfoBefore;
  const char* newstyleBefore;
  const char* newinfo;
  const char* newstyle;
  ReminderIcon icon;
};

class ReminderSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ReminderSwitchTest, ChangesTheRunningSettingsAndTheIcon) {
  const SwitchCase& c = GetParam();
  Settings s;
  s.newinfo = c.newinfoBefore;
  s.newstyle = c.newstyleBefore;
  ApplyReminderSwitch(s, c.change);
  EXPECT_EQ(s.newinfo, c.newinfo);
  EXPECT_EQ(s.newstyle, c.newstyle);
  EXPECT_EQ(ReminderIconFor(s.newstyle, s.newinfo), c.icon);
}

INSTANTIATE_TEST_SUITE_P(Table, ReminderSwitchTest,
                         ::testing::Values(SwitchCase{"TurnOff", ReminderSwitch::TurnOff, "打开", "自动弹窗",
                                                      "关闭", "自动弹窗", ReminderIcon::Muted},
                                           SwitchCase{"TurnOnPopup", ReminderSwitch::TurnOn, "关闭",
                                                      "自动弹窗", "打开", "自动弹窗", ReminderIcon::Window},
                                           SwitchCase{"TurnOnSound", ReminderSwitch::TurnOn, "关闭",
                                                      "播放声音", "打开", "播放声音", ReminderIcon::Voice},
                                           SwitchCase{"TurnOnUnknownStyle", ReminderSwitch::TurnOn, "",
                                                      "震动", "打开", "震动", ReminderIcon::Unchanged},
                                           SwitchCase{"ToPopup", ReminderSwitch::ToPopup, "关闭", "播放声音",
                                                      "打开", "自动弹窗", ReminderIcon::Window},
                                           SwitchCase{"ToSound", ReminderSwitch::ToSound, "", "自动弹窗",
                                                      "打开", "播放声音", ReminderIcon::Voice}),
                         CaseName);

} // namespace
} // namespace lanshan::settings
