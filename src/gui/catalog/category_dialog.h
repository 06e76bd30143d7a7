#pragma once
// TfrmCls: the category list with add, rename, delete and reordering.

#include "gui/catalog/ordered_list_dialog.h"

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class TfrmCls : public OrderedListDialog {
  Q_OBJECT
public:
  TfrmCls(store::Database& db, UserPrompts& prompts, QWidget* parent = nullptr);
};

} // namespace lanshan::gui
