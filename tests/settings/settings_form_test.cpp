/*
 * Tests the mapping between stored `Settings` and the `SyssetForm` the settings dialog shows. It
 * covers the fixed item lists and their order, text-to-flag and text-to-number conversions,
 * `ItemIndex`/`ItemText` lookups and clamping into spin ranges. It also tests the round trip
 * `FormFromSettings` then `ApplyForm`. `Stored()` gives a fully filled baseline whose every text
 * matches an item. A round trip of it changes only `st1`, which becomes 1, while unknown stored
 * texts come back as empty text.
 */
#include "core/settings/settings_form.h"

#include "settings_printers.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::settings {
namespace {

// Only the exact forum text gives true; any other text, empty included, reads as the portal style.
TEST(ListMappings, PageStyle) {
  EXPECT_EQ(PageStyleText(false), "门户网站风格");
  EXPECT_EQ(PageStyleText(true), "论坛风格");
  EXPECT_FALSE(ForumStyleFromText("门户网站风格"));
  EXPECT_TRUE(ForumStyleFromText("论坛风格"));
  EXPECT_FALSE(ForumStyleFromText(""));
  EXPECT_EQ(PageStyleItems(), (ItemList{"门户网站风格", "论坛风格"}));
}

TEST(ListMappings, CategoryDisplay) {
  EXPECT_EQ(CategoryDisplayText(true), "按关键字分组");
  EXPECT_EQ(CategoryDisplayText(false), "按栏目混排");
  EXPECT_TRUE(ByKeywordFromText("按关键字分组"));
  EXPECT_FALSE(ByKeywordFromText("按栏目混排"));
  EXPECT_FALSE(ByKeywordFromText(""));
}

struct CrawlCase {
  const char* name;
  int stored;
  const char* shown;
  // `CrawlModeFromText` takes the shown text and the previously stored number. Empty text returns
  // that stored number unchanged.
  int saved; // saved back from the shown text
};

class CrawlModeTest : public ::testing::TestWithParam<CrawlCase> {};

TEST_P(CrawlModeTest, TextAndStoredNumber) {
  const auto& c = GetParam();
  EXPECT_EQ(CrawlModeText(c.stored), c.shown);
  EXPECT_EQ(CrawlModeFromText(c.shown, c.stored), c.saved);
}

// 2 and 1 map to their texts and back. 7 has no text, so it shows "" and saving "" keeps 7.
INSTANTIATE_TEST_SUITE_P(Table, CrawlModeTest,
                         ::testing::Values(CrawlCase{"deep", 2, "深度采集", 2},
                                           CrawlCase{"quick", 1, "快速采集", 1},
                                           // An unknown number selects nothing and stays as it was.
                                           CrawlCase{"unknown_kept", 7, "", 7}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ItemCase {
  const char* name;
  const ItemList* items;
  const char* text;
  int index;
  const char* shown;
};

class ItemIndexTest : public ::testing::TestWithParam<ItemCase> {};

// `ItemIndex` gives the position or -1, and `ItemText` of -1 gives "". An unknown text therefore
// shows as no selection.
TEST_P(ItemIndexTest, StoredTextSelectsItsItemOrNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(ItemIndex(*c.items, c.text), c.index);
  EXPECT_EQ(ItemText(*c.items, c.index), c.shown);
}

const ItemList kSites{"新浪财经", "Yahoo Finance", "同花顺"};

// Matching ignores ASCII case ("yahoo finance" finds index 1) but does not trim (" 同花顺" gives -1).
INSTANTIATE_TEST_SUITE_P(
    Table, ItemIndexTest,
    ::testing::Values(ItemCase{"first", &ReminderKindItems(), "自动弹窗", 0, "自动弹窗"},
                      ItemCase{"second", &ReminderKindItems(), "播放声音", 1, "播放声音"},
                      ItemCase{"unknown_text", &ReminderKindItems(), "震动", -1, ""},
                      ItemCase{"empty_text", &PageOpenItems(), "", -1, ""},
                      ItemCase{"third_of_three", &PageOpenItems(), "指定浏览器", 2, "指定浏览器"},
                      ItemCase{"ascii_case_ignored", &kSites, "yahoo finance", 1, "Yahoo Finance"},
                      ItemCase{"no_trimming", &kSites, " 同花顺", -1, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// An index past either end gives empty text instead of failing.
TEST(ItemText, OutOfRangeGivesEmptyText) {
  EXPECT_EQ(ItemText(MultiKeyItems(), 2), "");
  EXPECT_EQ(ItemText(MultiKeyItems(), -1), "");
}

// The order is checked because the dialog's selection index maps to these positions.
TEST(ListItems, InTheOrderTheDialogShowsThem) {
  EXPECT_EQ(MultiKeyItems(), (ItemList{"只采集一次", "每关键词各采集一次"}));
  EXPECT_EQ(MatchModeItems(), (ItemList{"模糊匹配", "精准匹配"}));
  EXPECT_EQ(MatchScopeItems(), (ItemList{"标题匹配", "全文匹配"}));
  EXPECT_EQ(SourceScopeItems(), (ItemList{"不限网站", "仅限自定义信息源网站"}));
  EXPECT_EQ(SubscriptionCrawlItems(), (ItemList{"极速采集", "快速采集"}));
  EXPECT_EQ(CrawlModeItems(), (ItemList{"深度采集", "快速采集"}));
  EXPECT_EQ(CategoryDisplayItems(), (ItemList{"按关键字分组", "按栏目混排"}));
  EXPECT_EQ(PageOpenItems(), (ItemList{"系统内部", "默认浏览器", "指定浏览器"}));
  EXPECT_EQ(ReminderItems(), (ItemList{"关闭", "打开"}));
  EXPECT_EQ(ReminderKindItems(), (ItemList{"自动弹窗", "播放声音"}));
  EXPECT_EQ(WebsiteOpenItems(), (ItemList{"系统内部", "默认浏览器"}));
}

struct ClampCase {
  const char* name;
  int value;
  SpinRange range;
  int shown;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

// Values below the range show at its minimum and values above at its maximum. From the cases: days
// 0 gives 1, days 400 gives 365, simnum 10 gives 50, port 0 gives 1, newsnum 500 gives 100, clsnum
// 1 gives 5.
TEST_P(ClampTest, OutsideValuesShowAtTheNearerEnd) {
  EXPECT_EQ(ClampToRange(GetParam().value, GetParam().range), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ClampTest,
                         ::testing::Values(ClampCase{"days_zero", 0, kDaysRange, 1},
                                           ClampCase{"days_inside", 15, kDaysRange, 15},
                                           ClampCase{"days_above", 400, kDaysRange, 365},
                                           ClampCase{"simnum_below", 10, kSimnumRange, 50},
                                           ClampCase{"port_zero", 0, kProxportRange, 1},
                                           ClampCase{"port_inside", 8080, kProxportRange, 8080},
                                           ClampCase{"newsnum_above", 500, kNewsnumRange, 100},
                                           ClampCase{"clsnum_below", 1, kClsnumRange, 5}),
                         [](const auto& test) { return std::string(test.param.name); });

// `st0` = 1 shows as quick crawl, `st1` = 3 with `st1NonZero` makes media allowed, and `pageDepth`
// 6 is not a dialog field.
Settings Stored() {
  Settings s;
  s.simnum = 80;
  s.multiKey = "每关键词各采集一次";
  s.news = true;
  s.blog = false;
  s.bbs = true;
  s.tieba = false;
  s.weibo = true;
  s.days = 20;
  s.wbuser = "精准匹配";
  s.wbpwd = "标题匹配";
  s.bk0 = "仅限自定义信息源网站";
  s.OrderCjfs = "快速采集";
  s.bprox = false;
  s.proxip = "10.1.1.1";
  s.proxport = 8080;
  s.autorefreshtime = 300;
  s.st0 = 1;
  s.clshomenum = 12;
  s.clsnum = 150;
  s.bbbsStyle = true;
  s.bClassbyKey = false;
  s.pageopenstyle = "指定浏览器";
  s.explorer = "/usr/bin/firefox";
  s.newinfo = "打开";
  s.newstyle = "播放声音";
  s.showweb = true;
  s.showstock = false;
  s.st1 = 3;
  s.st1NonZero = true;
  s.webopenstyle = "默认浏览器";
  s.newsnum = 20;
  s.jysoft = "/opt/trade/run";
  s.stockweb = "同花顺";
  s.pageDepth = 6;
  return s;
}

TEST(SyssetForm, ShowsTheSettings) {
  // Fields not typed in `Stored()` come from the mapping. `crawlMode` comes from `st0` = 1,
  // `pageStyle` from `bbbsStyle`, `categoryDisplay` from `bClassbyKey`, `mediaAllowed` from
  // `st1NonZero`, and `quoteSites` is the list passed in.
  const SyssetForm expected{.simnum = 80,
                            .multiKey = "每关键词各采集一次",
                            .news = true,
                            .blog = false,
                            .bbs = true,
                            .tieba = false,
                            .weibo = true,
                            .days = 20,
                            .wbuser = "精准匹配",
                            .wbpwd = "标题匹配",
                            .bk0 = "仅限自定义信息源网站",
                            .orderCjfs = "快速采集",
                            .crawlgap = 10,
                            .bprox = false,
                            .proxip = "10.1.1.1",
                            .proxport = 8080,
                            .autorefreshtime = 300,
                            .crawlMode = "快速采集",
                            .robotstxt = true,
                            .clshomenum = 12,
                            .clsnum = 150,
                            .pageStyle = "论坛风格",
                            .categoryDisplay = "按栏目混排",
                            .pageopenstyle = "指定浏览器",
                            .explorer = "/usr/bin/firefox",
                            .newinfo = "打开",
                            .newstyle = "播放声音",
                            .showweb = true,
                            .showstock = false,
                            .mediaAllowed = true,
                            .webopenstyle = "默认浏览器",
                            .newsnum = 20,
                            .jysoft = "/opt/trade/run",
                            .stockweb = "同花顺",
                            .quoteSites = {"新浪财经", "同花顺"}};
  EXPECT_EQ(FormFromSettings(Stored(), {"新浪财经", "同花顺"}), expected);
}

// `stockweb` is looked up among the quote sites passed in. Its stored name is absent from
// {"新浪财经"}, so it shows "" just like the unknown `newstyle`.
TEST(SyssetForm, UnknownStoredTextsShowNoSelectionAndSaveEmptyText) {
  Settings s = Stored();
  s.newstyle = "震动";
  s.multiKey = "";
  s.stockweb = "已停用的行情网站";
  const SyssetForm f = FormFromSettings(s, {"新浪财经"});
  EXPECT_EQ(f.newstyle, "");
  EXPECT_EQ(f.multiKey, "");
  EXPECT_EQ(f.stockweb, "");
  // `back` starts as a copy, so only the fields `ApplyForm` writes can differ from `s`.
  Settings back = s;
  ApplyForm(f, back);
  Settings expected = s;
  expected.newstyle = "";
  expected.multiKey = "";
  expected.stockweb = "";
  expected.st1 = 1; // ticked saves 1
  EXPECT_EQ(back, expected);
}

TEST(SyssetForm, UnchangedDialogGivesTheSameSettingsBack) {
  const Settings s = Stored();
  Settings back = s;
  ApplyForm(FormFromSettings(s, {"新浪财经", "同花顺"}), back);
  Settings expected = s;
  expected.st1 = 1; // ticked saves 1
  EXPECT_EQ(back, expected);
  // `pageDepth` keeps 6 because `ApplyForm` never writes it.
  EXPECT_EQ(back.pageDepth, 6);
}

// Applied onto default settings, the form overwrites every dialog field. Deep crawl text saves
// `st0` = 2, and unticked media saves `st1` = 0 with `st1NonZero` false. Non-dialog fields keep
// their values: `mainwidth` 900, `bwidth` 1000 and the default `pageDepth` 5.
TEST(SyssetForm, ApplyCopiesEveryValue) {
  Settings s; // defaults
  s.mainwidth = 900;
  s.bwidth = 1000;
  SyssetForm f = FormFromSettings(Stored(), {"新浪财经", "同花顺"});
  f.jysoft = "  /opt/trade/run \t";
  f.mediaAllowed = false;
  f.crawlMode = "深度采集";
  f.robotstxt = false;
  ApplyForm(f, s);
  Settings expected = Stored();
  expected.st0 = 2;
  expected.st1 = 0;
  expected.st1NonZero = false;
  expected.jysoft = "/opt/trade/run"; // trimmed
  expected.robotstxt = false;
  // Not the dialog's: untouched, pageDepth included (derived at load only).
  expected.mainwidth = 900;
  expected.bwidth = 1000;
  expected.pageDepth = 5;
  EXPECT_EQ(s, expected);
}

} // namespace
} // namespace lanshan::settings
