/*
 * Draws the keyword tree's pictures as glyph icons, each built once in a function-local static and
 * then reused.
 */
#include "gui/catalog/keyword_tree_icons.h"

#include "gui/widgets/artwork.h"

#include <QTreeWidgetItem>

namespace lanshan::gui {

QIcon KeywordTreeImage(int image) {
  static const QIcon open = GlyphIcon(QStringLiteral("开"), QColor(0x7d, 0x4b, 0xa8), 16);
  static const QIcon closed = GlyphIcon(QStringLiteral("类"), QColor(0x7d, 0x4b, 0xa8), 16);
  static const QIcon keyword = GlyphIcon(QStringLiteral("词"), QColor(0x2f, 0x7f, 0xb8), 16);
  switch (image) {
  case 1:
    return open;
  case 3:
    return keyword;
  default:
    return closed;
  }
}

void ShowCategoryImage(QTreeWidgetItem* category) {
  if (!category || category->parent()) return;
  // A category with no children shows the closed picture even when expanded, and items that have a
  // parent are left untouched.
  category->setIcon(0, KeywordTreeImage(category->childCount() > 0 && category->isExpanded() ? 1 : 2));
}

} // namespace lanshan::gui
