/*
 * Centres a window on its parent's frame, or on its screen's available area when it has no parent,
 * and leaves it where it is when that area is empty.
 */
#include "gui/widgets/centre_on_owner.h"

#include <QScreen>
#include <QWidget>

namespace lanshan::gui {

void CentreOnOwner(QWidget& window) {
  QRect area;
  if (QWidget* owner = window.parentWidget())
    area = owner->frameGeometry();
  else if (const QScreen* shownOn = window.screen())
    area = shownOn->availableGeometry();
  if (area.isEmpty()) return;
  QRect frame(QPoint(0, 0), window.size());
  frame.moveCenter(area.center());
  window.move(frame.topLeft());
}

} // namespace lanshan::gui
