/*
 * Wires the subscription menu commands and the tree's context menu to the two management windows
 * and to expanding or collapsing the tree. The N98 and N109 entries trigger the window's own
 * actions, so both routes run the same guarded handler. The tree is reloaded after the category
 * window closes, but after the page window only when that window changed something.
 */
#include "gui/catalog/subscription_commands.h"

#include "gui/catalog/subscribed_page_dialog.h"
#include "gui/catalog/subscription_category_dialog.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTreeWidget>

namespace lanshan::gui {

SubscriptionCommands::SubscriptionCommands(SubscriptionContext context)
    : QObject(context.window), context_(std::move(context)) {
  setObjectName(QStringLiteral("subscriptionCommands"));
  // Turns a member handler into a slot that runs it inside Guarded.
  auto guarded = [this](void (SubscriptionCommands::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  for (QAction* command : {context_.categoriesItem, context_.pagesItem})
    command->setEnabled(true);
  connect(context_.categoriesItem, &QAction::triggered, this, guarded(&SubscriptionCommands::N106Click));
  connect(context_.pagesItem, &QAction::triggered, this, guarded(&SubscriptionCommands::N107Click));

  pm4 = Named(new QMenu(context_.window), "pm4");
  N98 = AddNamedAction(pm4, "N98", QStringLiteral("订阅栏目设置&"));
  N109 = AddNamedAction(pm4, "N109", QStringLiteral("订阅网页管理&"));
  pm4->addSeparator();
  N110 = AddNamedAction(pm4, "N110", QStringLiteral("展开树形&"));
  N111 = AddNamedAction(pm4, "N111", QStringLiteral("收缩树形&"));
  connect(N98, &QAction::triggered, context_.categoriesItem, &QAction::trigger);
  connect(N109, &QAction::triggered, context_.pagesItem, &QAction::trigger);
  connect(N110, &QAction::triggered, this, guarded(&SubscriptionCommands::N110Click));
  connect(N111, &QAction::triggered, this, guarded(&SubscriptionCommands::N111Click));

  QTreeWidget* tree = context_.tree;
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
    // The node under the cursor becomes current before the menu opens; a click on empty space
    // keeps the current node.
    if (QTreeWidgetItem* node = tree->itemAt(at)) tree->setCurrentItem(node);
    pm4->popup(tree->viewport()->mapToGlobal(at));
  });
}

void SubscriptionCommands::N106Click() {
  // Without an open database, the command does nothing.
  if (!context_.db()) return;
  {
    TfrmOrderCls dialog(*context_.db(), context_.prompts, context_.window);
    dialog.exec();
  }
  // The inner scope destroys the dialog before pending events run and before the tree is reloaded.
  QCoreApplication::processEvents();
  context_.reloadTree(QString());
}

void SubscriptionCommands::N107Click() {
  if (!context_.db()) return;
  bool changed = false;
  {
    TfrmOrderPage dialog(*context_.db(), context_.prompts, context_.window);
    dialog.exec();
    changed = dialog.Changed();
  }
  QCoreApplication::processEvents();
  // When nothing changed, the crawler pass and the tree are left alone.
  if (!changed) return;
  // However the window was closed, the crawler's running pass must not go on
  // with pages that were changed or deleted.
  if (context_.endSubscriptionPass) context_.endSubscriptionPass();
  context_.reloadTree(QString());
}

void SubscriptionCommands::ExpandTopLevel(bool expanded) {
  // Only top-level items change; deeper items keep their own expanded state.
  for (int i = 0; i < context_.tree->topLevelItemCount(); ++i)
    context_.tree->topLevelItem(i)->setExpanded(expanded);
}

void SubscriptionCommands::N110Click() {
  ExpandTopLevel(true);
}

void SubscriptionCommands::N111Click() {
  ExpandTopLevel(false);
}

} // namespace lanshan::gui
