// The keyword statistics window over a filled database with a fixed clock:
// the counts of a day in the four orders, the chart of the selected keyword,
// its items, the unusual-day marks, opening an item, and the main window's
// commands that open it.
#include "core/text/date_time.h"
#include "gui/analysis/analysis_commands.h"
#include "gui/analysis/keyans_window.h"
#include "gui/analysis/keyword_chart.h"
#include "gui/app/main_window.h"
#include "gui/browser/browser_window.h"
#include "gui/pages/web_engine_browser.h"
#include "gui_test_support.h"

#include <QAction>
#include <QBarSet>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::gui::testing {
namespace {

using std::chrono::system_clock;

// Noon of 2026-12-10, local time: "today" for every test.
const text::LocalDateTime kToday{.year = 2026, .month = 12, .day = 10, .hour = 12};

// Shifts the fixed noon of kToday by whole days and appends a clock time, so DayText(-2) gives
// "2026-12-08 09:30:00", the text the items grid later shows for that day.
std::string DayText(int daysFromToday, const char* time = "09:30:00") {
  return text::FormatDate(text::AddDays(kToday, daysFromToday)) + " " + time;
}

// Reads one column's display text row by row in the model's current order, so a comparison also
// checks the sort order.
QStringList Column(const QStandardItemModel& model, int column) {
  QStringList cells;
  for (int row = 0; row < model.rowCount(); ++row)
    cells << model.data(model.index(row, column)).toString();
  return cells;
}

// Joins each row's cells with '|' so a whole row compares as one string; an empty last cell leaves
// a trailing bar, as in "甲|1|3|0|4|" where 异动 is blank.
QStringList Rows(const QStandardItemModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
      cells << model.data(model.index(row, column)).toString();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// Copies the bar heights in index order so a whole bar set compares against a plain vector of
// per-day counts.
std::vector<qreal> Values(const QBarSet& set) {
  std::vector<qreal> values;
  for (int i = 0; i < set.count(); ++i)
    values.push_back(set.at(i));
  return values;
}

// Each test gets a fresh program folder and database, and builds its windows from settings_ and a
// clock fixed at kToday, so results never depend on the real date.
class KeyAnsWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = folder_.CreateDatabase();
    // Fifteen days is the chart length these tests expect: fifteen day labels, bar values and line
    // points, and the title "[keyword]15天走势".
    settings_.days = 15;
    // Under this opening style the tests expect a web item to reach openLink, which only records
    // the address, rather than a browser window.
    settings_.pageopenstyle = "默认浏览器";
  }

  // Inserts one row of newstab; bt gets the same text as title, zt and userdefine are fixed at 0,
  // and kind goes into newstype, the column the counts split by.
  void AddItem(const std::string& keyword, const std::string& kind, const std::string& dtime,
               const std::string& title = "标题", const std::string& url = "http://127.0.0.1:1/item",
               const std::string& nrzy = "", const std::string& source = "来源") {
    db_->Execute(
        "insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine, nrzy) "
        "values(?, ?, ?, ?, ?, ?, 0, ?, 0, ?)",
        keyword, title, title, dtime, url, source, kind, nrzy);
  }
  // Adds count identical items at 09:30 on the given day, so only their number and day matter.
  void AddItems(const std::string& keyword, const std::string& kind, int count, int daysFromToday = 0) {
    for (int i = 0; i < count; ++i)
      AddItem(keyword, kind, DayText(daysFromToday));
  }
  // News 1, microblogs 3, others 0 for 甲; 4/0/1 for 乙; 0/1/2 for 丙: each order puts another first.
  void AddThreeKeywords() {
    // Totals are 乙 5, 甲 4 and 丙 3; news puts 乙 first (4), microblogs put 甲 first (3) and other
    // kinds put 丙 first (贴吧 and 博客 make 2).
    AddItems("甲", "新闻", 1);
    AddItems("甲", "微博", 3);
    AddItems("乙", "新闻", 4);
    AddItems("乙", "论坛", 1);
    AddItems("丙", "微博", 1);
    AddItems("丙", "贴吧", 1);
    AddItems("丙", "博客", 1);
  }

  // db and settings are passed as functions and read whenever the window calls them; each settings
  // call copies settings_ into a new shared object, now always returns kToday, and openLink and
  // showHtml only record into opened_ and shown_.
  KeyAnsContext Context(QWidget* owner = nullptr) {
    return KeyAnsContext{
        .window = owner,
        .db = [this] { return db_.get(); },
        .settings = [this] { return std::make_shared<const settings::Settings>(settings_); },
        .appDir = folder_.StdPath(),
        .openLink = [this](const std::string& address) { opened_.push_back(address); },
        .showHtml = [this](const QString& html) { shown_ << html; },
        .now = [] { return text::FromLocalDateTime(kToday); },
    };
  }
  // The owner is optional; with one the window is expected to centre on it.
  std::unique_ptr<TfrmKeyAns> Open(QWidget* owner = nullptr) {
    return std::make_unique<TfrmKeyAns>(Context(owner));
  }
  // Sets the current index of DBGridEh2 from the Counts model, which presumes the grid shows that
  // model; the tests rely on this change reloading the items and chart.
  static void SelectKeyword(TfrmKeyAns& window, int row) {
    In<QTableView>(window, "DBGridEh2")->setCurrentIndex(window.Counts().index(row, 0));
  }
  // Same for DBGridEh1 and the Items model; the opening commands act on this current row.
  static void SelectItem(TfrmKeyAns& window, int row) {
    In<QTableView>(window, "DBGridEh1")->setCurrentIndex(window.Items().index(row, 0));
  }

  // Temporary program folder holding the database file and the application directory given as
  // appDir.
  ProgramFolder folder_;
  std::unique_ptr<store::Database> db_;
  settings::Settings settings_;
  // Every address the window passed to openLink, in order.
  std::vector<std::string> opened_;
  // Every HTML text the window passed to showHtml, in order.
  QStringList shown_;
};

TEST_F(KeyAnsWindowTest, OpensOnTodaysCountsSortedByTheTotal) {
  AddThreeKeywords();
  // 丁 has the most items overall but none today, so it must be missing from today's counts.
  AddItems("丁", "新闻", 9, -1); // yesterday only
  QWidget owner;
  owner.setGeometry(100, 100, 1400, 900);
  auto window = Open(&owner);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("关键词分析"));
  // The size is fixed and does not follow the owner's 1400 by 900.
  EXPECT_EQ(window->size(), QSize(1236, 643));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->isModal());
  EXPECT_EQ(window->geometry().center(), owner.geometry().center());

  auto* picker = In<QDateEdit>(*window, "DateTimePicker1");
  EXPECT_EQ(picker->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(picker->date(), QDate(2026, 12, 10));
  // The button numbers do not follow the captions: RadioButton4 is microblogs and RadioButton3
  // other kinds.
  const std::pair<const char*, const char*> radios[] = {{"RadioButton1", "总计数量"},
                                                        {"RadioButton2", "新闻数量"},
                                                        {"RadioButton4", "微博数量"},
                                                        {"RadioButton3", "其它数量"}};
  for (const auto& [name, caption] : radios)
    EXPECT_EQ(In<QRadioButton>(*window, name)->text(), QString::fromUtf8(caption)) << name;
  EXPECT_TRUE(In<QRadioButton>(*window, "RadioButton1")->isChecked());

  QStandardItemModel& counts = window->Counts();
  QStringList headers;
  for (int column = 0; column < counts.columnCount(); ++column)
    headers << counts.headerData(column, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"关键词", "新闻数量", "微博数量", "其它数量", "总计数量", "异动"}));
  // Keywords silent on the days before are unusual today with five items or more.
  EXPECT_EQ(Rows(counts), QStringList({"乙|4|0|1|5|↑", "甲|1|3|0|4|", "丙|0|1|2|3|"}));
  auto* grid = In<QTableView>(*window, "DBGridEh2");
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(In<QAction>(*window, "N1")->text(), QStringLiteral("刷新&"));
  EXPECT_EQ(In<QAction>(*window, "N2")->text(), QStringLiteral("打开网址&"));
  // The first keyword is selected: its items and its chart.
  EXPECT_EQ(window->Items().rowCount(), 5);
  EXPECT_EQ(window->Chart().Title(), QStringLiteral("[乙]15天走势"));
}

// RadioButton1 comes last so the test also shows that returning to the total undoes the previous
// order.
TEST_F(KeyAnsWindowTest, EachSortButtonPutsItsCountFirst) {
  AddThreeKeywords();
  auto window = Open();
  // For example RadioButton4 sorts by microblogs, 甲 3, 丙 1, 乙 0, giving 甲, 丙, 乙.
  const std::pair<const char*, QStringList> cases[] = {
      {"RadioButton2", {"乙", "甲", "丙"}},
      {"RadioButton4", {"甲", "丙", "乙"}},
      {"RadioButton3", {"丙", "乙", "甲"}},
      {"RadioButton1", {"乙", "甲", "丙"}},
  };
  for (const auto& [button, order] : cases) {
    In<QRadioButton>(*window, button)->click();
    EXPECT_EQ(Column(window->Counts(), TfrmKeyAns::Keyword), order) << button;
    // Each reopening selects the first keyword again.
    EXPECT_EQ(window->Chart().Title(), QStringLiteral("[%1]15天走势").arg(order.front())) << button;
  }
}

TEST_F(KeyAnsWindowTest, ChangingTheDateReloadsAndRefreshRereads) {
  AddItems("甲", "新闻", 2);
  // 乙's three microblogs are two days back, on 2026-12-08, so they only appear once that date is
  // picked.
  AddItems("乙", "微博", 3, -2);
  auto window = Open();
  EXPECT_EQ(Column(window->Counts(), TfrmKeyAns::Keyword), QStringList({"甲"}));
  In<QDateEdit>(*window, "DateTimePicker1")->setDate(QDate(2026, 12, 8));
  EXPECT_EQ(Rows(window->Counts()), QStringList({"乙|0|3|0|3|"}));
  EXPECT_EQ(Column(window->Items(), TfrmKeyAns::Time), QStringList(3, QStringLiteral("2026-12-08 09:30:00")));

  // Added after loading: the counts still show one row until N1 rereads the database, then 丙's 5
  // rank ahead of 乙's 3.
  AddItems("丙", "新闻", 5, -2);
  EXPECT_EQ(window->Counts().rowCount(), 1);
  In<QAction>(*window, "N1")->trigger();
  EXPECT_EQ(Column(window->Counts(), TfrmKeyAns::Keyword), QStringList({"丙", "乙"}));
}

TEST_F(KeyAnsWindowTest, SelectingAKeywordShowsItsItemsAndItsDaysEndingToday) {
  AddItems("甲", "新闻", 3);
  AddItems("乙", "新闻", 1);
  AddItems("乙", "微博", 2, -3);
  AddItems("乙", "贴吧", 1, -14);
  // Day -15 is 2026-11-25, before the chart's first day 2026-11-26, so these seven items must not
  // appear anywhere.
  AddItems("乙", "新闻", 7, -15); // one day before the chart's first
  // The title and source carry tags and both cases of the nbsp entity; the grid is expected to
  // show them as "股票上涨" and "新浪财经". The time 23:59:59 tests that the last second still belongs to
  // 2026-12-07.
  AddItem("乙", "论坛", DayText(-3, "23:59:59"), "<b>股票</b>&nbsp;上涨", "http://a.example/1", "",
          "<font color=red>新浪</font>&NBSP;财经");
  auto window = Open();
  // An earlier day picked: the items follow it, the chart still ends today.
  In<QDateEdit>(*window, "DateTimePicker1")->setDate(QDate(2026, 12, 7));
  // Only 乙 has items on 2026-12-07; 甲's three are today.
  ASSERT_EQ(Column(window->Counts(), TfrmKeyAns::Keyword), QStringList({"乙"}));
  // Newest first: the 23:59:59 forum post leads the two 09:30 microblogs.
  EXPECT_EQ(Rows(window->Items()),
            QStringList({"股票上涨|论坛|新浪财经|2026-12-07 23:59:59", "标题|微博|来源|2026-12-07 09:30:00",
                         "标题|微博|来源|2026-12-07 09:30:00"}));

  KeywordChart& chart = window->Chart();
  EXPECT_EQ(chart.Title(), QStringLiteral("[乙]15天走势"));
  const QStringList days = chart.Days();
  ASSERT_EQ(days.size(), 15);
  EXPECT_EQ(days.front(), QStringLiteral("2026-11-26"));
  EXPECT_EQ(days.back(), QStringLiteral("2026-12-10"));
  // Index 0 is 2026-11-26 (day -14) and index 14 today, so day -3 lands at 11; the 贴吧 item at -14
  // counts as other at index 0, and today's single news item at 14.
  std::vector<qreal> news(15, 0), microblog(15, 0), other(15, 0);
  news[14] = 1;
  microblog[11] = 2;
  other[11] = 1;
  other[0] = 1;
  EXPECT_EQ(Values(*chart.Series1()), news);
  EXPECT_EQ(Values(*chart.Series4()), microblog);
  EXPECT_EQ(Values(*chart.Series2()), other);
  // The line has one point per day with x the day's index and y its total: index 11 sums 2
  // microblogs and 1 forum post into 3.
  ASSERT_EQ(chart.Series3()->count(), 15);
  EXPECT_EQ(chart.Series3()->at(11), QPointF(11, 3));
  EXPECT_EQ(chart.Series3()->at(14), QPointF(14, 1));
}

TEST_F(KeyAnsWindowTest, ADayWithoutItemsEmptiesBothGridsAndKeepsTheChart) {
  AddItems("甲", "新闻", 2);
  auto window = Open();
  ASSERT_EQ(window->Items().rowCount(), 2);
  // 2026-12-01 has no items, so both grids empty while the chart stays on the last selected
  // keyword, 甲, with today's 2 at index 14.
  In<QDateEdit>(*window, "DateTimePicker1")->setDate(QDate(2026, 12, 1));
  EXPECT_EQ(window->Counts().rowCount(), 0);
  EXPECT_EQ(window->Items().rowCount(), 0);
  EXPECT_EQ(window->Chart().Title(), QStringLiteral("[甲]15天走势"));
  EXPECT_EQ(window->Chart().Series3()->count(), 15);
  EXPECT_EQ(window->Chart().Series3()->at(14), QPointF(14, 2));
  // Opening with nothing listed does nothing.
  In<QAction>(*window, "N2")->trigger();
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(shown_.isEmpty());
}

// 甲 averages one item a day for 14 days and jumps to 8 today; 乙 stays at 2, so only 甲 is marked.
TEST_F(KeyAnsWindowTest, AnUnusualDayIsMarkedInTheGridAndOnTheChart) {
  // 甲: one item a day for two weeks, then eight today; 乙: steady.
  for (int day = -14; day < 0; ++day) {
    AddItems("甲", "新闻", 1, day);
    AddItems("乙", "新闻", 2, day);
  }
  AddItems("甲", "新闻", 8);
  AddItems("乙", "新闻", 2);
  auto window = Open();
  EXPECT_EQ(Rows(window->Counts()), QStringList({"甲|8|0|0|8|↑", "乙|2|0|0|2|"}));
  // The surge marks are a separate scatter series; 甲's jump sits at today's index 14 with value 8,
  // drawn in a colour other than the total line.
  QScatterSeries* surge = window->Chart().SurgePoints();
  ASSERT_EQ(surge->count(), 1);
  EXPECT_EQ(surge->at(0), QPointF(14, 8));
  EXPECT_NE(surge->color(), window->Chart().Series3()->color());

  // Selecting 乙, whose days are all steady, must rebuild the chart and leave no surge mark behind
  // from 甲.
  SelectKeyword(*window, 1);
  EXPECT_EQ(window->Chart().Title(), QStringLiteral("[乙]15天走势"));
  EXPECT_EQ(window->Chart().SurgePoints()->count(), 0);
}

TEST_F(KeyAnsWindowTest, TheSeriesKeepTheirCaptionsAndColours) {
  AddItems("甲", "新闻", 1);
  auto window = Open();
  KeywordChart& chart = window->Chart();
  EXPECT_EQ(chart.objectName(), QStringLiteral("Chart1"));
  // Series numbers do not follow the bar order: Series1 is news, Series4 microblogs and Series2
  // other kinds, while Series3 is the total line.
  const std::tuple<QBarSet*, const char*, QColor> bars[] = {
      {chart.Series1(), "新闻数量", QColor(Qt::blue)},
      {chart.Series4(), "微博数量", QColor(0x40, 0x00, 0x40)},
      {chart.Series2(), "其它数量", QColor(0x00, 0x80, 0x00)},
  };
  for (const auto& [set, caption, colour] : bars) {
    EXPECT_EQ(set->label(), QString::fromUtf8(caption));
    EXPECT_EQ(set->color(), colour) << caption;
  }
  EXPECT_EQ(chart.Series3()->name(), QStringLiteral("总计数量"));
  EXPECT_EQ(chart.Series3()->color(), QColor(Qt::red));
  // The total line is expected to draw a marker image at its points.
  EXPECT_FALSE(chart.Series3()->lightMarker().isNull());
}

TEST_F(KeyAnsWindowTest, ItemsSortLocallyByAClickedColumn) {
  // Titles are chosen so that title order differs from time order, keeping each sort visible in
  // the results.
  AddItem("甲", "新闻", DayText(0, "08:00:00"), "乙标题");
  AddItem("甲", "微博", DayText(0, "10:00:00"), "甲标题");
  AddItem("甲", "论坛", DayText(0, "09:00:00"), "丙标题");
  auto window = Open();
  // Newest first before any header click.
  EXPECT_EQ(Column(window->Items(), TfrmKeyAns::Time),
            QStringList({"2026-12-10 10:00:00", "2026-12-10 09:00:00", "2026-12-10 08:00:00"}));
  auto* header = In<QTableView>(*window, "DBGridEh1")->horizontalHeader();
  // The first click on Time sorts ascending; the second below reverses it, giving titles 甲
  // (10:00), 丙 (09:00), 乙 (08:00).
  Q_EMIT header->sectionClicked(TfrmKeyAns::Time);
  EXPECT_EQ(Column(window->Items(), TfrmKeyAns::Time),
            QStringList({"2026-12-10 08:00:00", "2026-12-10 09:00:00", "2026-12-10 10:00:00"}));
  Q_EMIT header->sectionClicked(TfrmKeyAns::Time);
  EXPECT_EQ(Column(window->Items(), TfrmKeyAns::Title), QStringList({"甲标题", "丙标题", "乙标题"}));
  // The opened item is the one in the row, whatever the order.
  Q_EMIT header->sectionClicked(TfrmKeyAns::Kind);
  ASSERT_EQ(Column(window->Items(), TfrmKeyAns::Kind), QStringList({"微博", "新闻", "论坛"}));
  // All three items share one address, so the address alone cannot show which row opened; the
  // title check after it confirms row 1 is the 新闻 item 乙标题.
  SelectItem(*window, 1);
  In<QAction>(*window, "N2")->trigger();
  EXPECT_EQ(opened_, std::vector<std::string>{"http://127.0.0.1:1/item"});
  EXPECT_EQ(Column(window->Items(), TfrmKeyAns::Title)[1], QStringLiteral("乙标题"));
}

TEST_F(KeyAnsWindowTest, OpeningAnItemGoesByItsKind) {
  AddItem("甲", "新闻", DayText(0, "10:00:00"), "新闻一", "http://news.example/1");
  // The microblog body holds a relative image, an onerror handler and a script, to test what
  // survives into the shown HTML.
  AddItem("甲", "微博", DayText(0, "09:00:00"), "微博一", "http://weibo.example/1",
          "<p>今天<img src=\"/pic/a.jpg\" onerror=\"alert(1)\">上涨</p><script>alert(2)</script>");
  // Non-web schemes: after newest-first sorting these items sit at rows 2 and 3.
  AddItem("甲", "论坛", DayText(0, "08:00:00"), "脚本", "javascript:alert(3)");
  AddItem("甲", "博客", DayText(0, "07:00:00"), "文件", "file:///etc/passwd");
  auto window = Open();
  auto* items = In<QTableView>(*window, "DBGridEh1");

  SelectItem(*window, 0);
  In<QAction>(*window, "N2")->trigger();
  EXPECT_EQ(opened_, std::vector<std::string>{"http://news.example/1"});

  // A double click opens the same way; a microblog shows its own text.
  SelectItem(*window, 1);
  // The double click goes to row 1, the microblog, and must not also reach openLink.
  Q_EMIT items->doubleClicked(window->Items().index(1, 0));
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(shown_[0].contains(QStringLiteral("今天"))) << shown_[0].toStdString();
  EXPECT_TRUE(shown_[0].contains(QStringLiteral("https://www.baidu.com/pic/a.jpg")))
      << shown_[0].toStdString();
  EXPECT_TRUE(shown_[0].contains(QStringLiteral("border=\"0\""))) << shown_[0].toStdString();
  EXPECT_FALSE(shown_[0].contains(QStringLiteral("script"))) << shown_[0].toStdString();
  EXPECT_FALSE(shown_[0].contains(QStringLiteral("onerror"))) << shown_[0].toStdString();

  // Addresses that are no web addresses open nothing.
  for (int row : {2, 3}) {
    SelectItem(*window, row);
    In<QAction>(*window, "N2")->trigger();
  }
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(shown_.size(), 1);
}

TEST_F(KeyAnsWindowTest, KeywordsWithQuotesAndPercentAreCountedAsThemselves) {
  // The expected rows show 'it's 100%' with only its own 2 items, not also the one of 'it's 1000',
  // and the quotes do not disturb the counts.
  AddItems("it's 100%", "新闻", 2);
  AddItems("it's 1000", "新闻", 1);
  AddItems("\"引号\"", "微博", 1);
  auto window = Open();
  EXPECT_EQ(Rows(window->Counts()),
            QStringList({"it's 100%|2|0|0|2|", "\"引号\"|0|1|0|1|", "it's 1000|1|0|0|1|"}));
  EXPECT_EQ(window->Items().rowCount(), 2);
  EXPECT_EQ(window->Chart().Title(), QStringLiteral("[it's 100%]15天走势"));
}

// The main window: btn10 stays off the tool bar, N42 presses it, and the
// statistics open modally on the main connection.
class KeyAnsCommandsTest : public ::testing::Test {
protected:
  // The database handle lives only inside the inner scope, so it is destroyed before the main
  // window opens the same file.
  std::unique_ptr<TfrmMain> StartWindow(const std::function<void(store::Database&)>& prepare) {
    {
      auto db = folder_.CreateDatabase();
      prepare(*db);
    }
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    // An empty program ender keeps a close from ending the test process; links are recorded as
    // "program|address".
    window->SetProgramEnder([] {});
    window->SetLinkOpener([this](const QString& program, const QString& address) {
      links_ << program + QLatin1Char('|') + address;
    });
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    return window;
  }
  // Runs `script` on the statistics once N42 opened them; the script closes them.
  bool WithStatistics(TfrmMain& window, const std::function<void(TfrmKeyAns&)>& script) {
    bool ran = false;
    // Queued before the trigger, so it runs on the next pass of an event loop, whether that pass
    // comes during the opening or from processEvents below; if no statistics window exists then,
    // ran stays false.
    QTimer::singleShot(0, &window, [&] {
      auto* statistics = window.findChild<TfrmKeyAns*>();
      if (!statistics) return;
      ran = true;
      EXPECT_TRUE(statistics->isModal());
      script(*statistics);
      statistics->close();
    });
    In<QAction>(window, "N42")->trigger();
    QCoreApplication::processEvents();
    // After the script closes the statistics, no statistics child may remain under the main
    // window.
    EXPECT_EQ(window.findChild<TfrmKeyAns*>(), nullptr);
    return ran;
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  QStringList links_;
};

TEST_F(KeyAnsCommandsTest, TheMenuItemOpensTheStatisticsAndItemsOpenBySettings) {
  // The main window works on the real clock, so the items are stamped a minute before the current
  // time to fall on today.
  const std::string now =
      QDateTime::currentDateTime().addSecs(-60).toString("yyyy-MM-dd hh:mm:ss").toStdString();
  auto window = StartWindow([&](store::Database& db) {
    db.Execute("update sysset set pageopenstyle='默认浏览器'");
    db.Execute(
        "insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine, nrzy) "
        "values('甲', '新闻一', '新闻一', ?, 'http://news.example/1', '来源', 0, '新闻', 0, ''), "
        "('甲', '微博一', '微博一', ?, 'http://weibo.example/1', '来源', 0, '微博', 0, '<p>微博正文</p>')",
        now, now);
  });
  EXPECT_TRUE(In<QAction>(*window, "N42")->isEnabled());
  EXPECT_FALSE(In<QAction>(*window, "btn10")->isVisible());

  EXPECT_TRUE(WithStatistics(*window, [&](TfrmKeyAns& statistics) {
    EXPECT_EQ(statistics.parentWidget(), window.get());
    ASSERT_EQ(statistics.Counts().rowCount(), 1);
    ASSERT_EQ(statistics.Items().rowCount(), 2);
    // The chart length follows the days setting read from the database.
    EXPECT_EQ(statistics.Chart().Days().size(), window->CurrentSettings()->days);
    auto* items = In<QTableView>(statistics, "DBGridEh1");
    // Both items share one time, so their row order is not fixed; the news row is found by its
    // kind.
    const int newsRow =
        statistics.Items().data(statistics.Items().index(0, TfrmKeyAns::Kind)) == "新闻" ? 0 : 1;
    items->setCurrentIndex(statistics.Items().index(newsRow, 0));
    In<QAction>(statistics, "N2")->trigger();
    // The empty program part means the address went to the default opener.
    EXPECT_EQ(links_, QStringList({"|http://news.example/1"}));

    items->setCurrentIndex(statistics.Items().index(1 - newsRow, 0));
    In<QAction>(statistics, "N2")->trigger();
    Tfrmbrowser* browser = Tfrmbrowser::Existing();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    // The microblog opens its stored text in the program's browser window, not through the link
    // opener.
    EXPECT_TRUE(WaitForBodyText(browser->View()->page(), QStringLiteral("微博正文")));
    // The page is for reading now, not once the statistics close: the window takes clicks.
    const bool favourites = browser->FavouritesVisible();
    QPushButton* favouritesButton = In<QPushButton>(*browser, "BitBtn1");
    // Through the window system's path, where a modal window holds clicks back.
    QTest::mouseClick(browser->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      favouritesButton->mapTo(browser, favouritesButton->rect().center()));
    EXPECT_NE(browser->FavouritesVisible(), favourites);
  }));
  // Still only the news link: the microblog never reached the link opener.
  EXPECT_EQ(links_.size(), 1);
  // The browser window outlives the statistics.
  ASSERT_NE(Tfrmbrowser::Existing(), nullptr);
  EXPECT_TRUE(Tfrmbrowser::Existing()->isVisible());
}

TEST_F(KeyAnsCommandsTest, InsideTheProgramAnItemOpensInTheBrowserWindowThatTakesClicks) {
  const std::string now =
      QDateTime::currentDateTime().addSecs(-60).toString("yyyy-MM-dd hh:mm:ss").toStdString();
  auto window = StartWindow([&](store::Database& db) {
    // Under this opening style even the news item is expected in the program's browser, so links_
    // must stay empty.
    db.Execute("update sysset set pageopenstyle='系统内部'");
    db.Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine, nrzy) "
               "values('甲', '新闻一', '新闻一', ?, 'http://127.0.0.1:1/item', '来源', 0, '新闻', 0, '')",
               now);
  });
  EXPECT_TRUE(WithStatistics(*window, [&](TfrmKeyAns& statistics) {
    ASSERT_EQ(statistics.Items().rowCount(), 1);
    Q_EMIT In<QTableView>(statistics, "DBGridEh1")->doubleClicked(statistics.Items().index(0, 0));
    Tfrmbrowser* browser = Tfrmbrowser::Existing();
    ASSERT_NE(browser, nullptr);
    // The browser's address box shows the item's address.
    EXPECT_EQ(In<QLineEdit>(*browser, "Edit1")->text(), QStringLiteral("http://127.0.0.1:1/item"));
    QPushButton* favouritesButton = In<QPushButton>(*browser, "BitBtn1");
    const bool favourites = browser->FavouritesVisible();
    QTest::mouseClick(browser->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      favouritesButton->mapTo(browser, favouritesButton->rect().center()));
    EXPECT_NE(browser->FavouritesVisible(), favourites);
  }));
  EXPECT_TRUE(links_.isEmpty());
}

} // namespace
} // namespace lanshan::gui::testing
