// The information-source window driven through its dialogs with scripted
// prompts: adding, editing, deleting, batch changes and the stop request on
// closing after a change.
#include "core/catalog/info_sources.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/grid_footer.h"
#include "gui/catalog/info_source_table_model.h"
#include "gui/catalog/info_source_window.h"
#include "gui/catalog/kind_picker.h"
#include "gui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <tuple>

namespace lanshan::gui::testing {
namespace {

using SourceRow = std::tuple<std::string, std::string, std::string, std::int64_t>;

// Fills the website dialog and confirms it.
void Type(Tfrmaddweb& dialog, const QString& name, const QString& address, const QString& kind = {},
          const QString& mode = {}) {
  // Each lookup goes through In, which records a failure for a missing name. An empty kind or mode
  // leaves that list's current choice untouched, and okButton confirms.
  In<QLineEdit>(dialog, "Edit1")->setText(name);
  In<QLineEdit>(dialog, "Edit2")->setText(address);
  if (!kind.isEmpty()) In<QComboBox>(dialog, "kindList")->setCurrentText(kind);
  if (!mode.isEmpty()) In<QComboBox>(dialog, "modeList")->setCurrentText(mode);
  Click(dialog, "okButton");
}

class InfoSourceWindowTest : public ::testing::Test {
protected:
  // Every test starts from a fresh delivered database, brought to the current layout, in its own
  // temporary folder.
  void SetUp() override { db_ = folder_.CreateDatabase(); }

  // Inserts straight into websource, so ids follow call order; the window lists the last inserted
  // source first.
  void AddSource(const std::string& name, const std::string& address, const std::string& kind,
                 std::int64_t depth) {
    db_->Execute("insert into websource(webname, website, newstype, idepth) values(?, ?, ?, ?)", name,
                 address, kind, depth);
  }
  std::unique_ptr<TfrmWebSource> Open() {
    // The callback counts ended passes; only ClosingAfterAChangeEndsTheCrawlersPassOnce checks
    // that count.
    return std::make_unique<TfrmWebSource>(*db_, prompts_, [this] { ++passesEnded_; });
  }
  std::vector<SourceRow> Stored() const {
    std::vector<SourceRow> rows;
    // Ordered by id, which is insertion order, so back() is the last added source and an edited
    // row keeps its place.
    auto query = db_->Prepare("select webname, website, newstype, idepth from websource order by id");
    while (query.Step())
      rows.emplace_back(query.Text(0), query.Text(1), query.Text(2), query.Int(3));
    return rows;
  }
  static QStringList Grid(TfrmWebSource& window) {
    QStringList rows;
    InfoSourceTableModel& model = window.Model();
    for (int row = 0; row < model.rowCount(); ++row) {
      QStringList cells;
      // Name through Mode are joined with '|', giving name, address, kind and mode as the expected
      // rows show; the tick box and the crawl time stay out of the comparison.
      for (int column = InfoSourceTableModel::Name; column <= InfoSourceTableModel::Mode; ++column)
        cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  static void Tick(TfrmWebSource& window, int row) {
    InfoSourceTableModel& model = window.Model();
    // Sets the check state through the model, as a click on the tick box would, without moving the
    // current row.
    model.setData(model.index(row, InfoSourceTableModel::Tick), Qt::Checked, Qt::CheckStateRole);
  }
  static void SelectRow(TfrmWebSource& window, int row) { In<QTableView>(window, "grid")->selectRow(row); }

  ProgramFolder folder_;
  std::unique_ptr<store::Database> db_;
  ScriptedPrompts prompts_;
  int passesEnded_ = 0;
};

TEST_F(InfoSourceWindowTest, ShowsTheSourcesNewestFirstWithTheirCount) {
  AddSource("新浪", "http://sina.com", "新闻", 2);
  AddSource("论坛甲", "http://bbs.example.com", "论坛", 5);
  // Only 新浪 gets a crawl time. Being the older row, it sits at row 1, which the Crawled check
  // below reads.
  db_->Execute("update websource set cjdt='2026-12-01 08:00:00' where webname='新浪'");
  auto window = Open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("管理信息源网站"));
  EXPECT_EQ(window->size(), QSize(589, 547));
  EXPECT_EQ(In<QLabel>(*window, "noteLabel")->text(),
            QString::fromUtf8(catalog::messages::kInfoSourceWindowNote));
  // Mode text follows idepth: 2 shows 深度采集 and 5 shows 极速采集. The later tests add 1 as 快速采集, and 7
  // and 0 as 极速采集.
  EXPECT_EQ(Grid(*window), QStringList({QStringLiteral("论坛甲|http://bbs.example.com|论坛|极速采集"),
                                        QStringLiteral("新浪|http://sina.com|新闻|深度采集")}));
  InfoSourceTableModel& model = window->Model();
  EXPECT_EQ(model.data(model.index(1, InfoSourceTableModel::Crawled), Qt::DisplayRole).toString(),
            QStringLiteral("2026-12-01 08:00:00"));
  QStringList titles;
  for (int column = 0; column < model.columnCount(); ++column)
    titles << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(titles, QStringList({"", "网站名", "网         址", "类别", "采集方式", "采集时间"}));
  // The footer puts its caption under the name column and the source count under the address
  // column.
  EXPECT_EQ(window->Footer().Text(InfoSourceTableModel::Name), QStringLiteral("网站数 "));
  EXPECT_EQ(window->Footer().Text(InfoSourceTableModel::Address), QStringLiteral("2"));
  EXPECT_EQ(In<QTableView>(*window, "grid")->currentIndex().row(), 0);

  // The count stays under the address column when the name column widens.
  window->show();
  auto* grid = In<QTableView>(*window, "grid");
  auto* count = In<QLabel>(*window, "footer2");
  // Widening the name column by 40 pixels must shift the count label by exactly 40. Its left edge
  // minus 4 pixels must equal the start of the address column in window coordinates.
  const int before = count->x();
  grid->setColumnWidth(InfoSourceTableModel::Name, grid->columnWidth(InfoSourceTableModel::Name) + 40);
  EXPECT_EQ(count->x(), before + 40);
  EXPECT_EQ(count->mapTo(window.get(), QPoint()).x() - 4,
            grid->viewport()->mapTo(window.get(), QPoint()).x() +
                grid->columnViewportPosition(InfoSourceTableModel::Address));
  window->close();
}

TEST_F(InfoSourceWindowTest, AddsASourceKeepingTicksAndRefusesDuplicates) {
  AddSource("新浪", "http://sina.com", "新闻", 1);
  AddSource("搜狐", "http://sohu.com", "新闻", 1);
  auto window = Open();
  // Row 1 is 新浪, id 1, because 搜狐 was inserted later and is listed first.
  Tick(*window, 1); // 新浪
  SelectRow(*window, 1);

  EXPECT_TRUE(WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "addButton"); },
      [](Tfrmaddweb& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增信息源网站"));
        EXPECT_FALSE(In<QComboBox>(dialog, "kindList")->isHidden());
        EXPECT_FALSE(In<QComboBox>(dialog, "modeList")->isHidden());
        EXPECT_EQ(In<QComboBox>(dialog, "kindList")->currentText(), QStringLiteral("新闻"));
        EXPECT_EQ(In<QComboBox>(dialog, "modeList")->currentText(), QStringLiteral("快速采集"));
        Type(dialog, QStringLiteral("财经论坛"), QStringLiteral("BBS.Example.COM"), QStringLiteral("论坛"),
             QStringLiteral("深度采集"));
      }));
  EXPECT_EQ(Stored().back(), (SourceRow{"财经论坛", "http://bbs.example.com", "论坛", 2}));
  // A new source has no crawl time; coalesce turns the null into the empty string.
  EXPECT_EQ(db_->QueryText("select coalesce(cjdt, '') from websource where webname='财经论坛'"), "");
  ASSERT_EQ(Grid(*window).size(), 3);
  EXPECT_EQ(Grid(*window).front(), QStringLiteral("财经论坛|http://bbs.example.com|论坛|深度采集"));
  // The new row goes to the top, pushing 新浪 from row 1 to row 2, yet its tick and its place as the
  // current row follow it.
  EXPECT_EQ(window->Model().TickedIds(), std::vector<std::int64_t>{1});
  EXPECT_EQ(window->Model().Row(In<QTableView>(*window, "grid")->currentIndex().row()).name, "新浪");
  EXPECT_EQ(window->Footer().Text(InfoSourceTableModel::Address), QStringLiteral("3"));

  // A taken address under another name is refused and nothing is stored.
  WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "addButton"); },
      [](Tfrmaddweb& dialog) { Type(dialog, QStringLiteral("新浪二"), QStringLiteral("SINA.com")); });
  EXPECT_EQ(prompts_.informed,
            QStringList{QStringLiteral("网站:新浪二 或网址:http://sina.com已经存在,不能重复添加!")});
  EXPECT_EQ(Stored().size(), 3u);

  // Cancelling adds nothing.
  WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "addButton"); },
      [](Tfrmaddweb& dialog) { Click(dialog, "cancelButton"); });
  EXPECT_EQ(Stored().size(), 3u);
  // Cancelling leaves Changed as the first add set it.
  EXPECT_TRUE(window->Changed());
}

TEST_F(InfoSourceWindowTest, EditsTheCurrentRowFromADoubleClick) {
  AddSource("新浪", "http://sina.com", "新闻", 1);
  AddSource("论坛甲", "http://bbs.example.com", "论坛", 7);
  auto window = Open();
  auto* grid = In<QTableView>(*window, "grid");
  // Row 0 holds 论坛甲, the later insertion.
  const QModelIndex first = window->Model().index(0, InfoSourceTableModel::Name);

  auto doubleClick = [&] {
    grid->setCurrentIndex(first);
    Q_EMIT grid->doubleClicked(first);
  };
  WithDialog<Tfrmaddweb>(*window, doubleClick, [](Tfrmaddweb& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改信息源网站"));
    EXPECT_EQ(In<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("论坛甲"));
    EXPECT_EQ(In<QLineEdit>(dialog, "Edit2")->text(), QStringLiteral("http://bbs.example.com"));
    EXPECT_EQ(In<QComboBox>(dialog, "kindList")->currentText(), QStringLiteral("论坛"));
    EXPECT_EQ(In<QComboBox>(dialog, "modeList")->currentText(), QStringLiteral("极速采集")); // idepth 7
    Type(dialog, QStringLiteral("论坛甲"), QStringLiteral("sina.com"));
  });
  // Keeping the name but taking 新浪's address is refused with the edit wording of the message, and
  // nothing counts as changed.
  EXPECT_EQ(prompts_.informed,
            QStringList{QStringLiteral("网站:论坛甲 或网址:http://sina.com已经存在,不能重复!")});
  EXPECT_FALSE(window->Changed());

  WithDialog<Tfrmaddweb>(*window, doubleClick, [](Tfrmaddweb& dialog) {
    Type(dialog, QStringLiteral("论坛乙"), QStringLiteral("BBS2.example.com"), QStringLiteral("新闻"),
         QStringLiteral("深度采集"));
  });
  // The edit updates the stored row in place, so it stays last by id while the grid shows it first
  // and keeps it current.
  EXPECT_EQ(Stored().back(), (SourceRow{"论坛乙", "http://bbs2.example.com", "新闻", 2}));
  EXPECT_EQ(Grid(*window).front(), QStringLiteral("论坛乙|http://bbs2.example.com|新闻|深度采集"));
  EXPECT_EQ(grid->currentIndex().row(), 0);
  EXPECT_TRUE(window->Changed());
}

TEST_F(InfoSourceWindowTest, EditingKeepsAKindFromAWorkbookUnlessAnotherIsChosen) {
  AddSource("财经网", "http://finance.example.com", "财经", 1);
  auto window = Open();
  SelectRow(*window, 0);
  WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "editButton"); },
      [](Tfrmaddweb& dialog) {
        auto* kinds = In<QComboBox>(dialog, "kindList");
        EXPECT_EQ(kinds->currentText(), QStringLiteral("财经"));
        // The usual kinds, such as 新闻, are still offered next to it.
        EXPECT_NE(kinds->findText(QStringLiteral("新闻")), -1);
        // No kind is chosen, so the dialog's current kind 财经 is stored again with the new name.
        Type(dialog, QStringLiteral("财经网二"), QStringLiteral("http://finance.example.com"));
      });
  EXPECT_EQ(Stored().back(), (SourceRow{"财经网二", "http://finance.example.com", "财经", 1}));

  WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "editButton"); },
      [](Tfrmaddweb& dialog) {
        Type(dialog, QStringLiteral("财经网二"), QStringLiteral("http://finance.example.com"),
             QStringLiteral("论坛"));
      });
  EXPECT_EQ(std::get<2>(Stored().back()), "论坛");
}

TEST_F(InfoSourceWindowTest, NothingToEditOrDeleteInAnEmptyGrid) {
  auto window = Open();
  // With no rows, the edit button opens no dialog, so WithDialog returns false and the reject
  // script never runs.
  EXPECT_FALSE(WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "editButton"); }, [](Tfrmaddweb& dialog) { dialog.reject(); }));
  Click(*window, "deleteButton");
  // Delete with no row asks no question at all.
  EXPECT_TRUE(prompts_.asked.isEmpty());
  EXPECT_EQ(window->Footer().Text(InfoSourceTableModel::Address), QStringLiteral("0"));
}

TEST_F(InfoSourceWindowTest, DeletesAfterAskingAndKeepsTheCollectedItems) {
  AddSource("新浪", "http://sina.com", "新闻", 1);
  AddSource("搜狐", "http://sohu.com", "新闻", 1);
  // An item collected from 搜狐; deleting the source has to leave it in newstab.
  db_->Execute("insert into newstab(title, url, source, userdefine, zt) values('t', 'http://sohu.com/1', "
               "'搜狐', 1, 0)");
  auto window = Open();
  // Answers are used in order: the first question gets No and keeps both rows, and the second gets
  // Yes. Both questions name 搜狐, the newest source and the current row.
  prompts_.answers = {false, true};
  Click(*window, "deleteButton");
  EXPECT_EQ(Stored().size(), 2u);
  Click(*window, "deleteButton");
  EXPECT_EQ(prompts_.asked, QStringList(2, QStringLiteral("删除信息源网站确认|您确定要删除网站：搜狐吗?")));
  EXPECT_EQ(Grid(*window), QStringList{QStringLiteral("新浪|http://sina.com|新闻|快速采集")});
  EXPECT_EQ(Stored(), (std::vector<SourceRow>{{"新浪", "http://sina.com", "新闻", 1}}));
  EXPECT_EQ(window->Footer().Text(InfoSourceTableModel::Address), QStringLiteral("1"));
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab"), 1);
  EXPECT_TRUE(window->Changed());
}

TEST_F(InfoSourceWindowTest, BatchModeAndKindChangeOnlyTheTickedRows) {
  AddSource("甲", "http://aa.com", "新闻", 1);
  AddSource("乙", "http://bb.com", "新闻", 1);
  AddSource("丙", "http://cc.com", "新闻", 1);
  auto window = Open();
  // Nothing ticked: a reminder and no picker.
  EXPECT_FALSE(WithDialog<TfrmEditCJFS>(
      *window, [&] { Click(*window, "batchModeButton"); }, [](TfrmEditCJFS& picker) { picker.reject(); }));
  EXPECT_FALSE(WithDialog<TfrmeditNewstype>(
      *window, [&] { Click(*window, "batchKindButton"); },
      [](TfrmeditNewstype& picker) { picker.reject(); }));
  EXPECT_EQ(prompts_.informed, QStringList({QStringLiteral("请先勾选需要批量修改采集方式的网站!"),
                                            QStringLiteral("请先勾选需要批量修改类别的网站!")}));

  // Rows are newest first, so row 0 is 丙 and row 2 is 甲; row 1, 乙, is current but unticked.
  Tick(*window, 0); // 丙
  Tick(*window, 2); // 甲
  SelectRow(*window, 1);
  // A cancelled picker changes nothing.
  WithDialog<TfrmEditCJFS>(
      *window, [&] { Click(*window, "batchModeButton"); },
      [](TfrmEditCJFS& picker) { Click(picker, "cancelButton"); });
  // Changed stays false, so closing now would not end a crawler pass.
  EXPECT_FALSE(window->Changed());

  WithDialog<TfrmEditCJFS>(
      *window, [&] { Click(*window, "batchModeButton"); },
      [](TfrmEditCJFS& picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("批量修改采集方式"));
        EXPECT_EQ(picker.Choice(), QStringLiteral("快速采集"));
        In<QComboBox>(picker, "cjfsList")->setCurrentText(QStringLiteral("极速采集"));
        Click(picker, "okButton");
      });
  // The pop-up menu's item does what the button does.
  auto* menu = In<QMenu>(*window, "gridMenu");
  WithDialog<TfrmeditNewstype>(
      *window, [&] { In<QAction>(*menu, "batchKindButtonItem")->trigger(); },
      [](TfrmeditNewstype& picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("批量修改分类栏目"));
        EXPECT_EQ(picker.Kind(), QStringLiteral("新闻"));
        In<QComboBox>(picker, "kindList")->setCurrentText(QStringLiteral("论坛"));
        Click(picker, "okButton");
      });
  // Only the ticked 甲 and 丙 changed: 极速采集 is stored as idepth 0 and the kind as 论坛, while 乙 keeps
  // idepth 1 and 新闻.
  EXPECT_EQ(Stored(), (std::vector<SourceRow>{{"甲", "http://aa.com", "论坛", 0},
                                              {"乙", "http://bb.com", "新闻", 1},
                                              {"丙", "http://cc.com", "论坛", 0}}));
  EXPECT_EQ(Grid(*window), QStringList({QStringLiteral("丙|http://cc.com|论坛|极速采集"),
                                        QStringLiteral("乙|http://bb.com|新闻|快速采集"),
                                        QStringLiteral("甲|http://aa.com|论坛|极速采集")}));
  // The current row stays on 乙 through both batch changes.
  EXPECT_EQ(In<QTableView>(*window, "grid")->currentIndex().row(), 1);
  EXPECT_EQ(window->Model().TickedIds().size(), 2u);

  Click(*window, "untickAllButton");
  EXPECT_TRUE(window->Model().TickedIds().empty());
  // The menu item ticks every row, all 3, and like the untick button it leaves the current row
  // where it was.
  In<QAction>(*menu, "tickAllButtonItem")->trigger();
  EXPECT_EQ(window->Model().TickedIds().size(), 3u);
  EXPECT_EQ(In<QTableView>(*window, "grid")->currentIndex().row(), 1);
}

TEST_F(InfoSourceWindowTest, ClosingAfterAChangeEndsTheCrawlersPassOnce) {
  AddSource("新浪", "http://sina.com", "新闻", 1);
  {
    auto window = Open(); // nothing changed
    // Closing with OK before any change must not end a pass.
    Click(*window, "okButton");
  }
  EXPECT_EQ(passesEnded_, 0);
  for (const char* close : {"okButton", "escape"}) {
    auto window = Open();
    window->show();
    Tick(*window, 0);
    // Confirming the picker with its default choice still marks the window changed.
    WithDialog<TfrmEditCJFS>(
        *window, [&] { Click(*window, "batchModeButton"); },
        [](TfrmEditCJFS& picker) { Click(picker, "okButton"); });
    ASSERT_TRUE(window->Changed());
    if (std::string(close) == "escape")
      QTest::keyClick(window.get(), Qt::Key_Escape);
    else
      Click(*window, close);
    // Both OK and Escape hide the window; the close() that follows must not end the pass a second
    // time, so the two cases give exactly 2.
    EXPECT_FALSE(window->isVisible());
    window->close();
  }
  EXPECT_EQ(passesEnded_, 2);
}

// Enter walks name → address → kind → mode → 确定 and confirms there.
TEST_F(InfoSourceWindowTest, ASourceIsEnteredByKeyboardAlone) {
  auto window = Open();
  WithDialog<Tfrmaddweb>(
      *window, [&] { Click(*window, "addButton"); },
      [](Tfrmaddweb& dialog) {
        auto* name = In<QLineEdit>(dialog, "Edit1");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("sina"));
        QTest::keyClick(name, Qt::Key_Return);
        auto* address = In<QLineEdit>(dialog, "Edit2");
        EXPECT_EQ(dialog.focusWidget(), address);
        // Selects the field's text so that the typed address replaces it rather than being
        // appended.
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("sina.com"));
        QTest::keyClick(address, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), In<QComboBox>(dialog, "kindList"));
        QTest::keyClick(In<QComboBox>(dialog, "kindList"), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), In<QComboBox>(dialog, "modeList"));
        QTest::keyClick(In<QComboBox>(dialog, "modeList"), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), In<QPushButton>(dialog, "okButton"));
        QTest::keyClick(In<QPushButton>(dialog, "okButton"), Qt::Key_Return);
        // Return on okButton should have closed the dialog. Rejecting a leftover one keeps
        // WithDialog from adding its own failure, and the Stored check below still shows the
        // outcome.
        if (dialog.isVisible()) dialog.reject();
      });
  EXPECT_EQ(Stored(), (std::vector<SourceRow>{{"sina", "http://sina.com", "新闻", 1}}));

  // Space ticks the current row.
  auto* grid = In<QTableView>(*window, "grid");
  window->show();
  grid->setFocus();
  // The current index is put on the tick column, where Space toggles the check of row 0.
  grid->setCurrentIndex(window->Model().index(0, InfoSourceTableModel::Tick));
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(window->Model().TickedIds().size(), 1u);
  window->close();
}

} // namespace
} // namespace lanshan::gui::testing
