#pragma once
// A dialog's push button, named as the window design names it. Enter in a
// field never presses it by accident.

#include <QPushButton>
#include <QString>

namespace lanshan::gui {

inline QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

} // namespace lanshan::gui
