#pragma once
// Enter in a dialog, as its users type: in a field it moves the focus to the
// next control of the chain that can take it (shown and enabled), and on a
// push button of the chain it presses that button. The key goes no further.

#include <QList>
#include <QObject>

class QWidget;

namespace lanshan::gui {

class EnterKeyWalk : public QObject {
public:
  // Watches every widget of `chain`, in this order; owned by `dialog`.
  EnterKeyWalk(const QList<QWidget*>& chain, QObject* dialog);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QList<QWidget*> chain_;
};

} // namespace lanshan::gui
