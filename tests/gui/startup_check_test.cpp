// A news.mdb with a damaged page opens as usual; the start-up copy finds the
// damage, keeps the last good news.bak, and asks once, over the window,
// whether to go back to it. A damaged text index is offered a rebuild.
#include "core/store/text_index.h"
#include "core/store/text_index_check.h"
#include "gui/app/main_window.h"
#include "gui_test_support.h"
#include "store/damaged_database.h"

#include <QFile>

namespace lanshan::gui::testing {
namespace {

// The tests check the question's fixed opening and this fixed ending and leave the middle, which
// carries the check's details, unchecked.
const QString kRestoreQuestionEnd = QStringLiteral("是否需要将上次备份的数据库文件恢复？");

class StartupCheckTest : public ::testing::Test {
protected:
  // The order matters: the backup is created and read while still empty of items, before news.mdb
  // is created, filled and damaged, so goodCopy_ holds exactly the bytes a restore must bring
  // back.
  void SetUp() override {
    folder_.CreateDatabase("news.bak");
    goodCopy_ = ReadAll("news.bak");
    folder_.CreateDatabase();
    store::testing::FillWithItems(folder_.File("news.mdb"));
    store::testing::DamageMiddle(folder_.File("news.mdb"), store::testing::Damage::ZeroedPage);
  }

  // Counts calls to the program ender instead of quitting, so a test can see whether the program
  // asked to end; InitSystem must still report Running, and the check's question arrives later, so
  // tests wait for it.
  std::unique_ptr<TfrmMain> StartAndShow() {
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window->SetProgramEnder([this] { ++ended_; });
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    window->show();
    return window;
  }

  // Gives an empty array when the file cannot be opened, so a missing file never compares equal to
  // a non-empty goodCopy_.
  QByteArray ReadAll(const char* name) const {
    QFile file(QString::fromStdString(folder_.File(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  QByteArray goodCopy_;
  int ended_ = 0;
};

TEST_F(StartupCheckTest, DamageKeepsTheBackupAndAsksOnce) {
  auto window = StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts_.asked.isEmpty(); }, kPageTimeoutMs));
  // A zero wait lets events already posted run, so a second question would be counted before the
  // size is checked.
  QTest::qWait(0);
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_TRUE(prompts_.asked[0].startsWith(QStringLiteral("恢复库文件确认|数据库文件检查未通过")))
      << prompts_.asked[0].toStdString();
  EXPECT_TRUE(prompts_.asked[0].endsWith(kRestoreQuestionEnd));
  EXPECT_EQ(ReadAll("news.bak"), goodCopy_);
  EXPECT_EQ(ended_, 0); // No: the program goes on with the file it has
  EXPECT_TRUE(window->HasDatabase());
}

TEST_F(StartupCheckTest, YesRestoresTheBackupAndEndsTheProgram) {
  // The single scripted Yes answers the restore question.
  prompts_.answers = {true};
  auto window = StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended_ == 1; }, kPageTimeoutMs));
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_EQ(prompts_.informed.back(), QStringLiteral("成功恢复数据库，需要退出后重新启动本软件!"));
  EXPECT_EQ(ReadAll("news.mdb"), goodCopy_);
  // The damaged file is kept aside as news.old instead of being lost.
  EXPECT_TRUE(QFile::exists(folder_.Path() + QStringLiteral("news.old")));
}

// A sound file whose news index lost entries: appends would fail on it.
class StartupIndexCheckTest : public ::testing::Test {
protected:
  // Twenty rows are written and the text index flushed into its data table; then every block with
  // id above 10 is cut to its first five bytes, which damages the index while the news rows
  // themselves stay untouched.
  void SetUp() override {
    auto db = folder_.CreateDatabase();
    for (int i = 0; i < 20; ++i)
      db->Execute("insert into newstab(keyword, title, bt, newstype, dtime) "
                  "values('k', ?, ?, '新闻', datetime('now', 'localtime'))",
                  "条目编号" + std::to_string(i), "条目编号" + std::to_string(i));
    store::FlushTextIndexes(*db);
    db->Execute("update newstabfts_data set block=substr(block, 1, 5) where id>10");
  }

  std::unique_ptr<TfrmMain> StartAndShow() {
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    // These tests never expect the program to end, so the ender does nothing.
    window->SetProgramEnder([] {});
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    window->show();
    return window;
  }

  // Opens news.mdb afresh and calls the index sound only when the check returns no findings.
  bool IndexSound() {
    store::Database db(folder_.File("news.mdb"));
    return store::CheckTextIndexes(db).empty();
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
};

TEST_F(StartupIndexCheckTest, YesRebuildsTheIndexAndSaysSo) {
  prompts_.answers = {true};
  auto window = StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts_.informed.isEmpty(); }, kPageTimeoutMs));
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_TRUE(prompts_.asked[0].startsWith(QStringLiteral("重建索引确认|全文索引检查未通过")))
      << prompts_.asked[0].toStdString();
  EXPECT_EQ(prompts_.informed.back(), QStringLiteral("已重建全文索引 newstabfts"));
  EXPECT_TRUE(IndexSound());
  EXPECT_TRUE(window->HasDatabase());
}

TEST_F(StartupIndexCheckTest, NoLeavesTheFileAsItIs) {
  auto window = StartAndShow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts_.asked.isEmpty(); }, kPageTimeoutMs));
  // Lets pending events run so a late second question or an unwanted notice would still be caught.
  QTest::qWait(0);
  EXPECT_EQ(prompts_.asked.size(), 1);
  EXPECT_TRUE(prompts_.informed.isEmpty());
  EXPECT_FALSE(IndexSound());
}

} // namespace
} // namespace lanshan::gui::testing
