// The clear-data and import windows driven through the Tools menu of the
// main window, with scripted answers to every message box.
#include "core/collect/collector_lines.h"
#include "core/store/old_database_import.h"
#include "gui/app/main_window.h"
#include "gui/browser/browser_window.h"
#include "gui/store/clear_data_dialog.h"
#include "gui/store/copy_data_dialog.h"
#include "gui/store/maintenance_commands.h"
#include "gui/widgets/wait_message.h"
#include "gui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

namespace lanshan::gui::testing {
namespace {

// Runs `script` on the modal dialog once the command opened it; the script closes it.
template <class Dialog>
void WithDialog(QObject& owner, QAction* command, const std::function<void(Dialog&)>& script) {
  // The single-shot is queued before the command fires; the modal dialog's own event loop then
  // runs it while the dialog is shown, and `ran` proves that happened.
  bool ran = false;
  QTimer::singleShot(0, &owner, [&] {
    auto* dialog = owner.findChild<Dialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    ran = true;
    script(*dialog);
    // Rejecting a dialog the script left open ends its modal loop, so trigger() returns even when
    // the script never closes it.
    if (dialog->isVisible()) dialog->reject();
  });
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  EXPECT_TRUE(ran);
  // Once trigger() returns, no dialog of this type may remain a child of the window, so the
  // command must delete the dialog after it closes.
  EXPECT_EQ(owner.findChild<Dialog*>(), nullptr); // freed after use
}

// Reads the first category by clsid to tell the two database files apart: SetUp writes one
// category name into the current file and ImportWindowTest writes another into the old one.
std::string MarkOf(const std::string& path) {
  store::Database db(path);
  return db.QueryText("select cls from clstab order by clsid limit 1");
}

class MaintenanceWindowsTest : public ::testing::Test {
protected:
  // One news item under one category and one website, so the category tree and the website list
  // each start with one entry.
  void SetUp() override {
    {
      auto db = folder_.CreateDatabase();
      AddNewsItem(*db, "当前分类", "甲", "一条新闻");
      db->Execute("insert into weblink(webname, website) values('站一', 'http://127.0.0.1:1/')");
    }
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    // The program ender only counts, so a test can see that the program would end without the test
    // process quitting.
    window_->SetProgramEnder([this] { ++ended_; });
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
  }

  QAction* Command(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
  std::int64_t Count(const char* sql) {
    store::Database db(folder_.File("news.mdb"));
    return db.QueryInt(sql);
  }
  int TreeCategories() { return In<QTreeWidget>(*window_, "TreeView1")->topLevelItemCount(); }
  int Websites() { return In<QListWidget>(*window_, "ListView1")->count(); }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  std::unique_ptr<TfrmMain> window_;
  int ended_ = 0;
};

TEST_F(MaintenanceWindowsTest, ClearDataOpensWithNothingChosenAndTomorrowsDate) {
  WithDialog<TfrmClearData>(*window_, Command("N51"), [](TfrmClearData& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("清除历史数据"));
    EXPECT_EQ(dialog.size(), QSize(433, 407));
    QStringList captions;
    for (int i = 1; i <= 10; ++i) {
      auto* box = In<QCheckBox>(dialog, QStringLiteral("CheckBox%1").arg(i).toLatin1().constData());
      captions << box->text();
      EXPECT_FALSE(box->isChecked());
      // Boxes 7 to 10 carry red in their style sheet and boxes 1 to 6 do not.
      EXPECT_EQ(box->styleSheet().contains(QStringLiteral("#ff0000")), i >= 7) << i;
    }
    EXPECT_EQ(captions.join(QLatin1Char(',')),
              QStringLiteral(
                  "新闻,博客,论坛,贴吧,微博,订阅新闻,关键词,关键词分类和栏目,常用网站,自定义信息源网站"));
    auto* picker = In<QDateEdit>(dialog, "DateTimePicker1");
    EXPECT_EQ(picker->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    auto* origins = In<QComboBox>(dialog, "ComboBox1");
    ASSERT_EQ(origins->count(), 3);
    EXPECT_EQ(origins->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(origins->itemText(1), QStringLiteral("非自定义信息来源网站"));
    EXPECT_EQ(origins->itemText(2), QStringLiteral("自定义信息来源网站"));
    EXPECT_EQ(In<QPushButton>(dialog, "Button1")->text(), QStringLiteral("确定清除"));
    EXPECT_TRUE(In<QPushButton>(dialog, "Button1")->isDefault());
    EXPECT_EQ(In<QPushButton>(dialog, "Button2")->text(), QStringLiteral("放弃清除"));
  });
}

TEST_F(MaintenanceWindowsTest, CategoriesGoOnlyWithTheKeywords) {
  WithDialog<TfrmClearData>(*window_, Command("N51"), [this](TfrmClearData& dialog) {
    auto* keywords = In<QCheckBox>(dialog, "CheckBox7");
    auto* categories = In<QCheckBox>(dialog, "CheckBox8");
    // With keywords unchecked, a click on categories is refused: the box stays unchecked and one
    // message is shown. Once keywords are checked, categories can be checked; unchecking keywords
    // then clears categories as well, with no second message, so the list stays at one entry.
    categories->click();
    EXPECT_FALSE(categories->isChecked());
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("清除分类和栏目必须先选择清除关键词!")});
    keywords->click();
    categories->click();
    EXPECT_TRUE(categories->isChecked());
    keywords->click();
    EXPECT_FALSE(categories->isChecked());
    EXPECT_EQ(prompts_.informed.size(), 1);
  });
}

TEST_F(MaintenanceWindowsTest, NothingChosenOrNoKeepsTheDialogOpen) {
  WithDialog<TfrmClearData>(*window_, Command("N51"), [this](TfrmClearData& dialog) {
    // No answers are queued at this point, so the confirmation is answered No, and nothing else
    // happens.
    In<QPushButton>(dialog, "Button1")->click(); // answered No
    EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("数据清除确认|您确定要做数据清除么？")});
    EXPECT_TRUE(prompts_.informed.isEmpty());
    prompts_.answers = {true};
    In<QPushButton>(dialog, "Button1")->click();
    // After a Yes, having no box checked gives this message and the dialog stays open; the count
    // after the dialog shows that no row was removed.
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("请先选择需要清除的数据对像!")});
    EXPECT_TRUE(dialog.isVisible());
  });
  EXPECT_EQ(Count("select count(*) from newstab"), 1);
}

TEST_F(MaintenanceWindowsTest, ClearingEmptiesTheTreeAndTheWebsitesAndCloses) {
  ASSERT_EQ(TreeCategories(), 1);
  ASSERT_EQ(Websites(), 1);
  // A single Yes answers the clear confirmation.
  prompts_.answers = {true};
  QString waitText;
  bool dialogTookClicks = true;
  WithDialog<TfrmClearData>(*window_, Command("N51"), [&](TfrmClearData& dialog) {
    for (const char* box : {"CheckBox1", "CheckBox7", "CheckBox8", "CheckBox9"})
      In<QCheckBox>(dialog, box)->click();
    // Fires in the first repaint of the wait window, while the rows go.
    QTimer::singleShot(0, &dialog, [&] {
      if (QWidget* wait = WaitMsgWindow())
        waitText = wait->findChild<QLabel*>(QStringLiteral("LblMsg"))->text();
      // The dialog is disabled while rows are removed, so it takes no clicks during the work.
      dialogTookClicks = dialog.isEnabled();
    });
    In<QPushButton>(dialog, "Button1")->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  // At that first sample the label shows that no rows have been cleared yet.
  EXPECT_EQ(waitText, QStringLiteral("正在清除数据，已清除 0 条..."));
  EXPECT_FALSE(dialogTookClicks);
  EXPECT_EQ(WaitMsgWindow(), nullptr);
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("数据清除完成!")});
  EXPECT_EQ(Count("select count(*) from newstab"), 0);
  EXPECT_EQ(Count("select count(*) from clstab"), 0);
  // The tree and the website list are reloaded from the emptied tables.
  EXPECT_EQ(TreeCategories(), 0);
  EXPECT_EQ(Websites(), 0);
}

TEST_F(MaintenanceWindowsTest, AnOriginThatMatchesNothingKeepsTheItems) {
  prompts_.answers = {true};
  WithDialog<TfrmClearData>(*window_, Command("N51"), [](TfrmClearData& dialog) {
    In<QCheckBox>(dialog, "CheckBox1")->click();
    In<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(2); // user-named websites only
    In<QPushButton>(dialog, "Button1")->click();
  });
  // The completion message is shown even though the origin filter matched nothing; the item and
  // its category remain.
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("数据清除完成!")});
  EXPECT_EQ(Count("select count(*) from newstab"), 1);
  EXPECT_EQ(TreeCategories(), 1);
}

class ImportWindowTest : public MaintenanceWindowsTest {
protected:
  // A second program folder stands for the older install, with its own first category, so MarkOf
  // can tell which file ends up as news.mdb.
  void SetUp() override {
    MaintenanceWindowsTest::SetUp();
    auto db = old_.CreateDatabase();
    db->Execute("insert into clstab(cls, iord) values('旧版分类', 1)");
  }

  // Picks `path` with the "..." button and confirms.
  void ImportThroughTheDialog(const QString& path) {
    // The chooser is replaced, so the "..." button takes `path` without opening a file dialog.
    window_->Maintenance().SetFileChooser([path] { return path; });
    WithDialog<TfrmCopyData>(*window_, Command("N66"), [&](TfrmCopyData& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("引入旧版数据"));
      EXPECT_EQ(dialog.size(), QSize(417, 230));
      EXPECT_TRUE(In<QLineEdit>(dialog, "Edit1")->isReadOnly());
      In<QToolButton>(dialog, "SpeedButton1")->click();
      EXPECT_EQ(In<QLineEdit>(dialog, "Edit1")->text(), path);
      In<QPushButton>(dialog, "Button1")->click();
      // A failed import keeps the dialog open and a successful one closes it; the tests check this
      // flag for that.
      stayedOpen_ = dialog.isVisible();
    });
  }

  ProgramFolder old_;
  bool stayedOpen_ = false;
};

TEST_F(ImportWindowTest, AnOlderDatabaseReplacesTheCurrentOneAndTheProgramEnds) {
  collect::CollectorLines& lines = window_->CollectorLines();
  // A collector line is started first, so the test can see that the import stops it.
  ASSERT_TRUE(lines.StartCollector(collect::kOrderLineName));
  ImportThroughTheDialog(QString::fromStdString(old_.File("news.mdb")));
  // No line writes into the new file before the program ends.
  EXPECT_FALSE(lines.Running(collect::kOrderLineName));
  // After a successful swap the line cannot be started again, unlike after the failed swap further
  // down.
  EXPECT_FALSE(lines.StartCollector(collect::kOrderLineName));
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("数据库引入成功,您需要重新启动程序!")});
  EXPECT_FALSE(stayedOpen_);
  EXPECT_EQ(ended_, 1);
  // The main connection is closed once the new file is in place.
  EXPECT_FALSE(window_->HasDatabase());
  EXPECT_EQ(MarkOf(folder_.File("news.mdb")), "旧版分类");
  int backups = 0;
  // Exactly one file named news_*.bak must appear in the program folder, and it holds the current
  // categories, so the replaced database is kept as that backup.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.StdPath())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("news_", 0) == 0 && name.ends_with(".bak")) {
      ++backups;
      EXPECT_EQ(MarkOf(entry.path().string()), "当前分类");
    }
  }
  EXPECT_EQ(backups, 1);
}

TEST_F(ImportWindowTest, TheProgramsOwnDatabaseIsRefused) {
  // The path is spelled differently from folder_.File("news.mdb"), yet it is still refused as the
  // program's own database, and nothing is replaced.
  ImportThroughTheDialog(folder_.Path() + QStringLiteral("./news.mdb"));
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("不能引入自身数据库哦!")});
  EXPECT_TRUE(stayedOpen_);
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(window_->HasDatabase());
  EXPECT_EQ(MarkOf(folder_.File("news.mdb")), "当前分类");
}

TEST_F(ImportWindowTest, AnAccessFileOfTheWindowsProgramIsRefused) {
  // A file with a 20-byte header followed by 2048 zero bytes; the import must recognise it as the
  // Windows program's format and refuse it with the message checked below.
  old_.WriteText("jet.mdb", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2048, '\0'));
  ImportThroughTheDialog(QString::fromStdString(old_.File("jet.mdb")));
  ASSERT_EQ(prompts_.informed.size(), 1);
  EXPECT_TRUE(
      prompts_.informed[0].startsWith(QStringLiteral("引入旧版数据库失败!所选文件是 Windows 版程序的")));
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(window_->HasDatabase());
}

TEST_F(ImportWindowTest, ADatabaseStillInUseIsNotReplacedAndTheWindowGoesOn) {
  collect::CollectorLines& lines = window_->CollectorLines();
  ASSERT_TRUE(lines.StartCollector(collect::kOrderLineName));
  // Keeping a second connection open, with a read done through it, holds the file in use, so the
  // swap fails.
  store::Database stillOpen(folder_.File("news.mdb"));
  stillOpen.QueryInt("select count(*) from clstab");
  ImportThroughTheDialog(QString::fromStdString(old_.File("news.mdb")));
  EXPECT_FALSE(lines.Running(collect::kOrderLineName));       // stopped for the swap
  EXPECT_TRUE(lines.StartCollector(collect::kOrderLineName)); // and may start again
  ASSERT_EQ(prompts_.informed.size(), 1);
  EXPECT_TRUE(prompts_.informed[0].startsWith(QStringLiteral("引入旧版数据库失败!")));
  EXPECT_TRUE(stayedOpen_);
  EXPECT_EQ(ended_, 0);
  // The main connection is back and the window reads through it.
  EXPECT_TRUE(window_->HasDatabase());
  EXPECT_EQ(MarkOf(folder_.File("news.mdb")), "当前分类");
  // The window reopened its connection, and the tree still shows the one current category.
  EXPECT_EQ(TreeCategories(), 1);
}

// The browser window stays open over a failed import, which closes the main
// connection and opens another: its favourites go to the new one.
TEST_F(ImportWindowTest, TheBrowserWindowUsesTheConnectionOpenedAfterAFailedImport) {
  // Opens the browser window; Existing() returns the open instance.
  window_->ToolButton4Click();
  Tfrmbrowser* browser = Tfrmbrowser::Existing();
  ASSERT_NE(browser, nullptr);
  {
    // The extra connection makes the import fail; leaving the scope closes it again afterwards.
    store::Database stillOpen(folder_.File("news.mdb"));
    stillOpen.QueryInt("select count(*) from clstab");
    ImportThroughTheDialog(QString::fromStdString(old_.File("news.mdb")));
  }
  ASSERT_TRUE(window_->HasDatabase());
  // The failure message is cleared, so the later checks see only messages raised by the browser.
  prompts_.informed.clear();

  // The queued text answers the name prompt that N14Click raises for a new favourite category.
  prompts_.texts.push_back(QStringLiteral("引入之后"));
  browser->N14Click();
  browser->BuildFavouritesTree();
  EXPECT_EQ(prompts_.informed, QStringList());
  EXPECT_EQ(Count("select count(*) from favorCls where clsname='引入之后'"), 1);
  // The rebuilt favourites tree has two top-level entries, one of them the new category.
  EXPECT_EQ(In<QTreeWidget>(*browser, "TreeView1")->topLevelItemCount(), 2);

  browser->resize(640, 480);
  browser->close();
  // The browser window goes away after the event loop runs, so the test polls for it.
  EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  EXPECT_EQ(prompts_.informed, QStringList());
  // On close the browser writes its width through the current connection; 640 is read back from
  // sysset.
  EXPECT_EQ(Count("select bwidth from sysset"), 640);
}

} // namespace
} // namespace lanshan::gui::testing
