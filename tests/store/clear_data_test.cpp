/*
 * Checks ClearData against a fixture with known rows in each table. For chosen kinds of collected
 * items and subscriptions it deletes those dated before a day; for catalogue tables it empties
 * them. ClearDataTest upgrades a fresh database and seeds it. Most tests compare per-table counts
 * from Counts() before and after a clear, while the boundary test compares the exact ids left with
 * a row-by-row copy of the rule in Goes. Other tests pin the order and sizes of the reported
 * steps, the running totals passed to the callback between batches, and the query plan of each
 * batch statement. The rest cover the refusals given before anything is deleted, day validation
 * and caption lookups.
 */
#include "core/store/clear_data.h"
#include "core/store/upgrade.h"

#include "store_test_support.h"
#include "support/table_cases.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace lanshan::store::testing {
namespace {

using Object = ClearObject;
using Origin = ClearOrigin;

// This is an exclusive bound compared as text: '2026-12-10 00:00:00' sorts after '2026-12-10', so
// an item at the day's first second stays.
constexpr char kDay[] = "2026-12-10";
// These are the newstype captions of the five item kinds. Goes compares them with CaptionOf, so
// they must equal the captions the clearing code uses.
const std::vector<std::string> kKinds = {"新闻", "博客", "论坛", "贴吧", "微博"};

// Per kind: three items before the day (user-named website, other website,
// no flag at all), one at the day's first second and one after it.
class ClearDataTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = Open();
    std::string error;
    // The upgrade runs before any insert; a failure stops the test and shows its error text.
    ASSERT_TRUE(UpgradeDatabase(*db_, &error)) << error;
    // With these five rows per kind, clearing one kind for every origin leaves 2. Clearing other
    // websites (flag 0 or NULL) leaves 3, and clearing user websites (flag 1) leaves 4.
    for (const std::string& kind : kKinds) {
      AddItem(kind, "2026-12-09 23:59:59", 1);
      AddItem(kind, "2026-12-01 08:00:00", 0);
      AddItem(kind, "2026-11-20 08:00:00", nullptr);
      AddItem(kind, "2026-12-10 00:00:00", 0);
      AddItem(kind, "2026-12-20 08:00:00", 1);
    }
    // One subscription is before the day and one is on it, so clearing subscriptions leaves
    // exactly one.
    db_->Execute("insert into blogstab(title, url, dtime, keyid, zt) values('old', 'http://a/1', "
                 "'2026-12-09 10:00:00', 1, 0)");
    db_->Execute("insert into blogstab(title, url, dtime, keyid, zt) values('new', 'http://a/2', "
                 "'2026-12-10 10:00:00', 1, 0)");
    // The fixture holds two categories, two keywords, two common websites and one info source.
    // Clearing any of these is expected to empty its table whatever the day.
    db_->Execute("insert into clstab(cls, iord) values('分类一', 1), ('分类二', 2)");
    db_->Execute("insert into keystrings(keyword, clsid, isvalid, source) values('甲', 1, 1, '全部'), "
                 "('乙', 2, 1, '全部')");
    db_->Execute(
        "insert into weblink(webname, website) values('站一', 'http://w/1'), ('站二', 'http://w/2')");
    db_->Execute(
        "insert into websource(webname, website, newstype, idepth) values('源', 'http://s/', '新闻', 1)");
  }

  // Flag is a template so callers can pass an int or nullptr; nullptr gives an item with no flag
  // at all.
  template <class Flag> void AddItem(const std::string& kind, const std::string& dtime, Flag userdefine) {
    db_->Execute("insert into newstab(keyword, title, url, dtime, newstype, userdefine, zt) "
                 "values('甲', 't', 'http://x/', ?, ?, ?, 0)",
                 dtime, kind, userdefine);
  }

  // Returns per-kind item counts plus the row count of each other table a clear can touch.
  // Comparing two of these maps shows any row removed or kept wrongly.
  std::map<std::string, std::int64_t> Counts() {
    std::map<std::string, std::int64_t> counts;
    for (const std::string& kind : kKinds)
      counts[kind] = db_->QueryInt("select count(*) from newstab where newstype=?", kind);
    for (const char* table : {"blogstab", "keystrings", "clstab", "weblink", "websource"})
      counts[table] = db_->QueryInt(std::string("select count(*) from ") + table);
    return counts;
  }

  std::unique_ptr<Database> db_;
};

struct ClearCase {
  const char* name;
  std::vector<Object> objects;
  Origin origin;
  std::map<std::string, std::int64_t> left; // counts that differ from the fixture's
};

class ClearRuleTest : public ClearDataTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearRuleTest, RemovesExactlyTheChosenRows) {
  const ClearCase& c = GetParam();
  // Starts from the untouched fixture's counts and overrides only the entries the case names, so
  // every other kind and table must keep its count.
  std::map<std::string, std::int64_t> expected = Counts();
  for (const auto& [name, count] : c.left)
    expected[name] = count;

  const ClearOutcome outcome = ClearData(*db_, {c.objects, c.origin, kDay});

  ASSERT_TRUE(outcome.ok) << outcome.message;
  // A success carries the fixed done message, not just ok.
  EXPECT_EQ(outcome.message, kClearDone);
  EXPECT_EQ(Counts(), expected);
}

// Worked case: NewsOfOtherWebsitesCountsAMissingFlag removes the 新闻 items flagged 0 and NULL
// before the day, two of five, leaving 3. SubscriptionsHaveNoOrigin still removes 'old' under
// UserWebsites.
const ClearCase kClearCases[] = {
    {"NewsFromEveryOrigin", {Object::News}, Origin::All, {{"新闻", 2}}},
    {"NewsOfOtherWebsitesCountsAMissingFlag", {Object::News}, Origin::OtherWebsites, {{"新闻", 3}}},
    {"NewsOfUserWebsites", {Object::News}, Origin::UserWebsites, {{"新闻", 4}}},
    {"TiebaAndWeiboOfOtherWebsites",
     {Object::Weibo, Object::Tieba},
     Origin::OtherWebsites,
     {{"贴吧", 3}, {"微博", 3}}},
    {"EveryKindAndTheSubscriptions",
     {Object::News, Object::Blogs, Object::Forums, Object::Tieba, Object::Weibo, Object::Subscriptions},
     Origin::All,
     {{"新闻", 2}, {"博客", 2}, {"论坛", 2}, {"贴吧", 2}, {"微博", 2}, {"blogstab", 1}}},
    {"SubscriptionsHaveNoOrigin", {Object::Subscriptions}, Origin::UserWebsites, {{"blogstab", 1}}},
    {"KeywordsKeepTheirCategories", {Object::Keywords}, Origin::All, {{"keystrings", 0}}},
    {"WholeCatalogueKeepsTheItems",
     {Object::InfoSourceSites, Object::CommonWebsites, Object::Categories, Object::Keywords},
     Origin::All,
     {{"keystrings", 0}, {"clstab", 0}, {"weblink", 0}, {"websource", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Rules, ClearRuleTest, ::testing::ValuesIn(kClearCases), test_support::CaseName);

TEST_F(ClearDataTest, ReportsEachStatementInOrderAndWhatToRefresh) {
  // The objects are requested out of order, yet the steps come back News, Blogs, Keywords,
  // CommonWebsites, so the reported order does not follow the request.
  const ClearOutcome outcome = ClearData(
      *db_, {{Object::CommonWebsites, Object::Keywords, Object::Blogs, Object::News}, Origin::All, kDay});
  ASSERT_TRUE(outcome.ok) << outcome.message;
  ASSERT_EQ(outcome.steps.size(), 4u);
  EXPECT_EQ(outcome.steps[0].object, Object::News);
  // News removes all three 新闻 items before the day; Keywords removes both seeded keystrings rows.
  EXPECT_EQ(outcome.steps[0].removed, 3);
  EXPECT_EQ(outcome.steps[1].object, Object::Blogs);
  EXPECT_EQ(outcome.steps[2].object, Object::Keywords);
  EXPECT_EQ(outcome.steps[2].removed, 2);
  EXPECT_EQ(outcome.steps[3].object, Object::CommonWebsites);
  EXPECT_TRUE(outcome.keywordTreeChanged);
  EXPECT_TRUE(outcome.commonWebsitesCleared);

  // A second clear of items alone runs on the already cleared database and must raise neither
  // flag.
  const ClearOutcome itemsOnly = ClearData(*db_, {{Object::Weibo}, Origin::All, kDay});
  EXPECT_FALSE(itemsOnly.keywordTreeChanged);
  EXPECT_FALSE(itemsOnly.commonWebsitesCleared);
}

TEST_F(ClearDataTest, AFailureKeepsWhatRanBeforeIt) {
  // Without websource, the InfoSourceSites step fails after the News step has already run.
  db_->ExecuteScript("DROP TABLE websource");
  const ClearOutcome outcome = ClearData(*db_, {{Object::News, Object::InfoSourceSites}, Origin::All, kDay});
  EXPECT_FALSE(outcome.ok);
  // rfind at position 0 checks that the message starts with the failure prefix; it must also name
  // the missing table.
  EXPECT_EQ(outcome.message.rfind(kClearFailed, 0), 0u) << outcome.message;
  EXPECT_NE(outcome.message.find("websource"), std::string::npos) << outcome.message;
  // The news deletion is not undone: 2 of 5 新闻 items remain, the same as after a successful clear.
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where newstype='新闻'"), 2);
}

TEST_F(ClearDataTest, ItemsGoInBatchesThatLeaveTheWriteLockFreeBetween) {
  // This batching is named for one row per batch; the progress totals below depend on it.
  const DeleteBatching oneRowEach{1, 1, 1, std::chrono::milliseconds(100), std::chrono::milliseconds(0)};
  std::vector<std::int64_t> heard;
  // A second connection writes from inside the callback; each insert succeeds only if the clear
  // holds no write lock between batches.
  auto beside = Open(); // a collector's connection
  const ClearOutcome outcome = ClearData(
      *db_, {{Object::Subscriptions, Object::News}, Origin::All, kDay},
      [&](std::int64_t removed) {
        // The callback receives the running total removed across the whole clear, not the size of
        // the batch.
        heard.push_back(removed);
        beside->Execute("insert into blogstab(title, url, dtime, keyid, zt) values('beside', 'http://b/', "
                        "'2026-12-11 10:00:00', 1, 0)");
      },
      oneRowEach);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  // Three news items one by one and an empty batch, then the subscription.
  EXPECT_EQ(heard, (std::vector<std::int64_t>{1, 2, 3, 3, 4, 4}));
  EXPECT_EQ(outcome.steps[0].removed, 3);
  EXPECT_EQ(outcome.steps[1].removed, 1);
  // Six callbacks make six inserts. Their dtime is after the day, so the subscription clear leaves
  // them all.
  EXPECT_EQ(db_->QueryInt("select count(*) from blogstab where title='beside'"), 6);
}

// Every kind with every origin, removed in batches of at most three rows:
// exactly the rows of the kind, origin and day go, wherever a batch ends.
class ClearBatchBoundaryTest : public ClearDataTest,
                               public ::testing::WithParamInterface<std::tuple<Object, Origin>> {
protected:
  // Holds one row of either table. The flag stays optional so that NULL remains distinct from 0
  // until Goes treats it as 0.
  struct Row {
    std::int64_t id;
    std::string kind; // empty for a subscription item
    std::string dtime;
    std::optional<std::int64_t> userdefine;
  };

  // Reads items first, then subscriptions, each in id order, so two reads of an unchanged database
  // give the same sequence.
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    auto items = db_->Prepare("select id, newstype, dtime, userdefine from newstab order by id");
    while (items.Step())
      rows.push_back({items.Int(0), items.Text(1), items.Text(2),
                      items.IsNull(3) ? std::nullopt : std::optional(items.Int(3))});
    auto subscriptions = db_->Prepare("select id, dtime from blogstab order by id");
    while (subscriptions.Step())
      rows.push_back({subscriptions.Int(0), "", subscriptions.Text(1), std::nullopt});
    return rows;
  }

  // Restates the rule on its own terms. Anything on or after the day stays. For subscriptions only
  // blogstab rows go. For items the kind must match, and the origin is judged by a nonzero flag,
  // so NULL counts as 0 and 2 counts as a user website.
  static bool Goes(const Row& row, Object object, Origin origin) {
    if (row.dtime >= kDay) return false;
    if (object == Object::Subscriptions) return row.kind.empty();
    if (row.kind != CaptionOf(object)) return false;
    const bool userWebsite = row.userdefine.value_or(0) != 0;
    return origin == Origin::All || (origin == Origin::UserWebsites) == userWebsite;
  }
};

TEST_P(ClearBatchBoundaryTest, RemovesExactlyTheChosenRowsAcrossBatches) {
  const auto [object, origin] = GetParam();
  // Many rows of each kind and origin, their days out of id order.
  const std::optional<int> flags[] = {1, 0, std::nullopt, 2};
  const char* times[] = {"2026-12-03 10:00:00", "2026-12-09 23:59:59", "2026-12-10 00:00:00",
                         "2026-11-28 07:00:00", "2026-12-11 12:00:00", "2026-12-01 00:00:00"};
  // Inserts 4 flags × 5 kinds × 6 times = 120 items, time by time, so ids do not follow days. Four
  // of the six times fall before the day. News with All loses 3 + 4×4 = 19, OtherWebsites loses 2
  // + 4×2 = 10, and UserWebsites loses 1 + 4×2 = 9.
  for (const char* time : times)
    for (const std::string& kind : kKinds)
      for (const auto& flag : flags) {
        if (flag)
          AddItem(kind, time, *flag);
        else
          AddItem(kind, time, nullptr);
      }
  // Adds six subscriptions; with the fixture's 'old' row, 1 + 4 = 5 go.
  for (const char* time : times)
    db_->Execute("insert into blogstab(title, url, dtime, keyid, zt) values('s', 'http://a/s', ?, 2, 0)",
                 time);

  const std::vector<Row> before = Rows();
  std::vector<std::int64_t> expected;
  std::int64_t goes = 0;
  // Every row the rule keeps is expected to remain, in the same order.
  for (const Row& row : before)
    if (Goes(row, object, origin))
      ++goes;
    else
      expected.push_back(row.id);

  const DeleteBatching threeAtMost{2, 1, 3, std::chrono::milliseconds(100), std::chrono::milliseconds(0)};
  // The callback is empty, so only the batching differs from a plain clear.
  const ClearOutcome outcome = ClearData(*db_, {{object}, origin, kDay}, {}, threeAtMost);

  ASSERT_TRUE(outcome.ok) << outcome.message;
  ASSERT_EQ(outcome.steps.size(), 1u);
  EXPECT_EQ(outcome.steps[0].removed, goes);
  // Guards the test itself: with at most three rows per batch, more than three removals means the
  // clear crossed batch boundaries.
  EXPECT_GT(goes, 3); // more than one batch
  std::vector<std::int64_t> left;
  for (const Row& row : Rows())
    left.push_back(row.id);
  EXPECT_EQ(left, expected);
}

// Indexes the name arrays by the enum values, so both arrays must list their entries in enum
// order; for example, (Blogs, UserWebsites) gives BlogsUserWebsites.
std::string KindAndOriginName(const ::testing::TestParamInfo<std::tuple<Object, Origin>>& info) {
  static const char* kObjects[] = {"News", "Blogs", "Forums", "Tieba", "Weibo", "Subscriptions"};
  static const char* kOrigins[] = {"All", "OtherWebsites", "UserWebsites"};
  return std::string(kObjects[static_cast<int>(std::get<0>(info.param))]) +
         kOrigins[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindAndOrigin, ClearBatchBoundaryTest,
    ::testing::Combine(::testing::Values(Object::News, Object::Blogs, Object::Forums, Object::Tieba,
                                         Object::Weibo, Object::Subscriptions),
                       ::testing::Values(Origin::All, Origin::OtherWebsites, Origin::UserWebsites)),
    KindAndOriginName);

// A batch reads its kind's rows before the day through an index, never the
// whole table nor the time index from the oldest row of every kind.
TEST_F(ClearDataTest, EachBatchSearchesItsKindAndDayInAnIndex) {
  // Walks every enum value from 0 up to Subscriptions, each with all three origins.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(Object::Subscriptions); ++i) {
    const auto object = static_cast<Object>(i);
    for (const Origin origin : {Origin::All, Origin::OtherWebsites, Origin::UserWebsites}) {
      SqlText batch = ClearBatchSql(object, {{object}, origin, kDay});
      batch.Add("", 1000);
      // The explain query plan prefix makes SQLite return plan rows instead of running the delete;
      // column 3 holds each step's text.
      auto plan = SqlText("explain query plan ").Add(batch).Prepare(*db_);
      std::string steps;
      while (plan.Step())
        steps += plan.Text(3) + "\n";
      // Subscriptions must search the dtime index and items the kind-and-day index, with no full
      // scan anywhere in the plan.
      const char* search =
          object == Object::Subscriptions
              ? "SEARCH blogstab USING COVERING INDEX blogstabdtime (dtime<?)"
              : "SEARCH newstab USING COVERING INDEX newstabkindday (newstype=? AND dtime<?)";
      EXPECT_NE(steps.find(search), std::string::npos) << batch.sql() << "\n" << steps;
      EXPECT_EQ(steps.find("SCAN "), std::string::npos) << batch.sql() << "\n" << steps;
    }
  }
}

struct RefusalCase {
  const char* name;
  std::vector<Object> objects;
  std::string before;
  std::string message; // empty: allowed
};

class ClearRefusalTest : public ClearDataTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClearRefusalTest, RefusesBeforeAnythingIsDeleted) {
  const RefusalCase& c = GetParam();
  const ClearRequest request{c.objects, Origin::All, c.before};
  // The check alone yields the message; when it allows the request, nothing more is run here.
  EXPECT_EQ(CheckClearRequest(request), c.message);
  if (c.message.empty()) return;
  const auto before = Counts();
  // A refused request returns the same message with no steps, and every count stays unchanged.
  const ClearOutcome outcome = ClearData(*db_, request);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, c.message);
  EXPECT_TRUE(outcome.steps.empty());
  EXPECT_EQ(Counts(), before);
}

// 2026 is not a leap year, so 2026-02-29 fails as a day. The quoted text is refused whole. A
// catalogue-only request is allowed with an empty day.
const RefusalCase kRefusalCases[] = {
    {"NothingChosen", {}, kDay, kClearNothingChosen},
    {"CategoriesWithoutKeywords", {Object::News, Object::Categories}, kDay, kClearCategoriesNeedKeywords},
    {"CategoriesWithKeywords", {Object::Categories, Object::Keywords}, kDay, ""},
    {"QuoteInTheDay",
     {Object::News},
     "2026-12-10' or '1'='1",
     "发布时间必须是 yyyy-MM-dd 格式的日期：2026-12-10' or '1'='1"},
    {"NoSuchDay", {Object::Subscriptions}, "2026-02-29", "发布时间必须是 yyyy-MM-dd 格式的日期：2026-02-29"},
    {"CatalogueNeedsNoDay", {Object::CommonWebsites}, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Rules, ClearRefusalTest, ::testing::ValuesIn(kRefusalCases), test_support::CaseName);

struct DayCase {
  const char* name;
  const char* text;
  bool day;
};

class DayTextTest : public ::testing::TestWithParam<DayCase> {};

// Only zero-padded yyyy-MM-dd naming a date that exists passes: 2100 is not a leap year because it
// divides by 100, while 2000 is because it divides by 400.
TEST_P(DayTextTest, AcceptsOnlyRealDays) {
  EXPECT_EQ(IsDayText(GetParam().text), GetParam().day);
}

const DayCase kDayCases[] = {
    {"Plain", "2026-12-13", true},
    {"LeapDay", "2024-02-29", true},
    {"CenturyNoLeap", "2100-02-29", false},
    {"Leap400", "2000-02-29", true},
    {"MonthThirteen", "2026-13-01", false},
    {"DayZero", "2026-01-00", false},
    {"WithTime", "2026-12-13 00:00:00", false},
    {"Slashes", "2026/12/13", false},
    {"Short", "2026-1-13", false},
    {"Empty", "", false},
};

INSTANTIATE_TEST_SUITE_P(Days, DayTextTest, ::testing::ValuesIn(kDayCases), test_support::CaseName);

TEST(ClearCaptionsTest, NamesRoundTripAndMarkTheLostObjects) {
  // Every object's caption maps back to it, and only objects from index 6 on are lost for good.
  for (std::size_t i = 0; i < kClearObjectCount; ++i) {
    const auto object = static_cast<ClearObject>(i);
    EXPECT_EQ(ClearObjectNamed(CaptionOf(object)), object);
    EXPECT_EQ(IsLostForGood(object), i >= 6);
  }
  // Lookup is exact, so a trailing space finds nothing.
  EXPECT_FALSE(ClearObjectNamed("新闻 ").has_value());
  EXPECT_EQ(ClearOriginNamed("非自定义信息来源网站"), ClearOrigin::OtherWebsites);
  EXPECT_FALSE(ClearOriginNamed("").has_value());
}

} // namespace
} // namespace lanshan::store::testing
