#pragma once
// The subscription commands of the main window: "订阅栏目设置&" (N106) and
// "订阅网页管理&" (N107) of the Tools menu, and the subscription tree's pop-up
// menu pm4 with the same two commands (N98, N109) and its expand and collapse
// commands (N110, N111).

#include "gui/catalog/subscription_context.h"

#include <QObject>

class QAction;
class QMenu;

namespace lanshan::gui {

class SubscriptionCommands : public QObject {
  Q_OBJECT
public:
  // A child of the context's window.
  explicit SubscriptionCommands(SubscriptionContext context);

  void N106Click(); // the category window, then the tree again
  void N107Click(); // the page window; after a change the tree again and the crawler's stop request
  void N110Click(); // expand the top level
  void N111Click(); // collapse the top level

private:
  void ExpandTopLevel(bool expanded);

  SubscriptionContext context_;
  QMenu* pm4 = nullptr;
  QAction* N98 = nullptr;
  QAction* N109 = nullptr;
  QAction* N110 = nullptr;
  QAction* N111 = nullptr;
};

} // namespace lanshan::gui
