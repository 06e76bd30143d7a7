// The catalogue windows driven through the main window: categories and
// keywords through their dialogs and the tree's menu, batch changes in the
// keyword manager, common websites, the information-source window's commands,
// and the workbook round trips.
#include "gui/app/main_window.h"
#include "gui/catalog/add_keyword_dialog.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/catalog_commands.h"
#include "gui/catalog/category_dialog.h"
#include "gui/catalog/excel_file_dialog.h"
#include "gui/catalog/info_source_table_model.h"
#include "gui/catalog/info_source_window.h"
#include "gui/catalog/keyword_manager_dialog.h"
#include "gui/catalog/keyword_table_model.h"
#include "gui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace lanshan::gui::testing {
namespace {

// The tree as text: "category[keyword,keyword]" per category, in order.
QStringList TreeText(TfrmMain& window) {
  // Top-level items are read as categories and their children as keywords, so a category holding
  // 降准 and 央行 gives "宏观经济[降准,央行]" and an empty one gives "宏观经济[]". A keyword whose own text holds
  // spaces shows with the spaces and no comma.
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  QStringList lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* category = tree->topLevelItem(i);
    QStringList keywords;
    for (int k = 0; k < category->childCount(); ++k)
      keywords << category->child(k)->text(0);
    lines << category->text(0) + QLatin1Char('[') + keywords.join(QLatin1Char(',')) + QLatin1Char(']');
  }
  return lines;
}

// Searches every level for an exact match, so a category or a keyword can be found. With several
// matches it takes the first one returned, and with none it returns nullptr.
QTreeWidgetItem* TreeNode(TfrmMain& window, const QString& text) {
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

class CatalogWindowsTest : public ::testing::Test {
protected:
  // The database is created and filled inside its own braces, so that object is gone before the
  // window opens the same folder. The program ender is replaced by one that does nothing. Links
  // the window opens are recorded in opened_ and not launched. A start that does not reach Running
  // is recorded as a failure, but the window is still returned.
  std::unique_ptr<TfrmMain> StartWindow(const ProgramFolder& folder,
                                        const std::function<void(store::Database&)>& prepare = {}) {
    {
      auto db = folder.CreateDatabase();
      if (prepare) prepare(*db);
    }
    auto window = std::make_unique<TfrmMain>(folder.Path(), prompts_);
    window->SetProgramEnder([] {});
    // Each opened link is stored as "program|address". An empty program therefore gives an entry
    // that starts with "|".
    window->SetLinkOpener([this](const QString& program, const QString& address) {
      opened_ << program + QLatin1Char('|') + address;
    });
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    return window;
  }

  // Looks the action up by object name and returns nullptr when none exists. The tests call
  // through the result directly.
  static QAction* Command(TfrmMain& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }

  static void AddKeywords(store::Database& db, const std::string& category,
                          const std::vector<std::string>& keywords) {
    // The new category's iord is one past the largest one. On an empty clstab, coalesce turns the
    // missing maximum into 1, so the first category gets 2. Each keyword is stored enabled with
    // source 全部 under the id just inserted. An empty list leaves the category with no keywords.
    db.Execute("insert into clstab(cls, iord) values(?, (select coalesce(max(iord), 1) + 1 from clstab))",
               category);
    const auto clsid = db.LastInsertId();
    for (const std::string& keyword : keywords)
      db.Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')", keyword,
                 clsid);
  }

  // The workbook commands' file boxes answered with `workbook`, each checked
  // for its direction and, where given, its title.
  static void ChooseWorkbook(TfrmMain& window, const QString& workbook, bool forSaving,
                             const QString& title = {}) {
    // The lambda captures by value, so it stays valid after this helper returns. Each time the
    // window asks for a file, the saving flag is checked. The title is checked only when a
    // non-empty one was given.
    window.Catalog().SetFileChooser([=](const QString& asked, bool saving) {
      if (!title.isEmpty()) {
        EXPECT_EQ(asked, title);
      }
      EXPECT_EQ(saving, forSaving);
      return workbook;
    });
  }

  // A separate program folder for each test, used by StartWindow to create news.mdb.
  ProgramFolder folder_;
  // Supplies queued text answers (texts) and records each prompt as "caption|text" in asked and
  // each message in informed.
  ScriptedPrompts prompts_;
  // Filled by the link opener set in StartWindow.
  QStringList opened_;
};

TEST_F(CatalogWindowsTest, CategoryAndKeywordAddedThroughTheDialogsShowInTheTree) {
  auto window = StartWindow(folder_);
  QAction* toolButton10 = Command(*window, "ToolButton10");
  ASSERT_TRUE(toolButton10->isEnabled());

  // This is the answer to the category-name prompt. The tree later shows 宏观经济, so the spaces,
  // apostrophe and question mark did not reach the stored name.
  prompts_.texts = {QStringLiteral(" 宏观 经济'? ")};
  EXPECT_TRUE(WithDialog<TfrmCls>(
      *window, [&] { toolButton10->trigger(); },
      [](TfrmCls& dialog) {
        Click(dialog, "addButton");
        Click(dialog, "okButton");
      }));
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("新增分类栏目 |请输入分类栏目名:  ")});
  EXPECT_EQ(TreeText(*window), QStringList{QStringLiteral("宏观经济[]")});

  // With a category selected, N1 opens the keyword dialog with its category list fixed to that
  // category and disabled.
  window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))
      ->setCurrentItem(TreeNode(*window, QStringLiteral("宏观经济")));
  EXPECT_TRUE(WithDialog<TfrmAddKey>(
      *window, [&] { Command(*window, "N1")->trigger(); },
      [](TfrmAddKey& dialog) {
        EXPECT_FALSE(In<QComboBox>(dialog, "clsList")->isEnabled());
        EXPECT_EQ(In<QComboBox>(dialog, "clsList")->currentText(), QStringLiteral("宏观经济"));
        In<QCheckBox>(dialog, "continuousCheck")->setChecked(false);
        In<QLineEdit>(dialog, "keywordEdit")->setText(QStringLiteral(" 降准，央行,利率 "));
        Click(dialog, "saveButton");
      }));
  // The expected text has no comma, so one keyword was stored: the comma and the full-width comma
  // became spaces, and the outer spaces were trimmed.
  EXPECT_EQ(TreeText(*window), QStringList{QStringLiteral("宏观经济[降准 央行 利率]")});
  EXPECT_TRUE(TreeNode(*window, QStringLiteral("宏观经济"))->isExpanded());
}

TEST_F(CatalogWindowsTest, TreeMenuFollowsTheSelectedNodeAndDeletesKeywords) {
  auto window = StartWindow(folder_, [](store::Database& db) {
    AddKeywords(db, "宏观经济", {"降准", "加息"});
  });
  auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
  auto& commands = window->Catalog();

  tree->setCurrentItem(TreeNode(*window, QStringLiteral("降准")));
  // pm1Popup sets which commands are enabled from the current node. For a keyword, N2 is on and N4
  // and N5 are off; for a category, N4 is on and N2 is off.
  commands.pm1Popup();
  EXPECT_FALSE(Command(*window, "N4")->isEnabled());
  EXPECT_FALSE(Command(*window, "N5")->isEnabled());
  EXPECT_TRUE(Command(*window, "N2")->isEnabled());

  // On the portal page of news the switch to news pages is off.
  EXPECT_TRUE(Command(*window, "pm1N70")->isEnabled());
  EXPECT_FALSE(Command(*window, "pm1N71")->isEnabled());

  // N2 deletes the selected keyword 降准, so only 加息 is left under the category.
  Command(*window, "N2")->trigger();
  EXPECT_EQ(TreeText(*window), QStringList{QStringLiteral("宏观经济[加息]")});

  tree->setCurrentItem(TreeNode(*window, QStringLiteral("宏观经济")));
  commands.pm1Popup();
  EXPECT_TRUE(Command(*window, "N4")->isEnabled());
  EXPECT_FALSE(Command(*window, "N2")->isEnabled());
  // N4 on a category that still has a keyword only informs. The message below is the only output
  // checked.
  Command(*window, "N4")->trigger(); // refused: a keyword hangs below
  EXPECT_EQ(prompts_.informed,
            QStringList{QStringLiteral("分类栏目中包含有关键词,不能删除.请先删除该分类栏目下所属的关键词!")});
}

TEST_F(CatalogWindowsTest, ManagerDisablesTheTickedKeywords) {
  auto window = StartWindow(folder_, [](store::Database& db) {
    AddKeywords(db, "宏观经济", {"降准", "加息", "汇率"});
  });
  // The lambda captures this to read prompts_. A fatal assertion inside it leaves only the lambda,
  // not the whole test.
  EXPECT_TRUE(WithDialog<Tfrmkeyword>(
      *window, [&] { Command(*window, "ToolButton3")->trigger(); },
      [this](Tfrmkeyword& manager) {
        KeywordTableModel& model = manager.Model();
        ASSERT_EQ(model.rowCount(), 3);
        // With nothing ticked, the batch button only informs and opens no picker.
        Click(manager, "batchEnabledButton");
        EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("请先勾选需要批量修改启用状态的关键词!")});

        // The first two rows are ticked through the model's Tick column with CheckStateRole, as a
        // click on the check box would.
        for (int row = 0; row < 2; ++row)
          model.setData(model.index(row, KeywordTableModel::Tick), Qt::Checked, Qt::CheckStateRole);
        EXPECT_TRUE(WithDialog<TfrmeditQYZT>(
            manager, [&] { Click(manager, "batchEnabledButton"); },
            [](TfrmeditQYZT& picker) {
              // The picker opens with enabledCheck ticked. Unticking it and confirming disables
              // both ticked rows.
              EXPECT_TRUE(In<QCheckBox>(picker, "enabledCheck")->isChecked());
              In<QCheckBox>(picker, "enabledCheck")->setChecked(false);
              Click(picker, "okButton");
            }));
        // The grid shows the change and keeps the ticks.
        EXPECT_FALSE(model.Row(0).enabled);
        EXPECT_FALSE(model.Row(1).enabled);
        EXPECT_TRUE(model.Row(2).enabled);
        EXPECT_EQ(model.TickedIds().size(), 2u);
        Click(manager, "okButton");
      }));
  // The disabled keywords are missing from the tree and the untouched 汇率 remains, so the tree
  // lists enabled keywords only.
  EXPECT_EQ(TreeText(*window), QStringList{QStringLiteral("宏观经济[汇率]")});
}

TEST_F(CatalogWindowsTest, CommonWebsiteAddedEditedAndDeleted) {
  // With pageopenstyle set to 默认浏览器, N6 hands the address to the link opener with an empty
  // program.
  auto window = StartWindow(
      folder_, [](store::Database& db) { db.Execute("update sysset set pageopenstyle='默认浏览器'"); });
  auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));

  EXPECT_TRUE(WithDialog<Tfrmaddweb>(
      *window, [&] { Command(*window, "N7")->trigger(); },
      [this](Tfrmaddweb& dialog) {
        In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("新浪财经"));
        In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("a.cn"));
        // "a.cn" is rejected with a message and the dialog stays open. The second click below,
        // with the longer address, closes it.
        Click(dialog, "okButton"); // too short: the dialog stays
        EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("网址输入错误!")});
        In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("FINANCE.SINA.COM.CN"));
        Click(dialog, "okButton");
      }));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("新浪财经"));

  list->setCurrentItem(list->item(0));
  EXPECT_TRUE(WithDialog<Tfrmaddweb>(
      *window, [&] { Command(*window, "N9")->trigger(); },
      [](Tfrmaddweb& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑常用网站信息"));
        EXPECT_EQ(In<QLineEdit>(dialog, "Edit2")->text(), QStringLiteral("http://finance.sina.com.cn"));
        In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("新浪"));
        Click(dialog, "okButton");
      }));
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("新浪"));

  Command(*window, "N6")->trigger(); // opened in the default browser
  EXPECT_EQ(opened_, QStringList{QStringLiteral("|http://finance.sina.com.cn")});

  Command(*window, "N8")->trigger();
  EXPECT_EQ(list->count(), 0);
  // After the only site is deleted, the menu disables N8 and keeps N7 (add) enabled.
  window->Catalog().PopupMenu1Popup();
  EXPECT_FALSE(Command(*window, "N8")->isEnabled());
  EXPECT_TRUE(Command(*window, "N7")->isEnabled());
  // Reads news.mdb directly, to show that the delete reached the weblink table and not only the
  // list.
  EXPECT_TRUE(store::Database(folder_.File("news.mdb")).QueryInt("select count(*) from weblink") == 0);
}

TEST_F(CatalogWindowsTest, WebsiteInsideTheProgramBecomesAnOutsidePage) {
  auto window = StartWindow(folder_, [](store::Database& db) {
    // With 系统内部, N6 does not use the link opener. Instead the window switches to an Outside view
    // with no subject and appends the address to its history.
    db.Execute("update sysset set pageopenstyle='系统内部'");
    db.Execute("insert into weblink(webname, website) values('本机', 'http://127.0.0.1:1/')");
  });
  auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));
  list->setCurrentItem(list->item(0));
  Command(*window, "N6")->trigger();
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_EQ(window->View().viewKind, pages::ViewState::Outside);
  EXPECT_TRUE(window->View().subject.empty());
  ASSERT_FALSE(window->View().historyList.empty());
  EXPECT_EQ(window->View().historyList.back(), "http://127.0.0.1:1/");
}

TEST_F(CatalogWindowsTest, ExportedKeywordsImportIntoAFreshProgramFolder) {
  // Path() is joined to the file name with no separator added, so it must already end with one.
  const QString workbook = folder_.Path() + QStringLiteral("keywords.xlsx");
  QStringList exported;
  {
    auto window = StartWindow(folder_, [](store::Database& db) {
      AddKeywords(db, "宏观经济", {"降准", "加息"});
      AddKeywords(db, "行业", {"芯片"});
      // 加息 is disabled before export. The one disabled row counted after import shows that the
      // enabled state travels through the workbook.
      db.Execute("update keystrings set isvalid=0 where keyword='加息'");
    });
    exported = TreeText(*window);
    ChooseWorkbook(*window, workbook, true, QStringLiteral("导出关键词保存为..."));
    Command(*window, "N12")->trigger();
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导出关键词完成，保存在文件:") + workbook});
  }

  ProgramFolder fresh;
  // prompts_ is shared by both windows. Clearing it leaves only the import message to compare.
  prompts_.informed.clear();
  auto window = StartWindow(fresh);
  ChooseWorkbook(*window, workbook, false);
  Command(*window, "N13")->trigger();
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导入关键词完成! ")});
  EXPECT_EQ(TreeText(*window), exported);
  EXPECT_EQ(
      store::Database(fresh.File("news.mdb")).QueryInt("select count(*) from keystrings where isvalid=0"), 1);
}

TEST_F(CatalogWindowsTest, CommonWebsitesMoveThroughAWorkbookAndOverwritingIsAsked) {
  const QString workbook = folder_.Path() + QStringLiteral("websites.xlsx");
  {
    auto window = StartWindow(folder_, [](store::Database& db) {
      db.Execute("insert into weblink(webname, website) values('新浪', 'http://sina.com.cn')");
      db.Execute("insert into weblink(webname, website) values('搜狐', 'http://sohu.com')");
    });
    // This chooser checks neither title nor direction. Both exports below get the same path.
    window->Catalog().SetFileChooser([&](const QString&, bool) { return workbook; });
    Command(*window, "N44")->trigger();
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导出常用网站完成，保存在文件:") + workbook});
    const QDateTime written = QFileInfo(workbook).lastModified();

    prompts_.informed.clear();
    // The second export finds the workbook present and asks before writing. The scripted answer is
    // No, so no completion message appears and the file's modification time stays the same.
    Command(*window, "N44")->trigger(); // the file exists: answered No
    EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("询问|该文件已经存在，要覆盖吗？")});
    EXPECT_TRUE(prompts_.informed.isEmpty());
    EXPECT_EQ(QFileInfo(workbook).lastModified(), written);
  }

  ProgramFolder fresh;
  prompts_.informed.clear();
  auto window = StartWindow(fresh);
  window->Catalog().SetFileChooser([&](const QString&, bool) { return workbook; });
  Command(*window, "N45")->trigger();
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导入常用网站完成! ")});
  auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));
  ASSERT_EQ(list->count(), 2);
  // The import keeps the workbook's row order: 新浪 then 搜狐.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("新浪"));
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("搜狐"));
}

// Continuous entry by keyboard alone: Enter walks text → (category) →
// source → 保存 and Enter there saves; the category list locked by the
// tree's add is passed over.
TEST_F(CatalogWindowsTest, KeywordsAreEnteredByKeyboardAlone) {
  // The category is created with no keywords, and the tree selection locks the dialog's category
  // list to it. Enter therefore moves from the text straight to the source list.
  auto window = StartWindow(folder_, [](store::Database& db) { AddKeywords(db, "宏观经济", {}); });
  window->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))
      ->setCurrentItem(TreeNode(*window, QStringLiteral("宏观经济")));
  EXPECT_TRUE(WithDialog<TfrmAddKey>(
      *window, [&] { Command(*window, "N1")->trigger(); },
      [](TfrmAddKey& dialog) {
        auto* text = In<QLineEdit>(dialog, "keywordEdit");
        for (const QString& keyword : {QStringLiteral("cpi"), QStringLiteral("ppi")}) {
          text->setFocus();
          QTest::keyClicks(text, keyword);
          QTest::keyClick(text, Qt::Key_Return);
          EXPECT_EQ(dialog.focusWidget(), In<QComboBox>(dialog, "sourceList"));
          QTest::keyClick(In<QComboBox>(dialog, "sourceList"), Qt::Key_Return);
          EXPECT_EQ(dialog.focusWidget(), In<QPushButton>(dialog, "saveButton"));
          // Enter (not Return) on the focused save button saves. The text is cleared and focus
          // returns to it for the next keyword.
          QTest::keyClick(In<QPushButton>(dialog, "saveButton"), Qt::Key_Enter);
          EXPECT_TRUE(text->text().isEmpty()) << keyword.toStdString(); // saved; ready for the next one
          EXPECT_EQ(dialog.focusWidget(), text);
        }
        Click(dialog, "cancelButton");
      }));
  // ppi, entered second, comes first, so the tree lists the newer keyword above the older one.
  // Cancel after the saves keeps both.
  EXPECT_EQ(TreeText(*window), QStringList{QStringLiteral("宏观经济[ppi,cpi]")});
}

TEST_F(CatalogWindowsTest, EnterOnTheWebsiteDialogsButtonConfirms) {
  auto window = StartWindow(folder_);
  EXPECT_TRUE(WithDialog<Tfrmaddweb>(
      *window, [&] { Command(*window, "N7")->trigger(); },
      [](Tfrmaddweb& dialog) {
        auto* name = In<QLineEdit>(dialog, "Edit1");
        name->setText(QStringLiteral("新浪"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), In<QLineEdit>(dialog, "Edit2")); // fields still move on
        // "sina.com.cn" passes the address check that rejects "a.cn".
        In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("sina.com.cn"));
        QTest::keyClick(In<QLineEdit>(dialog, "Edit2"), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), In<QPushButton>(dialog, "okButton"));
        QTest::keyClick(In<QPushButton>(dialog, "okButton"), Qt::Key_Return);
        // If Return did not confirm, the dialog is rejected by hand so WithDialog can finish, and
        // the failure is then reported.
        const bool stillOpen = dialog.isVisible();
        if (stillOpen) dialog.reject();
        EXPECT_FALSE(stillOpen);
      }));
  auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("新浪"));
}

// Exports write .xlsx: the save dialog offers nothing else, and a typed
// ".xls" name gets the ending of what is written.
TEST_F(CatalogWindowsTest, ExportOffersOnlyTheFormatItWrites) {
  QFileDialog saving;
  // The save form offers only *.xlsx, while the open form also accepts *.xls.
  SetUpExcelFileDialog(saving, true);
  EXPECT_EQ(saving.nameFilters(), QStringList{QStringLiteral("EXCEL文件 (*.xlsx)")});
  EXPECT_EQ(saving.acceptMode(), QFileDialog::AcceptSave);
  QFileDialog opening;
  SetUpExcelFileDialog(opening, false);
  EXPECT_EQ(opening.nameFilters(), QStringList{QStringLiteral("EXCEL文件 (*.xlsx *.xls)")});

  auto window = StartWindow(folder_, [](store::Database& db) {
    db.Execute("insert into weblink(webname, website) values('新浪', 'http://sina.com.cn')");
  });
  // The chooser returns a name ending in .xls. The message and the missing .xls file show that
  // .xlsx was written in its place.
  window->Catalog().SetFileChooser(
      [&](const QString&, bool) { return folder_.Path() + QStringLiteral("sites.xls"); });
  Command(*window, "N44")->trigger();
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导出常用网站完成，保存在文件:") + folder_.Path() +
                                           QStringLiteral("sites.xlsx")});
  EXPECT_FALSE(QFileInfo::exists(folder_.Path() + QStringLiteral("sites.xls")));
}

TEST_F(CatalogWindowsTest, InfoSourceWindowOpensFromToolButtonAndMenuItem) {
  auto window = StartWindow(folder_, [](store::Database& db) {
    db.Execute("insert into websource(webname, website, newstype, idepth) values('新浪', 'http://sina.com', "
               "'新闻', 1)");
  });
  // Both the tool button and the menu item must open the same window showing the one websource
  // row. The command name labels any failure.
  for (const char* command : {"ToolButton2", "N50"}) {
    ASSERT_TRUE(Command(*window, command)->isEnabled()) << command;
    EXPECT_TRUE(WithDialog<TfrmWebSource>(
        *window, [&] { Command(*window, command)->trigger(); },
        [](TfrmWebSource& sources) {
          EXPECT_EQ(sources.Model().rowCount(), 1);
          Click(sources, "okButton");
        }))
        << command;
  }
}

TEST_F(CatalogWindowsTest, InfoSourcesMoveThroughAWorkbookIntoAnotherProgramFolder) {
  const QString workbook = folder_.Path() + QStringLiteral("sources.xlsx");
  {
    auto window = StartWindow(folder_, [](store::Database& db) {
      db.Execute(
          "insert into websource(webname, website, newstype, idepth) values('新浪', 'http://sina.com', "
          "'新闻', 2), ('论坛', 'http://bbs.example.com', '论坛', 0)");
    });
    ASSERT_TRUE(Command(*window, "N57")->isEnabled());
    ChooseWorkbook(*window, workbook, true, QStringLiteral("导出信息源网站保存为..."));
    Command(*window, "N57")->trigger();
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("导出信息源网站完成，保存在文件:") + workbook});
  }

  ProgramFolder fresh;
  prompts_.informed.clear();
  auto window = StartWindow(fresh);
  ChooseWorkbook(*window, workbook, false, QStringLiteral("请选择信息源网站EXCEL文件..."));
  // The second import finds both addresses already stored. It imports nothing and names the
  // skipped sites in workbook order, comma-separated, so the table still holds 2 rows.
  Command(*window, "N58")->trigger();
  Command(*window, "N58")->trigger();
  EXPECT_EQ(
      prompts_.informed,
      QStringList({QStringLiteral("导入信息源网站完成! "),
                   QStringLiteral("导入信息源网站完成，以下网站名它们的网址已存在，放弃导入:新浪,论坛")}));
  store::Database imported(fresh.File("news.mdb"));
  EXPECT_EQ(imported.QueryInt("select count(*) from websource"), 2);
  // idepth 2 and the 论坛 type survive the round trip.
  EXPECT_EQ(imported.QueryInt("select idepth from websource where webname='新浪'"), 2);
  EXPECT_EQ(imported.QueryText("select newstype from websource where webname='论坛'"), "论坛");
}

} // namespace
} // namespace lanshan::gui::testing
