/*
 * EnterKeyWalk filters Return and Enter for the widgets it was given. On an enabled button it
 * clicks the button; otherwise it focuses the next shown, enabled widget, and it eats the key in
 * every case.
 */
#include "gui/catalog/enter_key_walk.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace lanshan::gui {

EnterKeyWalk::EnterKeyWalk(const QList<QWidget*>& chain, QObject* dialog) : QObject(dialog), chain_(chain) {
  for (QWidget* widget : chain_)
    widget->installEventFilter(this);
}

bool EnterKeyWalk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (auto* button = qobject_cast<QPushButton*>(watched)) {
    // Buttons here are not auto-default, so Qt itself would ignore the key.
    if (button->isEnabled()) button->click();
    return true;
  }
  const qsizetype at = chain_.indexOf(static_cast<QWidget*>(watched));
  // A widget that is not in the chain (at is -1), or the last widget, moves focus nowhere. Skipped
  // widgets are passed over, so if the next widget is disabled, the one after it takes the focus.
  for (qsizetype next = at + 1; at >= 0 && next < chain_.size(); ++next) {
    if (chain_[next]->isEnabled() && !chain_[next]->isHidden()) {
      chain_[next]->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  return true;
}

} // namespace lanshan::gui
