/*
 * A modal dialog that shows keyword counts for a picked day, a trend chart for the selected
 * keyword and the items that keyword matched. Reopen reads the counts through the context's
 * database and refills the upper grid. Selecting a row there loads that keyword's items into the
 * lower grid and redraws the chart. Each title cell in the items grid stores its row's position in
 * keywordItems_, so after the grid is sorted, opening still finds the right item. Every path that
 * reaches the database first checks that the context has one open.
 */
#include "gui/analysis/keyans_window.h"

#include "core/analysis/keyword_trend.h"
#include "core/pages/weibo_images.h"
#include "core/settings/ini_file.h"
#include "core/text/html_escape.h"
#include "gui/analysis/keyword_chart.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/widget_helpers.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace lanshan::gui {

namespace {

// The title cell's role holding the item's position in keywordItems_; it moves with the row when
// items_ is sorted.
constexpr int kItemIndexRole = Qt::UserRole;

QStandardItem* Cell(const QVariant& value) {
  auto* cell = new QStandardItem;
  cell->setData(value, Qt::DisplayRole);
  cell->setEditable(false);
  return cell;
}

// Shared grid setup: read only, whole-row single selection, and a custom context menu so that each
// grid pops its own menu at the click point.
QTableView* Grid(QWidget* parent, const char* name, QStandardItemModel* model) {
  auto* grid = Named(new QTableView(parent), name);
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  return grid;
}

} // namespace

TfrmKeyAns::TfrmKeyAns(KeyAnsContext context) : QDialog(context.window), context_(std::move(context)) {
  setObjectName(QStringLiteral("frmKeyAns"));
  setWindowTitle(QStringLiteral("关键词分析"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  resize(1236, 643);

  BuildTopBar();
  BuildGrids();
  PlaceOnOwner();

  // Opening: today, sorted by the total, read once.
  {
    // With the signals blocked, setting the date and checking the first button call neither Reopen
    // nor SortClick, so sort_ keeps its initial value and the single Reopen below does the only
    // read.
    const QSignalBlocker quietDate(DateTimePicker1);
    const QSignalBlocker quietSort(RadioButton1);
    const text::LocalDateTime today = text::ToLocalDateTime(context_.now());
    DateTimePicker1->setDate(QDate(today.year, today.month, today.day));
    RadioButton1->setChecked(true);
  }
  Guarded([this] { Reopen(); });
}

void TfrmKeyAns::BuildTopBar() {
  DateTimePicker1 = Named(new QDateEdit(this), "DateTimePicker1");
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  connect(DateTimePicker1, &QDateEdit::dateChanged, this,
          [this] { Guarded([this] { DateTimePicker1Change(); }); });

  auto* buttons = new QButtonGroup(this);
  // Only the button that turns on acts. In the exclusive group a switch also toggles the old
  // button off, and that would otherwise call SortClick a second time.
  auto radio = [this, buttons](const char* name, const char* caption, analysis::KeywordSort sort) {
    auto* button = Named(new QRadioButton(QString::fromUtf8(caption), this), name);
    buttons->addButton(button);
    connect(button, &QRadioButton::toggled, this, [this, sort](bool checked) {
      if (checked) Guarded([this, sort] { SortClick(sort); });
    });
    return button;
  };
  RadioButton1 = radio("RadioButton1", analysis::kSortTotal, analysis::KeywordSort::Total);
  RadioButton2 = radio("RadioButton2", analysis::kSortNews, analysis::KeywordSort::News);
  RadioButton4 = radio("RadioButton4", analysis::kSortMicroblog, analysis::KeywordSort::Microblog);
  RadioButton3 = radio("RadioButton3", analysis::kSortOther, analysis::KeywordSort::Other);

  auto* bar = new QHBoxLayout;
  bar->addWidget(Named(new QLabel(QStringLiteral("查看日期："), this), "Label1"));
  bar->addWidget(DateTimePicker1);
  bar->addSpacing(40);
  bar->addWidget(Named(new QLabel(QStringLiteral("排序方式："), this), "Label2"));
  // The bar reads total, news, microblog, other, which puts RadioButton4 before RadioButton3.
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton4, RadioButton3})
    bar->addWidget(button);
  bar->addStretch(1);
  // This becomes the dialog's layout; BuildGrids later adds its splitters through layout(), so
  // BuildTopBar must run first.
  auto* box = new QVBoxLayout(this);
  box->addLayout(bar);
}

void TfrmKeyAns::BuildGrids() {
  counts_ = new QStandardItemModel(0, 6, this);
  counts_->setHorizontalHeaderLabels({QStringLiteral("关键词"), QStringLiteral("新闻数量"),
                                      QStringLiteral("微博数量"), QStringLiteral("其它数量"),
                                      QStringLiteral("总计数量"), QStringLiteral("异动")});
  DBGridEh2 = Grid(this, "DBGridEh2", counts_);
  DBGridEh2->setColumnWidth(Keyword, 110);
  // Relies on News through Total being consecutive column numbers.
  for (int column = News; column <= Total; ++column)
    DBGridEh2->setColumnWidth(column, 62);
  DBGridEh2->setColumnWidth(Surge, 40);
  // currentRowChanged fires both on user clicks and on Reopen's own setCurrentIndex; reopening_
  // mutes the latter.
  connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Guarded([this] { DBGridEh2RowChanged(); }); });
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  N1 = AddNamedAction(PopupMenu1, "N1", QStringLiteral("刷新&"));
  connect(N1, &QAction::triggered, this, [this] { Guarded([this] { N1Click(); }); });
  connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGridEh2->viewport()->mapToGlobal(at)); });

  Chart1 = new KeywordChart(this);

  items_ = new QStandardItemModel(0, 4, this);
  items_->setHorizontalHeaderLabels({QStringLiteral("标           题"), QStringLiteral("分类"),
                                     QStringLiteral("来     源"), QStringLiteral("发布时间")});
  DBGridEh1 = Grid(this, "DBGridEh1", items_);
  DBGridEh1->setColumnWidth(Title, 620);
  DBGridEh1->setColumnWidth(Kind, 60);
  DBGridEh1->setColumnWidth(Source, 200);
  DBGridEh1->horizontalHeader()->setStretchLastSection(true);
  // Sorted on the listed rows only, by a click on a column's title.
  DBGridEh1->horizontalHeader()->setSectionsClickable(true);
  DBGridEh1->horizontalHeader()->setSortIndicatorShown(false);
  connect(DBGridEh1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmKeyAns::SortItems);
  connect(DBGridEh1, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGridEh1DblClick(); }); });
  PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
  N2 = AddNamedAction(PopupMenu2, "N2", QStringLiteral("打开网址&"));
  connect(N2, &QAction::triggered, this, [this] { Guarded([this] { N2Click(); }); });
  // A right click on a row makes that row current first, so N2 acts on the row under the pointer.
  // A click on empty space keeps the previous current row.
  connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = DBGridEh1->indexAt(at);
    if (index.isValid()) DBGridEh1->setCurrentIndex(index);
    PopupMenu2->popup(DBGridEh1->viewport()->mapToGlobal(at));
  });

  auto* upper = Named(new QSplitter(Qt::Horizontal, this), "upperSplitter");
  upper->addWidget(DBGridEh2);
  upper->addWidget(Chart1);
  upper->setSizes({420, 816});
  auto* column = Named(new QSplitter(Qt::Vertical, this), "columnSplitter");
  column->addWidget(upper);
  column->addWidget(DBGridEh1);
  column->setSizes({400, 200});
  // The cast holds only because BuildTopBar installed a QVBoxLayout on this dialog.
  static_cast<QVBoxLayout*>(layout())->addWidget(column, 1);
}

// Centres the dialog on the owner's frame; with no owner, Qt places it.
void TfrmKeyAns::PlaceOnOwner() {
  if (!context_.window) return;
  QRect frame = geometry();
  frame.moveCenter(context_.window->geometry().center());
  move(frame.topLeft());
}

// Dereferenced unchecked: callers must first check that context_.db() is not null.
store::Database& TfrmKeyAns::Db() const {
  return *context_.db();
}

// Only the date is filled; the other fields of LocalDateTime take their defaults.
text::LocalDateTime TfrmKeyAns::PickedDay() const {
  const QDate date = DateTimePicker1->date();
  return text::LocalDateTime{.year = date.year(), .month = date.month(), .day = date.day()};
}

void TfrmKeyAns::DateTimePicker1Change() {
  Reopen();
}

void TfrmKeyAns::SortClick(analysis::KeywordSort sort) {
  sort_ = sort;
  Reopen();
}

void TfrmKeyAns::N1Click() {
  Reopen();
}

void TfrmKeyAns::Reopen() {
  if (!context_.db()) return;
  keywordCounts_ = analysis::CountKeywords(Db(), PickedDay(), sort_, context_.settings()->days);
  // reopening_ mutes DBGridEh2RowChanged while the model is refilled and its first row selected,
  // so the items and chart load once, through the explicit call that follows. With no keywords,
  // that call sees row -1 and clears the items.
  reopening_ = true;
  ShowCounts();
  if (!keywordCounts_.empty()) DBGridEh2->setCurrentIndex(counts_->index(0, Keyword));
  reopening_ = false;
  DBGridEh2RowChanged();
}

void TfrmKeyAns::ShowCounts() {
  // Dropping all rows before refilling keeps no stale counts; a surge shows as an up arrow.
  counts_->setRowCount(0);
  for (const analysis::KeywordCount& count : keywordCounts_)
    counts_->appendRow({Cell(FromStd(count.keyword)), Cell(count.news), Cell(count.microblog),
                        Cell(count.other), Cell(count.total),
                        Cell(count.surge ? QStringLiteral("↑") : QString())});
}

void TfrmKeyAns::DBGridEh2RowChanged() {
  if (reopening_ || !context_.db()) return;
  const int row = DBGridEh2->currentIndex().row();
  // Row -1 means nothing is current, e.g. after Reopen found no keywords.
  if (row < 0 || row >= static_cast<int>(keywordCounts_.size())) {
    // No keyword: the items go, the chart keeps what it shows.
    keywordItems_.clear();
    ShowItems();
    return;
  }
  const std::string keyword = keywordCounts_[static_cast<std::size_t>(row)].keyword;
  keywordItems_ = analysis::ItemsOfKeyword(Db(), keyword, PickedDay());
  ShowItems();
  // The chart's days end today, whatever day is picked.
  const int days = context_.settings()->days;
  // The trend uses now() and not PickedDay(), so picking an older day changes the grids but not
  // the chart's range.
  Chart1->Show(analysis::ChartTitle(keyword, days),
               analysis::KeywordTrend(Db(), keyword, text::ToLocalDateTime(context_.now()), days));
}

void TfrmKeyAns::ShowItems() {
  items_->setRowCount(0);
  for (std::size_t i = 0; i < keywordItems_.size(); ++i) {
    const analysis::KeywordItem& item = keywordItems_[i];
    QStandardItem* title = Cell(FromStd(analysis::CleanListedText(item.title)));
    // The position before any sort; CurrentItem reads it back however the rows were reordered.
    title->setData(static_cast<int>(i), kItemIndexRole);
    items_->appendRow({title, Cell(FromStd(item.newstype)),
                       Cell(FromStd(analysis::CleanListedText(item.source))), Cell(FromStd(item.dtime))});
  }
  // The first item becomes current so that opening works without a click.
  if (!keywordItems_.empty()) DBGridEh1->setCurrentIndex(items_->index(0, Title));
}

void TfrmKeyAns::SortItems(int column) {
  QHeaderView* header = DBGridEh1->horizontalHeader();
  // A second click on the sorted column flips the order; a new column starts ascending. Example:
  // Source ascending, Source again descending, then Title ascending.
  const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
  const Qt::SortOrder order =
      again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, order);
  // Sorts the model's rows in place, and each title cell's index role moves with its row.
  items_->sort(column, order);
}

// Maps the current view row back through kItemIndexRole. Null when no row is current or the stored
// index is missing or out of range.
const analysis::KeywordItem* TfrmKeyAns::CurrentItem() const {
  const int row = DBGridEh1->currentIndex().row();
  if (row < 0) return nullptr;
  const QVariant index = items_->item(row, Title)->data(kItemIndexRole);
  const int at = index.toInt();
  if (!index.isValid() || at < 0 || at >= static_cast<int>(keywordItems_.size())) return nullptr;
  return &keywordItems_[static_cast<std::size_t>(at)];
}

void TfrmKeyAns::N2Click() {
  const analysis::KeywordItem* item = CurrentItem();
  if (!item) return;
  // A microblog item has its stored text shown in the built-in window, with its images rewritten
  // using the host read from the ini file under appDir.
  if (item->newstype == analysis::kKindMicroblog) {
    // The stored text itself, its images fixed for a page of its own.
    const std::string html = pages::RewriteWeiboImagesForWindow(
        item->nrzy, pages::LoadWeiboImageHost(context_.appDir + settings::kIniFile), context_.appDir);
    context_.showHtml(FromStd(html));
    return;
  }
  // Only web addresses leave the window: a stored address naming a file or a
  // script opens nothing.
  const std::string address = text::SafeHttpUrl(item->url, "");
  // An empty result means the stored address was not accepted, so nothing is opened.
  if (!address.empty()) context_.openLink(address);
}

// A double click does the same as the menu's open-address item.
void TfrmKeyAns::DBGridEh1DblClick() {
  N2Click();
}

} // namespace lanshan::gui
