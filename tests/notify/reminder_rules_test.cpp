#include "core/notify/reminder_rules.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace lanshan::notify {
namespace {

using test_support::CaseName;

struct ClockCase {
  const char* name;
  text::LocalDateTime time;
  const char* expected;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, NumbersWithoutLeadingZerosAndTheWeekdaySundayFirst) {
  EXPECT_EQ(ClockText(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ClockTextTest,
    ::testing::Values(
        ClockCase{"Sunday", {2026, 12, 13, 9, 5, 3}, "  2026年12月13日  星期天   9时5分3秒"},
        ClockCase{"Monday", {2026, 12, 14, 0, 0, 0}, "  2026年12月14日  星期一   0时0分0秒"},
        ClockCase{"Saturday", {2027, 1, 2, 23, 59, 59}, "  2027年1月2日  星期六   23时59分59秒"},
        ClockCase{"LeapDay", {2024, 2, 29, 12, 30, 7}, "  2024年2月29日  星期四   12时30分7秒"}),
    CaseName);

TEST(UnreadText, RedExactlyWhenThereIsSomethingNew) {
  EXPECT_EQ(UnreadText(0), "您有0条新消息");
  EXPECT_EQ(UnreadText(1234), "您有1234条新消息");
  EXPECT_FALSE(UnreadTextIsRed(0));
  EXPECT_TRUE(UnreadTextIsRed(1));
}

TEST(CountSecond, EveryEighthSecondOfTheMinute) {
  std::vector<int> seconds;
  for (int s = 0; s < 60; ++s)
    if (IsCountSecond(s)) seconds.push_back(s);
  EXPECT_EQ(seconds, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
}

struct ReminderCase {
  const char* name;
  int second;
  std::int64_t unread;
  const char* newinfo;
  const char* newstyle;
  ReminderAction expected;
};

class ReminderDecisionTest : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReminderDecisionTest, PopupOrSoundAtFifteenAndFortyFive) {
  const ReminderCase& c = GetParam();
  EXPECT_EQ(ReminderAt(c.second, c.unread, c.newinfo, c.newstyle), c.expected);
}

constexpr auto kNone = ReminderAction::None;
constexpr auto kPopup = ReminderAction::Popup;
constexpr auto kSound = ReminderAction::Sound;

INSTANTIATE_TEST_SUITE_P(Table, ReminderDecisionTest,
                         ::testing::Values(ReminderCase{"PopupOn", 15, 3, "打开", "自动弹窗", kPopup},
                                           ReminderCase{"PopupOnAt45", 45, 3, "打开", "自动弹窗", kPopup},
                                           ReminderCase{"SoundOn", 15, 3, "打开", "播放声音", kSound},
                                           ReminderCase{"SoundOnAt45", 45, 1, "打开", "播放声音", kSound},
                                           ReminderCase{"OtherSeconds", 16, 3, "打开", "自动弹窗", kNone},
                                           ReminderCase{"MinuteStart", 0, 3, "打开", "播放声音", kNone},
                                           ReminderCase{"NothingUnread", 15, 0, "打开", "自动弹窗", kNone},
                                           ReminderCase{"NegativeCount", 45, -1, "打开", "播放声音", kNone},
                                           ReminderCase{"PopupOff", 15, 3, "关闭", "自动弹窗", kNone},
                                           ReminderCase{"SoundOff", 15, 3, "关闭", "播放声音", kNone},
                                           ReminderCase{"PopupNeverSaved", 15, 3, "", "自动弹窗", kPopup},
                                           ReminderCase{"SoundNeverSaved", 15, 3, "", "播放声音", kNone},
                                           ReminderCase{"UnknownStyleSounds", 45, 3, "打开", "震动", kSound},
                                           ReminderCase{"UnknownStyleUnknownInfo", 45, 3, "开", "震动",
                                                        kNone}),
                         CaseName);

TEST(Entrance, FourWaysInAndThePlainShowForTheRest) {
  std::map<Entrance, int> counts;
  for (int r = 0; r < kEntranceRange; ++r)
    ++counts[EntranceFor(r)];
  EXPECT_EQ(counts[Entrance::SlideFromRight], 31);
  EXPECT_EQ(counts[Entrance::RollDown], 30);
  EXPECT_EQ(counts[Entrance::RollUp], 30);
  EXPECT_EQ(counts[Entrance::FadeIn], 1);
  EXPECT_EQ(counts[Entrance::Plain], 28);
  EXPECT_EQ(EntranceFor(30), Entrance::SlideFromRight);
  EXPECT_EQ(EntranceFor(31), Entrance::RollDown);
  EXPECT_EQ(EntranceFor(90), Entrance::RollUp);
  EXPECT_EQ(EntranceFor(91), Entrance::FadeIn);
  EXPECT_EQ(EntranceFor(92), Entrance::Plain);
}

TEST(ReminderPlace, AboveTheStatusBarOrAtTheScreenCornerFromTheTray) {
  const Rect main{100, 50, 1000, 700};
  const Rect screen{0, 0, 1280, 770};
  EXPECT_EQ(ReminderWindowPlace(main, 33, true, screen, 398, 258),
            (Point{100 + 1000 - 398 - 20, 50 + 700 - 258 - 33}));
  // Hidden in the tray: the remembered place could be anywhere, even off the screen.
  const Rect gone{-32000, -32000, 160, 28};
  EXPECT_EQ(ReminderWindowPlace(gone, 33, false, screen, 398, 258), (Point{1280 - 398 - 20, 770 - 258}));
  const Rect secondScreen{1280, 24, 1920, 1056};
  EXPECT_EQ(ReminderWindowPlace(gone, 33, false, secondScreen, 398, 258),
            (Point{1280 + 1920 - 398 - 20, 24 + 1056 - 258}));
}

} // namespace
} // namespace lanshan::notify
