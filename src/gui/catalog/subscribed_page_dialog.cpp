/*
 * Lets the user manage subscribed pages in a ticked grid fed by ListSubscribedPages, with a page
 * count in the footer and buttons that a context menu mirrors. The handlers ask through Tfrmaddweb
 * or TfrmEditCJFS and pass the change to the core. Each core call reports whether something
 * changed, and only then is changed_ set and the grid updated. An add reads the whole list again,
 * while an edit, a delete or a batch change patches the model rows in place. The caller reads
 * Changed after exec returns.
 */
#include "gui/catalog/subscribed_page_dialog.h"

#include "core/catalog/subscribed_pages.h"
#include "core/catalog/subscription_categories.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/grid_footer.h"
#include "gui/catalog/subscribed_page_table_model.h"
#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lanshan::gui {

namespace msg = catalog::subscription_messages;

namespace {

// Shown in red above the grid as a standing warning about which pages suit subscription.
constexpr char kNote[] = "请注意：订阅的网页地址必须是个文章清单列表类型的新闻类页面，论坛这种页面结构复杂，"
                         "内容形式多变，动态链接广告较多的网站不适合于订阅。微博、非中文网站不能订阅。";

// What AskPage brings back: the dialog's input, whose ok flag decides whether the caller goes on,
// and the category text chosen in the kind list.
struct PageInput {
  catalog::WebsiteInput input;
  QString category;
};

// The website dialog on `editing`, or on a new page when null.
PageInput AskPage(UserPrompts& prompts, QWidget* parent, const QStringList& categories,
                  const catalog::SubscribedPage* editing) {
  Tfrmaddweb dialog(prompts, parent);
  if (editing) {
    dialog.PrepareEdit(FromStd(editing->name), FromStd(editing->address));
    dialog.setWindowTitle(QStringLiteral("修改订阅网页"));
    // The edited page's category is preselected; indexOf gives -1 when that category is no longer
    // listed.
    dialog.RefillKindList(QStringLiteral("类  别:"), categories,
                          static_cast<int>(categories.indexOf(FromStd(editing->category))));
  } else {
    dialog.setWindowTitle(QStringLiteral("新增订阅网页"));
    dialog.RefillKindList(QStringLiteral("栏  目"), categories, 0);
  }
  dialog.ShowLists(true, false);
  dialog.EnableFeedNote({});
  // The result is read however the dialog was closed, so callers check input.ok rather than the
  // value exec returns.
  dialog.exec();
  return {dialog.Result(), dialog.KindText()};
}

} // namespace

TfrmOrderPage::TfrmOrderPage(store::Database& db, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts, this) {
  setObjectName(QStringLiteral("frmOrderPage"));
  setWindowTitle(QStringLiteral("订阅网页管理"));
  setFixedSize(589, 547);
  // The window is centred on the primary screen's available area; when there is no screen, it
  // stays where Qt placed it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  noteLabel = Named(new QLabel(QString::fromUtf8(kNote), this), "noteLabel");
  noteLabel->setWordWrap(true);
  noteLabel->setStyleSheet(QStringLiteral("color: red;"));

  model_ = new SubscribedPageTableModel(this);
  grid_ = std::make_unique<TickedGrid>(this, model_);
  QTableView* grid = grid_->View();
  grid->horizontalHeader()->setStretchLastSection(true);
  footer_ = new GridFooter(grid, this);
  footer_->SetText(SubscribedPageTableModel::Name, QStringLiteral("网站数 "));

  addButton = DialogButton(this, "addButton", QStringLiteral("新增订阅网页"));
  editButton = DialogButton(this, "editButton", QStringLiteral("修改订阅网页"));
  deleteButton = DialogButton(this, "deleteButton", QStringLiteral("删除订阅网页"));
  batchClsButton = DialogButton(this, "batchClsButton", QStringLiteral("批改订阅栏目"));
  okButton = DialogButton(this, "okButton", QStringLiteral("确  定"));
  QPushButton* tickAllButton = grid_->TickAllButton();
  QPushButton* untickAllButton = grid_->UntickAllButton();
  auto* buttons = new QGridLayout;
  buttons->addWidget(addButton, 0, 0);
  buttons->addWidget(editButton, 0, 1);
  buttons->addWidget(deleteButton, 0, 2);
  buttons->addWidget(batchClsButton, 0, 3);
  buttons->addWidget(tickAllButton, 1, 0);
  buttons->addWidget(untickAllButton, 1, 1);
  buttons->addWidget(okButton, 1, 3);
  // The tick buttons sit below the grid here, and Tab reaches them there.
  setTabOrder(batchClsButton, tickAllButton);
  setTabOrder(tickAllButton, untickAllButton);
  setTabOrder(untickAllButton, okButton);

  auto* box = new QVBoxLayout(this);
  box->addWidget(noteLabel);
  box->addWidget(grid, 1);
  box->addWidget(footer_);
  box->addLayout(buttons);

  gridMenu = Named(new QMenu(this), "gridMenu");
  // Each menu entry only clicks its button, so the menu and the buttons always run the same
  // guarded handler.
  auto item = [this](const char* name, const QString& caption, QPushButton* button) {
    connect(AddNamedAction(gridMenu, name, caption), &QAction::triggered, button, &QPushButton::click);
  };
  item("addItem", QStringLiteral("新增订阅网页&"), addButton);
  item("editItem", QStringLiteral("修改订阅网页&"), editButton);
  item("deleteItem", QStringLiteral("删除订阅网页&"), deleteButton);
  gridMenu->addSeparator();
  item("tickAllItem", QStringLiteral("全部选中&"), tickAllButton);
  item("untickAllItem", QStringLiteral("取消选中&"), untickAllButton);
  gridMenu->addSeparator();
  item("batchClsItem", QStringLiteral("批改订阅栏目&"), batchClsButton);
  grid_->SetMenu(gridMenu);

  connect(grid, &QTableView::doubleClicked, this, [this] { Guarded([this] { EditClick(); }); });
  connect(addButton, &QPushButton::clicked, this, [this] { Guarded([this] { AddClick(); }); });
  connect(editButton, &QPushButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClick(); }); });
  connect(batchClsButton, &QPushButton::clicked, this, [this] { Guarded([this] { BatchCategoryClick(); }); });
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  Requery();
}

void TfrmOrderPage::Requery() {
  // The current row is remembered by id rather than by index, because the reload can reorder rows
  // or drop them.
  const int row = CurrentRow();
  const std::int64_t current = row < 0 ? 0 : model_->Row(row).id;
  try {
    model_->SetRows(catalog::ListSubscribedPages(db_));
  } catch (const std::exception&) {
    model_->SetRows({});
  }
  SelectRow(current != 0 ? model_->RowOf(current) : 0);
  ShowCount();
}

int TfrmOrderPage::CurrentRow() const {
  return grid_->CurrentRow();
}

void TfrmOrderPage::SelectRow(int row) {
  if (model_->rowCount() == 0) return;
  // Clamping turns -1 into row 0 and an index past the end into the last row: asking for row 7
  // when there are 7 rows selects row 6.
  grid_->View()->selectRow(std::clamp(row, 0, model_->rowCount() - 1));
}

void TfrmOrderPage::ShowCount() {
  footer_->SetText(SubscribedPageTableModel::Address, QString::number(model_->rowCount()));
}

QStringList TfrmOrderPage::CategoryNames() const {
  QStringList names;
  for (const catalog::SubscriptionCategory& category : catalog::LoadSubscriptionCategories(db_))
    names << FromStd(category.name);
  return names;
}

void TfrmOrderPage::AddClick() {
  // AddPageGuard returns a message when a new page may not be added now; an empty text lets the
  // add go on.
  const std::string guard = catalog::AddPageGuard(db_);
  if (!guard.empty()) {
    prompts_.Inform(FromStd(guard));
    return;
  }
  const auto [input, category] = AskPage(prompts_, this, CategoryNames(), nullptr);
  if (!input.ok) return;
  const catalog::Outcome outcome = catalog::AddSubscribedPage(db_, input, ToStd(category));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  // A new page is not yet in the model, so the whole list is read again.
  Requery();
}

void TfrmOrderPage::EditClick() {
  const int row = CurrentRow();
  if (row < 0) return;
  // A copy, so the row can be patched with the typed values and put back once the core accepts the
  // change.
  catalog::SubscribedPage page = model_->Row(row);
  const auto [input, category] = AskPage(prompts_, this, CategoryNames(), &page);
  if (!input.ok) return;
  const catalog::Outcome outcome = catalog::EditSubscribedPage(db_, page.id, input, ToStd(category));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  page.name = input.name;
  page.address = input.address;
  page.category = ToStd(category);
  model_->ReplaceRow(row, std::move(page));
}

void TfrmOrderPage::DeleteClick() {
  const int row = CurrentRow();
  if (row < 0) return;
  const catalog::SubscribedPage& page = model_->Row(row);
  if (!prompts_.AskYesNo(FromStd(catalog::DeletePageQuestion(page.name)),
                         QString::fromUtf8(msg::kDeletePageCaption)))
    return;
  if (!catalog::DeleteSubscribedPage(db_, page.id).ok) return;
  changed_ = true;
  model_->RemoveRow(row);
  // Selecting the same index again lands on the row that followed the deleted one, or on the new
  // last row when the deleted row was last.
  SelectRow(row);
  ShowCount();
}

void TfrmOrderPage::BatchCategoryClick() {
  const std::vector<std::int64_t> ids = model_->TickedIds();
  if (ids.empty()) {
    prompts_.Inform(QString::fromUtf8(msg::kTickForCategory));
    return;
  }
  // The row is selected again after the picker closes, whether or not a change was made.
  const int row = CurrentRow();
  TfrmEditCJFS picker(this);
  picker.Reuse(QStringLiteral("批量修改订阅栏目"), QStringLiteral("栏目名称"), CategoryNames());
  // A negative ChoiceIndex means no category was picked, so nothing is stored.
  if (picker.exec() == QDialog::Accepted && picker.ChoiceIndex() >= 0) {
    const std::string category = ToStd(picker.Choice());
    const std::size_t done =
        catalog::MovePagesToCategory(db_, ids, catalog::FindSubscriptionCategoryId(db_, category));
    // done counts the pages the core moved, and the model patches that many ticked rows, so a
    // partial move shows only on the first done rows.
    changed_ = changed_ || done > 0;
    model_->SetTickedCategory(category, done);
  }
  SelectRow(row);
}

} // namespace lanshan::gui
