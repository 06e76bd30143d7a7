/*
 * Runs StartupPurge on a freshly created and upgraded news.mdb that the fixture seeds through its
 * own open connection. Each test passes the file path, a retention in days and a fixed clock, and
 * optionally a ready callback, a stop token and a batching. The outcome tells how many of the six
 * statements ran and what each one removed or repaired, and it holds an error text and a stopped
 * flag. The tests then read the rows back through the fixture's connection, which stays open while
 * the purge works on the same file.
 */
#include "core/maintenance/startup_purge.h"

#include "core/text/date_time.h"
#include "maintenance_test_support.h"

#include <atomic>
#include <thread>

namespace lanshan::maintenance::testing {
namespace {

using std::chrono::system_clock;

// 2026-12-13 09:05:03 local time.
system_clock::time_point Now() {
  // A fixed clock keeps the cut-off dates exact. With 15 days the news cut-off is 2026-11-28
  // 09:05:03.
  return text::FromLocalDateTime({2026, 12, 13, 9, 5, 3});
}

// No pauses, tiny batches: every batch boundary is crossed many times.
constexpr PurgeBatching kTinyBatches{7, 3, 7, std::chrono::milliseconds(100), std::chrono::milliseconds(0)};

class StartupPurgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    store::CreateDeliveredDatabase(path_);
    db_ = std::make_unique<store::Database>(path_);
    std::string error;
    ASSERT_TRUE(store::UpgradeDatabase(*db_, &error)) << error;
  }

  // iord is set after the insert, either to the given number or to NULL. This way tests decide
  // exactly which categories lack a usable order number.
  std::int64_t AddCategory(const std::string& name, std::optional<int> iord) {
    db_->Execute("INSERT INTO clstab(cls) VALUES(?)", name);
    const auto clsid = db_->LastInsertId();
    if (iord)
      db_->Execute("UPDATE clstab SET iord=? WHERE clsid=?", *iord, clsid);
    else
      db_->Execute("UPDATE clstab SET iord=NULL WHERE clsid=?", clsid);
    return clsid;
  }
  void AddKeyword(const std::string& keyword, std::int64_t clsid, bool enabled) {
    db_->Execute("INSERT INTO keystrings(keyword, clsid, isvalid) VALUES(?, ?, ?)", keyword, clsid, enabled);
  }
  void AddItem(const std::string& keyword, const std::string& dtime, const std::string& title = "t") {
    db_->Execute("INSERT INTO newstab(keyword, newstype, title, dtime, zt) VALUES(?, '新闻', ?, ?, 0)",
                 keyword, title, dtime);
  }
  void AddSubscriptionItem(const std::string& dtime) {
    db_->Execute("INSERT INTO blogstab(keyid, title, dtime) VALUES(1, 't', ?)", dtime);
  }
  // Rows are shown as title@dtime in id order, with NULL written out. One comparison then checks
  // both which rows survived and their dates.
  std::vector<std::string> Titles(const std::string& table) {
    std::vector<std::string> titles;
    auto query =
        db_->Prepare("SELECT title || '@' || coalesce(dtime, 'NULL') FROM " + table + " ORDER BY id");
    while (query.Step())
      titles.push_back(query.Text(0));
    return titles;
  }
  std::int64_t Count(const std::string& sql) { return db_->QueryInt(sql); }

  TempDir dir_;
  std::string path_ = dir_.File("news.mdb");
  std::unique_ptr<store::Database> db_;
};

TEST_F(StartupPurgeTest, ItemsOlderThanTheRetentionWindowGo) {
  const auto cls = AddCategory("股市", 1);
  AddKeyword("股票", cls, true);
  AddItem("股票", "2026-11-28 09:05:02", "old");  // 15 days and a second
  AddItem("股票", "2026-11-28 09:05:03", "edge"); // exactly 15 days: stays
  AddItem("股票", "2026-12-13 08:00:00", "new");
  // A date compares as text, so an empty string is older than the cut-off and goes. A NULL date
  // compares as neither, so that row stays.
  AddItem("股票", "", "undated"); // sorts before every date
  db_->Execute("INSERT INTO newstab(keyword, title, dtime) VALUES('股票', 'null date', NULL)");
  AddSubscriptionItem("2026-11-01 00:00:00");
  AddSubscriptionItem("2026-12-01 00:00:00");

  const PurgeOutcome outcome = StartupPurge(path_, 15, Now());

  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  EXPECT_EQ(outcome.statementsDone, 6);
  // 2 = "old" + "undated". "edge" sits exactly on the cut-off, so only dates strictly before it
  // are removed.
  EXPECT_EQ(outcome.counts.oldItems, 2);
  EXPECT_EQ(outcome.counts.oldSubscriptionItems, 1);
  EXPECT_EQ(Titles("newstab"), (std::vector<std::string>{"edge@2026-11-28 09:05:03",
                                                         "new@2026-12-13 08:00:00", "null date@NULL"}));
  EXPECT_EQ(Titles("blogstab"), (std::vector<std::string>{"t@2026-12-01 00:00:00"}));
}

// The categories are kept (order 4), noOrder (NULL), zeroOrder (0) and gone (deleted). The keyword
// 孤儿 still points at gone.
TEST_F(StartupPurgeTest, CatalogueIsRepairedAndDisabledKeywordsLoseTheirItems) {
  const auto kept = AddCategory("保留", 4);
  const auto noOrder = AddCategory("无序", std::nullopt);
  const auto zeroOrder = AddCategory("零序", 0);
  const auto gone = AddCategory("删除", 9);
  db_->Execute("DELETE FROM clstab WHERE clsid=?", gone);
  AddKeyword("启用", kept, true);
  AddKeyword("停用", kept, false);
  AddKeyword("孤儿", gone, true);
  AddKeyword("也停用", noOrder, false);
  for (const char* keyword : {"启用", "停用", "孤儿", "也停用", "停用"})
    AddItem(keyword, "2026-12-12 10:00:00", keyword);

  const PurgeOutcome outcome = StartupPurge(path_, 15, Now());

  EXPECT_EQ(outcome.statementsDone, 6) << outcome.error;
  EXPECT_EQ(outcome.counts.orphanKeywords, 1);
  // 3 = the two items of 停用 plus the one of 也停用. A disabled keyword loses its items even when its
  // category has no order number.
  EXPECT_EQ(outcome.counts.disabledKeywordItems, 3);
  // 2 = the NULL and the 0 order numbers. Each is set to its category's own clsid, while the 4 is
  // left alone.
  EXPECT_EQ(outcome.counts.repairedOrders, 2);
  EXPECT_EQ(Count("SELECT count(*) FROM keystrings WHERE keyword='孤儿'"), 0);
  // The orphan's own items are not the purge's business.
  EXPECT_EQ(Titles("newstab"),
            (std::vector<std::string>{"启用@2026-12-12 10:00:00", "孤儿@2026-12-12 10:00:00"}));
  EXPECT_EQ(Count("SELECT iord FROM clstab WHERE clsid=" + std::to_string(kept)), 4);
  EXPECT_EQ(Count("SELECT iord FROM clstab WHERE clsid=" + std::to_string(noOrder)), noOrder);
  EXPECT_EQ(Count("SELECT iord FROM clstab WHERE clsid=" + std::to_string(zeroOrder)), zeroOrder);
}

// 500 rounds each add one "on" item (1 in 5 fresh), one "off" item (1 in 2 fresh) and one
// subscription (1 in 4 fresh).
TEST_F(StartupPurgeTest, ManyBatchesRemoveExactlyTheSelectedRows) {
  const auto cls = AddCategory("c", 1);
  AddKeyword("on", cls, true);
  AddKeyword("off", cls, false);
  {
    store::Transaction transaction(*db_);
    for (int i = 0; i < 500; ++i) {
      AddItem("on", i % 5 == 0 ? "2026-12-12 00:00:00" : "2026-10-01 00:00:00");
      AddItem("off", i % 2 == 0 ? "2026-12-12 00:00:00" : "2026-10-01 00:00:00");
      AddSubscriptionItem(i % 4 == 0 ? "2026-12-12 00:00:00" : "2026-10-01 00:00:00");
    }
    transaction.Commit();
  }
  const PurgeOutcome outcome = StartupPurge(path_, 15, Now(), {}, {}, kTinyBatches);
  EXPECT_EQ(outcome.statementsDone, 6) << outcome.error;
  // Old items: 400 "on" + 250 "off". The disabled-keyword step then finds only the 250 fresh "off"
  // items, which shows that the age step runs first.
  EXPECT_EQ(outcome.counts.oldItems, 400 + 250);
  EXPECT_EQ(outcome.counts.oldSubscriptionItems, 375);
  EXPECT_EQ(outcome.counts.disabledKeywordItems, 250);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab"), 100);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab WHERE keyword='on' AND dtime='2026-12-12 00:00:00'"), 100);
  // 500 - 375 = 125 fresh subscriptions survive. In newstab only the 100 fresh "on" items remain.
  EXPECT_EQ(Count("SELECT count(*) FROM blogstab"), 125);
}

// No settings row leaves `days` at 0: that is no window, not "keep nothing".
TEST_F(StartupPurgeTest, RetentionBelowOneDayRemovesNothingByAge) {
  AddItem("k", "2020-01-01 00:00:00");
  AddSubscriptionItem("2020-01-01 00:00:00");
  for (int days : {0, -3}) {
    // Even with a window below one day, all six steps still run and report success; only the age
    // steps remove nothing.
    const PurgeOutcome outcome = StartupPurge(path_, days, Now());
    EXPECT_EQ(outcome.statementsDone, 6) << outcome.error;
    EXPECT_EQ(outcome.counts.oldItems, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM newstab"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM blogstab"), 1);
  }
}

TEST_F(StartupPurgeTest, FirstFailureSkipsTheRest) {
  const auto cls = AddCategory("c", 0);
  AddKeyword("off", cls, false);
  AddItem("off", "2026-12-12 00:00:00");
  AddItem("off", "2020-01-01 00:00:00");
  // clstab goes, and the view on it is dropped first.
  db_->ExecuteScript("DROP VIEW IF EXISTS clsnewstab; DROP TABLE clstab;");
  const PurgeOutcome outcome = StartupPurge(path_, 15, Now());
  // The two age steps succeed, and the third, which needs clstab, fails. Its error names the
  // table, and no later step runs.
  EXPECT_EQ(outcome.statementsDone, 2);
  EXPECT_NE(outcome.error.find("clstab"), std::string::npos) << outcome.error;
  EXPECT_EQ(outcome.counts.oldItems, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab"), 1); // the disabled keyword's item was not reached
}

// The callback runs exactly once, after the purge has opened the file. It sees the old row still
// present, so it comes before any deletion.
TEST_F(StartupPurgeTest, ReadyIsCalledOnceTheConnectionIsOpenBeforeAnythingIsDeleted) {
  AddItem("k", "2020-01-01 00:00:00");
  int calls = 0;
  std::int64_t rowsAtReady = -1;
  StartupPurge(path_, 15, Now(), [&] {
    ++calls;
    rowsAtReady = Count("SELECT count(*) FROM newstab");
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rowsAtReady, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab"), 0);
}

// The counter must not wait for ever when the clean-up cannot open the file.
TEST_F(StartupPurgeTest, ReadyIsCalledAlsoWhenTheFileCannotBeOpened) {
  int calls = 0;
  // The callback still fires once, no statement runs, an error is reported and the missing file is
  // not created.
  const PurgeOutcome outcome = StartupPurge(dir_.File("missing.mdb"), 15, Now(), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(outcome.statementsDone, 0);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_FALSE(Exists(dir_.File("missing.mdb")));
}

TEST_F(StartupPurgeTest, StopRequestEndsItBetweenBatches) {
  for (int i = 0; i < 50; ++i)
    AddItem("k", "2020-01-01 00:00:00");
  std::stop_source stop;
  // The stop is requested before the call, so the purge reports stopped without finishing any
  // statement and deletes no rows.
  stop.request_stop();
  const PurgeOutcome outcome = StartupPurge(path_, 15, Now(), {}, stop.get_token(), kTinyBatches);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.statementsDone, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab"), 50);
}

// A collector writing beside the clean-up gets every one of its rows in.
TEST_F(StartupPurgeTest, WriterBesideItIsNeverTurnedAway) {
  {
    store::Transaction transaction(*db_);
    for (int i = 0; i < 3000; ++i)
      AddItem("k", "2020-01-01 00:00:00");
    transaction.Commit();
  }
  std::atomic<bool> done = false;
  std::atomic<int> failures = 0;
  std::atomic<int> written = 0;
  // A second connection commits one insert per transaction until the purge returns. Any exception
  // it meets counts as a failure.
  std::thread writer([&] {
    store::Database collector(path_);
    while (!done) {
      try {
        store::Transaction transaction(collector);
        collector.Execute(
            "INSERT INTO newstab(keyword, title, dtime) VALUES('new', 'n', '2026-12-13 09:00:00')");
        transaction.Commit();
        ++written;
      } catch (const std::exception&) {
        ++failures;
      }
    }
  });
  // This batching deletes the 3000 old rows in many small steps while the writer keeps committing.
  const PurgeBatching batching{10, 5, 40, std::chrono::milliseconds(20), std::chrono::milliseconds(1)};
  const PurgeOutcome outcome = StartupPurge(path_, 15, Now(), {}, {}, batching);
  done = true;
  writer.join();
  EXPECT_EQ(outcome.statementsDone, 6) << outcome.error;
  EXPECT_EQ(outcome.counts.oldItems, 3000);
  EXPECT_EQ(failures, 0);
  // Every insert the writer committed is still there. Its rows are dated today, so the age step
  // leaves them alone.
  EXPECT_EQ(Count("SELECT count(*) FROM newstab WHERE keyword='new'"), written.load());
}

// Validators use a fixed 30-day window whatever the retention is. Here the cut-off is 2026-11-13
// 09:05:03, and only rows seen strictly before it go.
TEST_F(StartupPurgeTest, PageValidatorsLongUnusedGo) {
  const auto keep = [this](const std::string& url, const std::string& seen) {
    db_->Execute("INSERT INTO pagevalidators(url, etag, lastmodified, seen) VALUES(?, '\"v\"', '', ?)", url,
                 seen);
  };
  keep("http://old.example/", "2026-11-13 09:05:02"); // 30 days and a second
  keep("http://edge.example/", "2026-11-13 09:05:03");
  keep("http://new.example/", "2026-12-13 09:00:00");

  const PurgeOutcome outcome = StartupPurge(path_, 15, Now());

  EXPECT_EQ(outcome.statementsDone, 6) << outcome.error;
  EXPECT_EQ(outcome.counts.staleValidators, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM pagevalidators WHERE url LIKE '%old%'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM pagevalidators"), 2);
}

} // namespace
} // namespace lanshan::maintenance::testing
