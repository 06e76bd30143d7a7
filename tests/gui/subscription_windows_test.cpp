// The subscription windows through their dialogs: the category window, the
// page window with the reused website dialog and picker, the tree's pop-up
// menu and what the main window does after each window closes.
#include "core/catalog/subscription_tree.h"
#include "gui/app/main_window.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/grid_footer.h"
#include "gui/catalog/subscribed_page_dialog.h"
#include "gui/catalog/subscribed_page_table_model.h"
#include "gui/catalog/subscription_category_dialog.h"
#include "gui/catalog/subscription_commands.h"
#include "gui/catalog/ticked_table_model.h"
#include "gui/widgets/widget_helpers.h"
#include "gui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace lanshan::gui::testing {
namespace {

// Collects every entry's text in order, so a test can compare a whole list at once.
QStringList ComboEntries(QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i)
    entries << list->itemText(i);
  return entries;
}

// "category[page,page]" per top-level node, in order.
QStringList TreeText(QTreeWidget* tree) {
  QStringList lines;
  // Only two levels are read; a category without pages gives "name[]".
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* category = tree->topLevelItem(i);
    QStringList pages;
    for (int k = 0; k < category->childCount(); ++k)
      pages << category->child(k)->text(0);
    lines << category->text(0) + QLatin1Char('[') + pages.join(QLatin1Char(',')) + QLatin1Char(']');
  }
  return lines;
}

// The footer under the name and the address columns.
QString FooterText(QWidget& window) {
  auto* footer = In<GridFooter>(window, "gridFooter");
  // The two footer cells joined by '|'; a label under Name and a count of 1 under Address give
  // "网站数 |1".
  return footer->Text(SubscribedPageTableModel::Name) + QLatin1Char('|') +
         footer->Text(SubscribedPageTableModel::Address);
}

// "name|address|category" per grid row.
QStringList GridText(SubscribedPageTableModel& model) {
  // Reads through DisplayRole, so each cell appears as the grid shows it, with the category given
  // by its name.
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column : {SubscribedPageTableModel::Name, SubscribedPageTableModel::Address,
                       SubscribedPageTableModel::Category})
      cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The commands on a stand-in window: its tree is rebuilt from the database,
// and the reloads and stop requests are counted.
class SubscriptionWindowsTest : public ::testing::Test {
protected:
  // Both actions start disabled so the tests can prove that building SubscriptionCommands enables
  // them; the commands reach the database through a lambda, so they always see db_, and their
  // reloads and stop requests are counted by the fixture.
  void SetUp() override {
    db_ = folder_.CreateDatabase();
    tree_ = new QTreeWidget(&host_);
    n106_ = Named(new QAction(&host_), "N106");
    n107_ = Named(new QAction(&host_), "N107");
    n106_->setEnabled(false);
    n107_->setEnabled(false);
    commands_ = new SubscriptionCommands({.prompts = prompts_,
                                          .window = &host_,
                                          .tree = tree_,
                                          .categoriesItem = n106_,
                                          .pagesItem = n107_,
                                          .db = [this] { return db_.get(); },
                                          .reloadTree = [this](const QString&) { Reload(); },
                                          .endSubscriptionPass = [this] { ++stopRequests_; }});
  }

  // Stands in for the main window's tree rebuild: each call is counted, then the tree is cleared
  // and refilled from LoadSubscriptionTree, so tests can check both how often it ran and the
  // resulting order.
  void Reload() {
    ++reloads_;
    tree_->clear();
    for (const auto& category : catalog::LoadSubscriptionTree(*db_).categories) {
      auto* node = new QTreeWidgetItem(tree_, {FromStd(category.name)});
      for (const auto& page : category.pages)
        new QTreeWidgetItem(node, {FromStd(page.name)});
    }
  }

  void AddCategories(std::initializer_list<const char*> names) {
    // Positions start at 2 and rise by one per name, so categories keep the order given; {"财经",
    // "科技"} get 2 and 3.
    int position = 2;
    for (const char* name : names)
      db_->Execute("insert into ordertop(topname, iord) values(?, ?)", std::string(name), position++);
  }

  void AddPage(const char* name, const char* address, const char* category) {
    // The category is found by name in a subquery; a name that matches no category gives a NULL
    // topid.
    db_->Execute("insert into orderpage(webname, website, topid) "
                 "values(?, ?, (select id from ordertop where topname=?))",
                 std::string(name), std::string(address), std::string(category));
  }

  // The page window opened by N107, `script` run on it.
  bool WithPageWindow(const std::function<void(TfrmOrderPage&)>& script) {
    // Returns WithDialog's result, which the tests read as whether the page window opened.
    return WithDialog<TfrmOrderPage>(
        host_, [this] { n107_->trigger(); }, script);
  }

  ProgramFolder folder_;
  std::unique_ptr<store::Database> db_;
  ScriptedPrompts prompts_;
  // host_ is the Qt parent of the tree and both actions, so they are destroyed with it.
  QWidget host_;
  QTreeWidget* tree_ = nullptr;
  QAction* n106_ = nullptr;
  QAction* n107_ = nullptr;
  SubscriptionCommands* commands_ = nullptr;
  int reloads_ = 0;
  int stopRequests_ = 0;
};

TEST_F(SubscriptionWindowsTest, CategoryWindowAddsRenamesMovesAndDeletes) {
  // SetUp left both actions disabled, so being enabled here shows the commands turned them on.
  EXPECT_TRUE(n106_->isEnabled());
  EXPECT_TRUE(n107_->isEnabled());
  AddCategories({"财经"});
  AddPage("新浪", "http://finance.sina.com.cn/", "财经");
  // Three typed answers used in order: the first, with spaces, a quote and a question mark, is
  // stored as "科技新闻"; the other two answer the two edits.
  prompts_.texts = {QStringLiteral(" 科技 新闻'? "), QStringLiteral("科技"), QStringLiteral("财经")};
  const bool ran = WithDialog<TfrmOrderCls>(
      host_, [this] { n106_->trigger(); },
      [this](TfrmOrderCls& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("订阅栏目管理"));
        auto* grid = In<QTableWidget>(dialog, "grid");
        auto names = [grid] {
          QStringList out;
          for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->item(row, 0)->text();
          return out;
        };
        Click(dialog, "addButton"); // cleaned, placed last and made current
        EXPECT_EQ(names(), QStringList({QStringLiteral("财经"), QStringLiteral("科技新闻")}));
        EXPECT_EQ(grid->currentRow(), 1);
        Click(dialog, "downButton"); // the last row stays
        // Up from row 1 swaps the two rows, and the moved row stays current at 0.
        Click(dialog, "upButton");
        EXPECT_EQ(names(), QStringList({QStringLiteral("科技新闻"), QStringLiteral("财经")}));
        EXPECT_EQ(grid->currentRow(), 0);
        // Edit renames the current row to the second answer.
        Click(dialog, "editButton");
        EXPECT_EQ(names().first(), QStringLiteral("科技"));
        grid->setCurrentCell(1, 0);
        Click(dialog, "editButton"); // "财经" again: nothing to do
        // The current row is "财经", which has the page 新浪 under it, so deletion is refused with a
        // notice and no question.
        Click(dialog, "deleteButton");
        EXPECT_EQ(names(), QStringList({QStringLiteral("科技"), QStringLiteral("财经")}));
        grid->setCurrentCell(0, 0);
        Click(dialog, "deleteButton"); // no page below: deleted without a question
        EXPECT_EQ(names(), QStringList{QStringLiteral("财经")});
        Click(dialog, "okButton");
      });
  EXPECT_TRUE(ran);
  // Only the add and the two edits asked for text; neither delete asked anything.
  EXPECT_EQ(prompts_.asked, QStringList({QStringLiteral("新增订阅栏目 |请输入订阅栏目名:  "),
                                         QStringLiteral("修改订阅栏目  |请输入新的订阅栏目名:  "),
                                         QStringLiteral("修改订阅栏目  |请输入新的订阅栏目名:  ")}));
  EXPECT_EQ(prompts_.informed,
            QStringList{QStringLiteral(
                "订阅栏目[财经]下有订阅网页存在，请先清除该订阅栏目下的所有订阅网页再来删除栏目!")});
  // The tree is reloaded once, after the window closes with OK, not once per change.
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(stopRequests_, 0); // the pages did not change
  // The new category was renamed to 科技 and then deleted, leaving only 财经 and its page.
  EXPECT_EQ(TreeText(tree_), QStringList{QStringLiteral("财经[新浪]")});
}

TEST_F(SubscriptionWindowsTest, NoPageIsAddedBeforeACategoryExists) {
  WithPageWindow([this](TfrmOrderPage& window) {
    // With no category, the add button gives a notice and never opens the website dialog, so
    // WithDialog returns false.
    const bool dialogOpened = WithDialog<Tfrmaddweb>(
        window, [&] { Click(window, "addButton"); }, [](Tfrmaddweb& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("订阅栏目尚未设置，请先设置好栏目!")});
    Click(window, "okButton");
  });
  // Nothing changed, so closing neither reloads the tree nor asks the running pass to stop.
  EXPECT_EQ(reloads_, 0);
  EXPECT_EQ(stopRequests_, 0);
}

TEST_F(SubscriptionWindowsTest, PagesAreAddedThroughTheWebsiteDialogAndStopTheRunningPass) {
  AddCategories({"财经", "科技"});
  const bool ran = WithPageWindow([this](TfrmOrderPage& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("订阅网页管理"));
    EXPECT_EQ(window.size(), QSize(589, 547));
    EXPECT_TRUE(In<QLabel>(window, "noteLabel")->text().startsWith(QStringLiteral("请注意：订阅的网页地址")));
    WithDialog<Tfrmaddweb>(
        window, [&] { Click(window, "addButton"); },
        [this](Tfrmaddweb& dialog) {
          EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增订阅网页"));
          EXPECT_EQ(In<QLabel>(dialog, "kindLabel")->text(), QStringLiteral("栏  目"));
          auto* kinds = In<QComboBox>(dialog, "kindList");
          EXPECT_EQ(ComboEntries(kinds), QStringList({QStringLiteral("财经"), QStringLiteral("科技")}));
          EXPECT_EQ(kinds->currentIndex(), 0);
          EXPECT_TRUE(kinds->isVisibleTo(&dialog));
          // For subscribed pages only the category list is shown; the mode list stays hidden.
          EXPECT_FALSE(In<QComboBox>(dialog, "modeList")->isVisibleTo(&dialog));
          In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("本地"));
          // An address with the file scheme is refused with a notice.
          In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("file:///etc/passwd.txt"));
          Click(dialog, "okButton"); // refused: the dialog stays
          EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("网址输入有错，请仔细检查!")});
          In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("新浪科技"));
          In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("Tech.SINA.com.cn/Roll"));
          kinds->setCurrentIndex(1);
          Click(dialog, "okButton");
        });
    // The same address again, under another name: refused.
    WithDialog<Tfrmaddweb>(
        window, [&] { Click(window, "addButton"); },
        [](Tfrmaddweb& dialog) {
          In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("别名"));
          // Duplicates are found on the normalised address, so this http form of the same page is
          // refused even under another name.
          In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("http://tech.sina.com.cn/roll"));
          Click(dialog, "okButton");
        });
    EXPECT_EQ(prompts_.informed.last(),
              QStringLiteral("订阅网页:http://tech.sina.com.cn/roll已经存在,不能重复添加!"));
    EXPECT_EQ(GridText(window.Model()),
              QStringList{QStringLiteral("新浪科技|http://tech.sina.com.cn/roll|科技")});
    EXPECT_EQ(FooterText(window), QStringLiteral("网站数 |1"));
    // The add set Changed; closing with it set gives one stop request and one tree reload.
    EXPECT_TRUE(window.Changed());
    Click(window, "okButton");
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(stopRequests_, 1);
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(TreeText(tree_), QStringList({QStringLiteral("财经[]"), QStringLiteral("科技[新浪科技]")}));
}

TEST_F(SubscriptionWindowsTest, EditingShowsTheRowAndStoresTheNormalisedAddress) {
  AddCategories({"财经", "科技"});
  AddPage("新浪", "http://finance.sina.com.cn/", "财经");
  AddPage("网易", "http://money.163.com/", "科技");
  WithPageWindow([](TfrmOrderPage& window) {
    auto* grid = In<QTableView>(window, "grid");
    // The name cell of row 1, whose centre is where the mouse is clicked.
    const QModelIndex second = grid->model()->index(1, SubscribedPageTableModel::Name);
    WithDialog<Tfrmaddweb>(
        window,
        [&] {
          // A double click on a row edits it.
          EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
          grid->selectRow(1);
          // The view takes a double click only on the row its press went to.
          const QPoint at = grid->visualRect(second).center();
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        },
        [](Tfrmaddweb& dialog) {
          EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改订阅网页"));
          // Editing shows a different label from adding.
          EXPECT_EQ(In<QLabel>(dialog, "kindLabel")->text(), QStringLiteral("类  别:"));
          EXPECT_EQ(In<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("网易"));
          EXPECT_EQ(In<QComboBox>(dialog, "kindList")->currentText(), QStringLiteral("科技"));
          In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("MONEY.163.com/stock"));
          // Moves the page to the first category, 财经.
          In<QComboBox>(dialog, "kindList")->setCurrentIndex(0);
          Click(dialog, "okButton");
        });
    EXPECT_EQ(GridText(window.Model()),
              QStringList({QStringLiteral("新浪|http://finance.sina.com.cn/|财经"),
                           QStringLiteral("网易|http://money.163.com/stock|财经")}));
    Click(window, "okButton");
  });
  EXPECT_EQ(db_->QueryText("select website from orderpage where webname='网易'"),
            "http://money.163.com/stock");
  EXPECT_EQ(TreeText(tree_), QStringList({QStringLiteral("财经[网易,新浪]"), QStringLiteral("科技[]")}));
}

TEST_F(SubscriptionWindowsTest, BatchCategoryNeedsTicksAndMovesTheTickedPages) {
  AddCategories({"财经", "科技"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "财经");
  AddPage("C", "http://c.com/", "财经");
  WithPageWindow([this](TfrmOrderPage& window) {
    const auto picker = [&](const std::function<void(TfrmEditCJFS&)>& script) {
      return WithDialog<TfrmEditCJFS>(
          window, [&] { Click(window, "batchClsButton"); }, script);
    };
    // With nothing ticked, the batch button gives a notice and no picker opens.
    EXPECT_FALSE(picker([](TfrmEditCJFS& dialog) { dialog.reject(); }));
    EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("请先勾选需要批量修改所属栏目的网页!")});

    SubscribedPageTableModel& model = window.Model();
    QStringList menu;
    for (const QAction* action : In<QMenu>(window, "gridMenu")->actions())
      if (!action->isSeparator()) menu << action->text();
    EXPECT_EQ(menu, QStringList({QStringLiteral("新增订阅网页&"), QStringLiteral("修改订阅网页&"),
                                 QStringLiteral("删除订阅网页&"), QStringLiteral("全部选中&"),
                                 QStringLiteral("取消选中&"), QStringLiteral("批改订阅栏目&")}));
    // Ticks all three rows, unticks B and makes C current, to show that the batch moves ticked
    // rows and keeps the current one.
    In<QAction>(window, "tickAllItem")->trigger();
    model.setData(model.index(1, SubscribedPageTableModel::Tick), Qt::Unchecked, Qt::CheckStateRole);
    In<QTableView>(window, "grid")->selectRow(2);
    // Cancelling the picker changes nothing, so Changed stays false.
    picker([](TfrmEditCJFS& dialog) { Click(dialog, "cancelButton"); });
    EXPECT_FALSE(window.Changed());
    picker([](TfrmEditCJFS& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("批量修改订阅栏目"));
      EXPECT_EQ(In<QLabel>(dialog, "pickerLabel")->text(), QStringLiteral("栏目名称"));
      auto* list = In<QComboBox>(dialog, "cjfsList");
      EXPECT_EQ(ComboEntries(list), QStringList({QStringLiteral("财经"), QStringLiteral("科技")}));
      list->setCurrentIndex(1);
      Click(dialog, "okButton");
    });
    // Only the ticked rows A and C move; the unticked B keeps 财经.
    EXPECT_EQ(GridText(model),
              QStringList({QStringLiteral("A|http://a.com/|科技"), QStringLiteral("B|http://b.com/|财经"),
                           QStringLiteral("C|http://c.com/|科技")}));
    EXPECT_EQ(In<QTableView>(window, "grid")->currentIndex().row(), 2); // the current row stays
    // The ticks survive the batch change.
    EXPECT_EQ(model.TickedIds().size(), 2u);
    Click(window, "okButton");
  });
  EXPECT_EQ(stopRequests_, 1);
  EXPECT_EQ(TreeText(tree_), QStringList({QStringLiteral("财经[B]"), QStringLiteral("科技[C,A]")}));
}

TEST_F(SubscriptionWindowsTest, DeletingAsksFirstAndKeepsTicksOnReload) {
  AddCategories({"财经"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "财经");
  WithPageWindow([this](TfrmOrderPage& window) {
    SubscribedPageTableModel& model = window.Model();
    // B, row 1, is ticked, yet both questions name A: deletion works on the current row 0, not on
    // the ticks.
    model.setData(model.index(1, SubscribedPageTableModel::Tick), Qt::Checked, Qt::CheckStateRole);
    Click(window, "deleteButton"); // answered No
    EXPECT_EQ(model.rowCount(), 2);
    // Only the second delete gets a Yes.
    prompts_.answers = {true};
    Click(window, "deleteButton");
    EXPECT_EQ(prompts_.asked, QStringList({QStringLiteral("删除订阅网页确认|您确定要删除订阅网页：A吗?"),
                                           QStringLiteral("删除订阅网页确认|您确定要删除订阅网页：A吗?")}));
    EXPECT_EQ(GridText(model), QStringList{QStringLiteral("B|http://b.com/|财经")});
    EXPECT_EQ(FooterText(window), QStringLiteral("网站数 |1"));
    // A page added later keeps the tick of B.
    WithDialog<Tfrmaddweb>(
        window, [&] { Click(window, "addButton"); },
        [](Tfrmaddweb& dialog) {
          In<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("C"));
          In<QLineEdit>(dialog, "Edit2")->setText(QStringLiteral("c.com.cn"));
          Click(dialog, "okButton");
        });
    ASSERT_EQ(model.rowCount(), 2);
    // After the add, B is row 0 and keeps its tick, while the new C starts unticked.
    EXPECT_EQ(model.TickedIds(), std::vector<std::int64_t>{model.Row(0).id});
    window.reject(); // closed without "确  定": the change still counts
  });
  // Closing by reject still counts the change, so one stop request; A deleted and C added leave
  // two rows.
  EXPECT_EQ(stopRequests_, 1);
  EXPECT_EQ(db_->QueryInt("select count(*) from orderpage"), 2);
}

// The page grid ticks like every other ticked grid, through the shared model.
TEST_F(SubscriptionWindowsTest, PageGridIsASharedTickedModel) {
  AddCategories({"财经"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "财经");
  WithPageWindow([](TfrmOrderPage& window) {
    const SubscribedPageTableModel& pages = window.Model();
    // The same model seen through its base: RowOf maps an id to its row and gives -1 for an id it
    // does not hold.
    TickedTableModel& ticked = window.Model();
    EXPECT_EQ(ticked.RowOf(pages.Row(1).id), 1);
    EXPECT_EQ(ticked.RowOf(-1), -1);
    ticked.TickAll(true);
    EXPECT_EQ(ticked.TickedIds(), std::vector<std::int64_t>({pages.Row(0).id, pages.Row(1).id}));
    // The tick column must be user-checkable for clicks and Space to toggle it.
    EXPECT_EQ(ticked.flags(ticked.index(0, TickedTableModel::kTickColumn)) & Qt::ItemIsUserCheckable,
              Qt::ItemIsUserCheckable);
    window.reject();
  });
}

TEST_F(SubscriptionWindowsTest, RightButtonSelectsTheRowUnderItAndOpensTheGridMenu) {
  AddCategories({"财经"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "财经");
  WithPageWindow([](TfrmOrderPage& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* grid = In<QTableView>(window, "grid");
    auto* menu = In<QMenu>(window, "gridMenu");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
    // Emitting the signal directly drives the slot without a real right click; the slot makes the
    // row under the point current and shows the grid menu.
    Q_EMIT grid->customContextMenuRequested(
        grid->visualRect(grid->model()->index(1, SubscribedPageTableModel::Name)).center());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    window.reject();
  });
}

TEST_F(SubscriptionWindowsTest, TabWalksThePageWindowInItsLayout) {
  WithPageWindow([](TfrmOrderPage& window) {
    QWidget* grid = In<QTableView>(window, "grid");
    QStringList order;
    QWidget* at = grid;
    // Walks the focus chain from the grid, keeping tab-focusable direct children of the window;
    // the cap of 20 ends the loop if the chain never comes back to the grid.
    do {
      if (at->parentWidget() == &window && (at->focusPolicy() & Qt::TabFocus)) order << at->objectName();
      at = at->nextInFocusChain();
    } while (at != grid && order.size() < 20);
    EXPECT_EQ(order, QStringList({"grid", "addButton", "editButton", "deleteButton", "batchClsButton",
                                  "tickAllButton", "untickAllButton", "okButton"}));
    window.reject();
  });
}

TEST_F(SubscriptionWindowsTest, KeyboardTicksRowsAndEscapeCloses) {
  AddCategories({"财经"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "财经");
  WithPageWindow([](TfrmOrderPage& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* grid = In<QTableView>(window, "grid");
    grid->setFocus();
    // Down moves to row 1 and Space ticks it, so only B's id is ticked.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(window.Model().TickedIds(), std::vector<std::int64_t>{window.Model().Row(1).id});
    // Escape closes the page window; the category window is then checked the same way.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_TRUE(WithDialog<TfrmOrderCls>(
      host_, [this] { n106_->trigger(); },
      [](TfrmOrderCls& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
      }));
}

TEST_F(SubscriptionWindowsTest, TreeMenuOpensBothWindowsAndFoldsTheTopLevel) {
  AddCategories({"财经", "科技"});
  AddPage("A", "http://a.com/", "财经");
  AddPage("B", "http://b.com/", "科技");
  Reload();
  // The tree's pop-up menu is looked up on host_, the window given to SubscriptionCommands.
  auto* pm4 = In<QMenu>(host_, "pm4");
  QStringList captions;
  // Separators are written as "|" so the menu's layout, not only its items, is compared.
  for (const QAction* action : pm4->actions())
    captions << (action->isSeparator() ? QStringLiteral("|")
                                       : action->objectName() + QLatin1Char(' ') + action->text());
  EXPECT_EQ(captions, QStringList({QStringLiteral("N98 订阅栏目设置&"), QStringLiteral("N109 订阅网页管理&"),
                                   QStringLiteral("|"), QStringLiteral("N110 展开树形&"),
                                   QStringLiteral("N111 收缩树形&")}));
  // N110 expands and N111 collapses both top-level nodes.
  In<QAction>(host_, "N110")->trigger();
  EXPECT_TRUE(tree_->topLevelItem(0)->isExpanded() && tree_->topLevelItem(1)->isExpanded());
  In<QAction>(host_, "N111")->trigger();
  EXPECT_FALSE(tree_->topLevelItem(0)->isExpanded() || tree_->topLevelItem(1)->isExpanded());

  EXPECT_TRUE(WithDialog<TfrmOrderCls>(
      host_, [this] { In<QAction>(host_, "N98")->trigger(); },
      [](TfrmOrderCls& dialog) { dialog.reject(); }));
  EXPECT_TRUE(WithDialog<TfrmOrderPage>(
      host_, [this] { In<QAction>(host_, "N109")->trigger(); },
      [](TfrmOrderPage& dialog) { dialog.reject(); }));
  EXPECT_EQ(reloads_, 2); // after the category window; the page window changed nothing
}

// Information sources use both lists of the website dialog, subscribed pages
// only the first.
TEST(WebsiteDialogListsTest, ListsStartHiddenAndOfferTheirChoices) {
  ScriptedPrompts prompts;
  // Built with no database, the lists carry their own entries.
  Tfrmaddweb dialog(prompts);
  dialog.show();
  auto* kinds = In<QComboBox>(dialog, "kindList");
  auto* modes = In<QComboBox>(dialog, "modeList");
  EXPECT_FALSE(kinds->isVisible());
  EXPECT_FALSE(modes->isVisible());
  // The first flag shows the kind list, the second the mode list.
  dialog.ShowLists(true, true);
  EXPECT_TRUE(kinds->isVisible() && modes->isVisible());
  EXPECT_EQ(ComboEntries(kinds), QStringList({QStringLiteral("新闻"), QStringLiteral("论坛")}));
  EXPECT_EQ(ComboEntries(modes), QStringList({QStringLiteral("深度采集"), QStringLiteral("快速采集"),
                                              QStringLiteral("极速采集")}));
  // The mode list starts on its second entry, index 1.
  EXPECT_EQ(dialog.ModeIndex(), 1);
  dialog.SelectKind(QStringLiteral("论坛"));
  dialog.SelectMode(2);
  dialog.SelectMode(7); // out of range: kept
  EXPECT_EQ(dialog.KindText(), QStringLiteral("论坛"));
  EXPECT_EQ(dialog.ModeIndex(), 2);
  const int width = kinds->width();
  // Refilling relabels the list, replaces its entries and selects the first one; here the list
  // ends up twice as wide as before.
  dialog.RefillKindList(QStringLiteral("栏  目"), {QStringLiteral("财经")}, 5);
  EXPECT_EQ(kinds->width(), 2 * width);
  EXPECT_EQ(dialog.KindText(), QStringLiteral("财经"));
  // Enter walks past the hidden list.
  dialog.ShowLists(true, false);
  auto* address = In<QLineEdit>(dialog, "Edit2");
  address->setFocus();
  // Return moves focus on like Tab: from the address to the kind list, then past the hidden mode
  // list to OK.
  QTest::keyClick(address, Qt::Key_Return);
  EXPECT_EQ(dialog.focusWidget(), kinds);
  QTest::keyClick(kinds, Qt::Key_Return);
  EXPECT_EQ(dialog.focusWidget(), In<QPushButton>(dialog, "okButton"));
}

// The real main window: both commands enabled and the tree rebuilt after the
// category window opened from the tree's menu.
TEST(SubscriptionMainWindowTest, CommandsReachTheSubscriptionTree) {
  ProgramFolder folder;
  ScriptedPrompts prompts;
  {
    auto db = folder.CreateDatabase();
    // The category is stored before the window starts, so the first tree build must show it.
    db->Execute("insert into ordertop(topname, iord) values('财经', 2)");
  }
  TfrmMain window(folder.Path(), prompts);
  window.SetProgramEnder([] {});
  ASSERT_EQ(window.InitSystem(), TfrmMain::StartState::Running);
  // TreeView2 is the real window's tree that the subscription commands rebuild.
  auto* tree = In<QTreeWidget>(window, "TreeView2");
  EXPECT_EQ(TreeText(tree), QStringList{QStringLiteral("财经[]")});
  for (const char* name : {"N106", "N107", "N64"})
    EXPECT_TRUE(In<QAction>(window, name)->isEnabled()) << name;
  EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);

  prompts.texts = {QStringLiteral("科技")};
  // A category added from the tree's menu must show in the real tree once the window closes.
  WithDialog<TfrmOrderCls>(
      window, [&] { In<QAction>(window, "N98")->trigger(); },
      [](TfrmOrderCls& dialog) {
        Click(dialog, "addButton");
        Click(dialog, "okButton");
      });
  EXPECT_EQ(TreeText(tree), QStringList({QStringLiteral("财经[]"), QStringLiteral("科技[]")}));
}

} // namespace
} // namespace lanshan::gui::testing
