// The common-website list: its pop-up menu, the dialog, the list styles and
// opening a site the way the settings say.
#include "core/catalog/common_websites.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/catalog_commands.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>

namespace lanshan::gui {

namespace {

// These are values of pageopenstyle that OpenWebsite compares against; any other value opens the
// default browser.
constexpr char kInsideProgram[] = "系统内部";
constexpr char kChosenBrowser[] = "指定浏览器";

} // namespace

// Sets up the common-website list and PopupMenu1, with the double click and every menu action
// running their handler inside Guarded. N83 and N84 are built but hidden, so the menu itself never
// offers the style switch.
void CatalogCommands::BuildWebsiteMenu() {
  QListWidget* list = websites_.list;
  list->setToolTip(QStringLiteral("双击访问网站,右键管理网站"));
  list->viewport()->setCursor(Qt::PointingHandCursor);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust); // re-arranged whenever the list is resized
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { N6Click(); }); });
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
    // A right click on an item makes it current first, so N9 and N8 act on the item under the
    // pointer; on empty space the earlier current item stays.
    if (QListWidgetItem* item = list->itemAt(at)) list->setCurrentItem(item);
    // The enabled states are set before the popup, so the menu opens matching the item just
    // chosen.
    PopupMenu1Popup();
    PopupMenu1->popup(list->viewport()->mapToGlobal(at));
  });

  PopupMenu1 = new QMenu(websites_.window);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Each handler is passed as a member pointer and captured by the lambda, so one helper wires all
  // six items.
  auto item = [this](const char* name, const QString& caption, void (CatalogCommands::*handler)()) {
    QAction* action = AddNamedAction(PopupMenu1, name, caption);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return action;
  };
  N6 = item("N6", QStringLiteral("打开网站&"), &CatalogCommands::N6Click);
  PopupMenu1->addSeparator();
  N7 = item("N7", QStringLiteral("新增网站&"), &CatalogCommands::N7Click);
  N9 = item("N9", QStringLiteral("编辑网站&"), &CatalogCommands::N9Click);
  N8 = item("N8", QStringLiteral("删除网站&"), &CatalogCommands::N8Click);
  N83 = item("N83", QStringLiteral("列表显示&"), &CatalogCommands::N83Click);
  N84 = item("N84", QStringLiteral("大图标显示&"), &CatalogCommands::N84Click);
  N83->setVisible(false);
  N84->setVisible(false);
}

// Enables every action, then disables N6, N9 and N8 when no item is both current and selected.
void CatalogCommands::PopupMenu1Popup() {
  for (QAction* action : PopupMenu1->actions())
    action->setEnabled(true);
  const bool selected = SelectedWebsite() != nullptr;
  for (QAction* needsItem : {N6, N9, N8})
    needsItem->setEnabled(selected);
}

QListWidgetItem* CatalogCommands::SelectedWebsite() const {
  // An item can stay current after its selection is cleared, so it counts only while it is also
  // selected.
  QListWidgetItem* item = websites_.list->currentItem();
  return item && item->isSelected() ? item : nullptr;
}

// reloadList rebuilds the items, so the match is by exact text; when nothing matches, nothing is
// made current here.
void CatalogCommands::ReloadWebsites(const QString& select) {
  websites_.reloadList();
  const QList<QListWidgetItem*> found = websites_.list->findItems(select, Qt::MatchExactly);
  if (!found.isEmpty()) websites_.list->setCurrentItem(found.first());
}

void CatalogCommands::N7Click() {
  // N7 does nothing while no database is open. The dialog is scoped so that it is destroyed before
  // the database write and any message.
  if (!websites_.db()) return;
  catalog::WebsiteInput input;
  {
    Tfrmaddweb dialog(websites_.prompts, websites_.window);
    dialog.exec();
    input = dialog.Result();
  }
  if (!input.ok) return;
  const catalog::Outcome outcome = catalog::AddCommonWebsite(*websites_.db(), input);
  if (!outcome.message.empty()) websites_.prompts.Inform(FromStd(outcome.message));
  // The list reloads only when the store reports a change, and the new site is selected by its
  // name.
  if (outcome.changed) ReloadWebsites(FromStd(input.name));
}

void CatalogCommands::N9Click() {
  QListWidgetItem* item = SelectedWebsite();
  if (!websites_.db() || !item) return;
  const std::optional<catalog::CommonWebsite> stored =
      catalog::FindCommonWebsite(*websites_.db(), ToStd(item->text()));
  catalog::WebsiteInput input;
  {
    Tfrmaddweb dialog(websites_.prompts, websites_.window);
    // A name with no stored row gets an empty address in the dialog, and the edit is then passed
    // id 0.
    dialog.PrepareEdit(item->text(), stored ? FromStd(stored->address) : QString());
    dialog.exec();
    input = dialog.Result();
  }
  if (!input.ok) return;
  const catalog::Outcome outcome =
      catalog::EditCommonWebsite(*websites_.db(), stored ? stored->id : 0, input);
  if (!outcome.message.empty()) websites_.prompts.Inform(FromStd(outcome.message));
  // The item is renamed in place instead of reloading, so it keeps its position in the list.
  if (outcome.changed) item->setText(FromStd(input.name));
}

void CatalogCommands::N8Click() {
  QListWidgetItem* item = SelectedWebsite();
  if (!websites_.db() || !item) return;
  const std::optional<catalog::CommonWebsite> stored =
      catalog::FindCommonWebsite(*websites_.db(), ToStd(item->text()));
  // When the site is stored, a failed delete keeps the item; when no row has its name, the item is
  // only removed from the list.
  if (stored) {
    const catalog::Outcome outcome = catalog::DeleteCommonWebsite(*websites_.db(), stored->id);
    if (!outcome.message.empty()) websites_.prompts.Inform(FromStd(outcome.message));
    if (!outcome.ok) return;
  }
  delete item;
  // The items are laid out again so the gap left by the deleted item closes at once.
  websites_.list->doItemsLayout();
}

void CatalogCommands::N6Click() {
  QListWidgetItem* item = SelectedWebsite();
  if (!websites_.db() || !item) return;
  const std::optional<catalog::CommonWebsite> stored =
      catalog::FindCommonWebsite(*websites_.db(), ToStd(item->text()));
  // An item whose name is no longer stored opens nothing.
  if (stored) OpenWebsite(stored->address);
}

void CatalogCommands::OpenWebsite(const std::string& address) {
  const settings::SettingsSnapshot settings = websites_.settings();
  // For example, pageopenstyle set to 指定浏览器 with an empty explorer falls through to the default
  // browser.
  if (settings->pageopenstyle == kInsideProgram) {
    websites_.showInMainBrowser(address);
  } else if (settings->pageopenstyle == kChosenBrowser && !settings->explorer.empty()) {
    websites_.startProgram(settings->explorer, address);
  } else {
    // Also when no browser program is named: the site still opens.
    websites_.openInDefaultBrowser(address);
  }
}

// Icon mode uses 32-pixel icons in fixed 76 by 64 cells with wrapped captions. List mode goes back
// to 16-pixel icons, and the empty grid size lets items take their natural size. The choice is
// stored only while a database is open.
void CatalogCommands::ShowWebsitesAs(bool plainList) {
  QListWidget* list = websites_.list;
  list->setViewMode(plainList ? QListView::ListMode : QListView::IconMode);
  if (!plainList) {
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(76, 64));
    list->setWordWrap(true);
  } else {
    list->setIconSize(QSize(16, 16));
    list->setGridSize(QSize());
  }
  if (websites_.db()) catalog::SaveCommonWebsiteListStyle(*websites_.db(), plainList);
}

void CatalogCommands::N83Click() {
  ShowWebsitesAs(true);
}

void CatalogCommands::N84Click() {
  ShowWebsitesAs(false);
}

} // namespace lanshan::gui
