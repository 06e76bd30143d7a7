// The keyword tree's commands and the category and keyword windows.
#include "gui/catalog/catalog_commands.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/catalog_text.h"
#include "core/catalog/categories.h"
#include "core/catalog/keywords.h"
#include "gui/catalog/add_keyword_dialog.h"
#include "gui/catalog/category_dialog.h"
#include "gui/catalog/keyword_manager_dialog.h"
#include "gui/catalog/keyword_tree_icons.h"
#include "gui/catalog/subscription_commands.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

namespace lanshan::gui {

namespace msg = catalog::messages;

namespace {

// Column 0's UserRole holds the database key: a clsid on category nodes (set by N3Click) and the
// keyword's key on keyword nodes (passed to FindKeyword and DeleteKeyword).
std::int64_t KeyOf(const QTreeWidgetItem* node) {
  return node->data(0, Qt::UserRole).toLongLong();
}

// Top-level nodes are categories and their children are keywords. A null node counts as no
// keyword, so N59Click and N2Click show a message instead of dereferencing it.
bool IsKeyword(const QTreeWidgetItem* node) {
  return node && node->parent() != nullptr;
}

} // namespace

CatalogCommands::CatalogCommands(CatalogContext context)
    : QObject(context.tree.window), tree_(std::move(context.tree)), websites_(std::move(context.websites)),
      workbooks_(std::move(context.workbooks)), sources_(std::move(context.sources)) {
  setObjectName(QStringLiteral("catalogCommands"));
  BuildTreeMenu();
  BuildWebsiteMenu();
  BuildFileCommands();
  BuildInfoSourceCommands();

  tree_.categoriesButton->setEnabled(true);
  tree_.keywordsButton->setEnabled(true);
  QAction* N68 = tree_.categoriesItem;
  QAction* N28 = tree_.keywordsItem;
  N68->setEnabled(true);
  N28->setEnabled(true);
  // The categories button forwards to the menu item, which runs N68Click. The keywords item
  // forwards to the button, which runs ToolButton3Click. Either way the handler runs once per
  // gesture.
  connect(tree_.categoriesButton, &QAction::triggered, N68, &QAction::trigger);
  connect(N68, &QAction::triggered, this, [this] { Guarded([this] { N68Click(); }); });
  connect(tree_.keywordsButton, &QAction::triggered, this,
          [this] { Guarded([this] { ToolButton3Click(); }); });
  connect(N28, &QAction::triggered, tree_.keywordsButton, &QAction::trigger);

  // This object keeps no pointer to the SubscriptionCommands it creates.
  new SubscriptionCommands(std::move(context.subscriptions));
}

// ---- Keyword tree ----

void CatalogCommands::BuildTreeMenu() {
  QTreeWidget* tree = tree_.tree;
  tree->setRootIsDecorated(false);
  tree->setToolTip(QStringLiteral("右键修改,双击查看"));
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Nodes cannot be edited in place, so a rename only goes through N5Click and the core's checks.
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets eventFilter swallow the expand and collapse keys.
  tree->installEventFilter(this);
  // The category icon follows its expanded state in both directions.
  connect(tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) { ShowCategoryImage(node); });
  connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) { ShowCategoryImage(node); });
  connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
    // The right button selects the node under it before the menu opens.
    if (QTreeWidgetItem* node = tree->itemAt(at)) tree->setCurrentItem(node);
    // The menu's enabled states are recomputed just before each showing.
    pm1Popup();
    pm1->popup(tree->viewport()->mapToGlobal(at));
  });

  // The menu is parented to the main window, so it lives as long as the window does.
  pm1 = new QMenu(tree_.window);
  pm1->setObjectName(QStringLiteral("pm1"));
  // Every menu handler runs inside Guarded, reached through a member pointer.
  auto item = [this](const char* name, const QString& caption, void (CatalogCommands::*handler)()) {
    QAction* action = AddNamedAction(pm1, name, caption);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    return action;
  };
  N3 = item("N3", QStringLiteral("新增分类&"), &CatalogCommands::N3Click);
  N5 = item("N5", QStringLiteral("修改分类&"), &CatalogCommands::N5Click);
  N4 = item("N4", QStringLiteral("删除分类&"), &CatalogCommands::N4Click);
  pm1->addSeparator();
  N1 = item("N1", QStringLiteral("新增关键词&"), &CatalogCommands::N1Click);
  N59 = item("N59", QStringLiteral("修改关键词&"), &CatalogCommands::N59Click);
  N2 = item("N2", QStringLiteral("删除关键词&"), &CatalogCommands::N2Click);
  pm1->addSeparator();
  N40 = item("N40", QStringLiteral("展开树形&"), &CatalogCommands::N40Click);
  N41 = item("N41", QStringLiteral("收缩树形&"), &CatalogCommands::N41Click);
  pm1->addSeparator();
  // The page menu's view switches, offered here too.
  auto viewSwitch = [this](QAction* target) {
    QAction* action = pm1->addAction(target->text());
    // The pm1 prefix keeps the copy's object name distinct from the page menu's original action.
    action->setObjectName(QStringLiteral("pm1") + target->objectName());
    connect(action, &QAction::triggered, target, &QAction::trigger);
    return action;
  };
  weiboSwitch_ = viewSwitch(tree_.weiboSwitch);
  newsSwitch_ = viewSwitch(tree_.newsSwitch);
}

void CatalogCommands::pm1Popup() {
  // Everything is re-enabled first, because otherwise an item disabled at an earlier popup would
  // stay off.
  for (QAction* action : pm1->actions())
    action->setEnabled(true);
  const pages::ViewState& view = tree_.view;
  // In a news view, the switch for the mode already shown is disabled. For example, with weiboMode
  // true, weiboSwitch_ is greyed.
  if (pages::IsNewsView(view.viewKind)) (view.weiboMode ? weiboSwitch_ : newsSwitch_)->setEnabled(false);
  const QTreeWidgetItem* node = SelectedNode();
  // With no selection every item stays enabled, and the handlers report the missing selection
  // themselves.
  if (!node) return;
  const bool keyword = IsKeyword(node);
  // A category enables rename and delete category but not delete keyword; a keyword does the
  // reverse. N1 and N59 stay enabled for both.
  N4->setEnabled(!keyword);
  N5->setEnabled(!keyword);
  N2->setEnabled(keyword);
}

bool CatalogCommands::eventFilter(QObject* watched, QEvent* event) {
  // Only a click on a category and the expand commands open or close it; the
  // keys that would do it too are refused.
  if (watched == tree_.tree && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
      // Returning true consumes the key, so the tree never sees it.
      return true;
    default:
      break;
    }
  }
  return QObject::eventFilter(watched, event);
}

QTreeWidgetItem* CatalogCommands::SelectedNode() const {
  QTreeWidgetItem* node = tree_.tree->currentItem();
  // The current item can remain set after its selection is cleared, and only a selected node
  // counts.
  return node && node->isSelected() ? node : nullptr;
}

void CatalogCommands::ExpandAll(bool expanded) {
  // Only top-level nodes, the categories, are expanded or collapsed; keywords have no children.
  for (int i = 0; i < tree_.tree->topLevelItemCount(); ++i)
    tree_.tree->topLevelItem(i)->setExpanded(expanded);
}

void CatalogCommands::N40Click() {
  ExpandAll(true);
}

void CatalogCommands::N41Click() {
  ExpandAll(false);
}

void CatalogCommands::N3Click() {
  // Without an open database, every tree command returns silently.
  if (!tree_.db()) return;
  QString typed;
  if (!tree_.prompts.AskText(QString::fromUtf8(msg::kTreeAddCategoryPrompt),
                             QString::fromUtf8(msg::kTreeAddCategoryCaption), typed))
    return;
  const catalog::Outcome outcome = catalog::AddCategory(*tree_.db(), ToStd(typed));
  // The core's message is shown whether or not anything changed. The node is only added when the
  // category was stored.
  if (!outcome.message.empty()) tree_.prompts.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  // The node shows the cleaned name, not the raw typed text, and takes the id the core assigned.
  auto* node = new QTreeWidgetItem(tree_.tree, {FromStd(catalog::CleanCategoryName(ToStd(typed)))});
  node->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(outcome.id));
  ShowCategoryImage(node);
  tree_.tree->setCurrentItem(node);
}

void CatalogCommands::N5Click() {
  if (!tree_.db()) return;
  QTreeWidgetItem* node = SelectedNode();
  if (!node) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectCategoryToRename));
    return;
  }
  if (IsKeyword(node)) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectCategoryNameToRename));
    return;
  }
  QString typed = node->text(0);
  if (!tree_.prompts.AskText(QString::fromUtf8(msg::kTreeRenameCategoryPrompt),
                             QString::fromUtf8(msg::kTreeRenameCategoryCaption), typed))
    return;
  const catalog::Outcome outcome =
      catalog::RenameCategory(*tree_.db(), KeyOf(node), ToStd(typed), catalog::CategoryWindow::Tree);
  if (!outcome.message.empty()) tree_.prompts.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  // After the rename, the stored name is reloaded from the database rather than the typed one
  // being trusted.
  for (const catalog::Category& category : catalog::LoadCategories(*tree_.db()))
    if (category.clsid == KeyOf(node)) node->setText(0, FromStd(category.name));
}

void CatalogCommands::N4Click() {
  if (!tree_.db()) return;
  QTreeWidgetItem* node = SelectedNode();
  if (!node) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectCategoryToDelete));
    return;
  }
  if (IsKeyword(node)) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectCategoryNameToDelete));
    return;
  }
  const catalog::Outcome outcome =
      catalog::DeleteCategory(*tree_.db(), KeyOf(node), catalog::CategoryWindow::Tree);
  if (!outcome.message.empty()) tree_.prompts.Inform(FromStd(outcome.message));
  // Deleting the item removes it from the tree together with its keyword children.
  if (outcome.changed) delete node;
}

void CatalogCommands::N1Click() {
  if (!tree_.db()) return;
  const QTreeWidgetItem* node = SelectedNode();
  if (!node) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectCategoryFirst));
    return;
  }
  // When a keyword is selected, the new keyword goes into that keyword's category.
  const QString category = IsKeyword(node) ? node->parent()->text(0) : node->text(0);
  TfrmAddKey dialog(*tree_.db(), tree_.prompts, tree_.settings()->bk0, tree_.keywordAdded, tree_.window);
  dialog.PrepareAdd(category);
  dialog.LockCategoryAndState();
  dialog.exec();
  // The tree is reloaded even after a cancelled dialog, with this category expanded.
  tree_.reloadTree(category);
}

void CatalogCommands::N59Click() {
  if (!tree_.db()) return;
  const QTreeWidgetItem* node = SelectedNode();
  if (!IsKeyword(node)) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectKeywordToEdit));
    return;
  }
  const QString category = node->parent()->text(0);
  // If the keyword is no longer stored, no dialog opens, but the tree is still reloaded to drop
  // the stale node.
  const std::optional<catalog::Keyword> keyword = catalog::FindKeyword(*tree_.db(), KeyOf(node));
  if (keyword) {
    TfrmAddKey dialog(*tree_.db(), tree_.prompts, tree_.settings()->bk0, tree_.keywordAdded, tree_.window);
    dialog.PrepareEdit(*keyword);
    dialog.exec();
  }
  tree_.reloadTree(category);
}

void CatalogCommands::N2Click() {
  if (!tree_.db()) return;
  QTreeWidgetItem* node = SelectedNode();
  if (!IsKeyword(node)) {
    tree_.prompts.Inform(QString::fromUtf8(msg::kSelectKeywordToDelete));
    return;
  }
  const catalog::Outcome outcome = catalog::DeleteKeyword(*tree_.db(), KeyOf(node));
  if (!outcome.message.empty()) tree_.prompts.Inform(FromStd(outcome.message));
  // Keyword deletion checks `ok` rather than `changed`. The node is only removed when the core
  // reports success.
  if (!outcome.ok) return;
  QTreeWidgetItem* category = node->parent();
  delete node;
  // The parent's icon is refreshed once the child has gone, since the category may now be empty.
  ShowCategoryImage(category);
}

// ---- Category dialog and keyword manager ----

void CatalogCommands::N68Click() {
  if (!tree_.db()) return;
  bool changed = false;
  {
    TfrmCls dialog(*tree_.db(), tree_.prompts, tree_.window);
    dialog.exec();
    changed = dialog.Changed();
  }
  if (changed) tree_.reloadTree(QString());
}

void CatalogCommands::ToolButton3Click() {
  if (!tree_.db()) return;
  bool changed = false;
  {
    Tfrmkeyword dialog(*tree_.db(), tree_.prompts, tree_.settings()->bk0, tree_.keywordAdded, tree_.window);
    dialog.exec();
    changed = dialog.Changed();
  }
  if (changed) tree_.reloadTree(QString());
}

} // namespace lanshan::gui
