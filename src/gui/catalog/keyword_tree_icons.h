#pragma once
// Pictures of the keyword tree: an open category (1), a closed one or one
// without keywords (2), a keyword (3).

#include <QIcon>

class QTreeWidgetItem;

namespace lanshan::gui {

QIcon KeywordTreeImage(int image);

// The category node's picture for its current state.
void ShowCategoryImage(QTreeWidgetItem* category);

} // namespace lanshan::gui
