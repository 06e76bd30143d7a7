#pragma once
// TfrmOrderCls: the subscription categories with add, rename, delete and
// reordering.

#include "gui/catalog/ordered_list_dialog.h"

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class TfrmOrderCls : public OrderedListDialog {
  Q_OBJECT
public:
  TfrmOrderCls(store::Database& db, UserPrompts& prompts, QWidget* parent = nullptr);
};

} // namespace lanshan::gui
