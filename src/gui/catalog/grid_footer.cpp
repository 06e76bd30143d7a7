/*
 * Keeps text labels lined up under chosen columns of a table view. SetText creates one QLabel per
 * column on first use and then repositions all the labels. Place recomputes each label's geometry
 * from the header whenever a section is resized or moved, the header geometry changes, the
 * horizontal scroll bar moves, or the footer itself is resized.
 */
#include "gui/catalog/grid_footer.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace lanshan::gui {

GridFooter::GridFooter(QTableView* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setObjectName(QStringLiteral("gridFooter"));
  // The height fits one line of the footer's font plus 6 pixels.
  setFixedHeight(fontMetrics().height() + 6);
  QHeaderView* header = grid->horizontalHeader();
  connect(header, &QHeaderView::sectionResized, this, &GridFooter::Place);
  connect(header, &QHeaderView::sectionMoved, this, &GridFooter::Place);
  connect(header, &QHeaderView::geometriesChanged, this, &GridFooter::Place);
  connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridFooter::Place);
}

void GridFooter::SetText(int column, const QString& text) {
  // Taking a reference into the map creates a null entry for a new column, which is then filled in
  // place.
  QLabel*& label = labels_[column];
  if (!label) {
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("footer%1").arg(column));
  }
  label->setText(text);
  Place();
}

QString GridFooter::Text(int column) const {
  const auto found = labels_.find(column);
  // A column that never got a text reads as empty.
  return found == labels_.end() ? QString() : found->second->text();
}

void GridFooter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void GridFooter::Place() {
  const QHeaderView* header = grid_->horizontalHeader();
  // The grid's viewport starts after its frame (and a row header, when shown).
  const int origin = grid_->mapTo(parentWidget(), QPoint(0, 0)).x() - pos().x() + grid_->frameWidth() +
                     (grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0);
  for (const auto& [column, label] : labels_) {
    const int left = origin + header->sectionViewportPosition(column);
    // The label is inset by 4 pixels and its width is clamped at zero. For example, a section at
    // viewport x 100 that is 110 wide gives a label at origin+104 that is 106 wide.
    label->setGeometry(left + 4, 0, std::max(header->sectionSize(column) - 4, 0), height());
    // A hidden column hides its label instead of leaving it over a neighbour.
    label->setVisible(!header->isSectionHidden(column));
  }
}

} // namespace lanshan::gui
