#pragma once
// What every window needs to build its controls: object names equal the
// control names so the window tests can find them, and UTF-8 strings cross
// into and out of Qt in one place.

#include <QAction>
#include <QMenu>
#include <QString>

#include <string>

namespace lanshan::gui {

template <class Object> Object* Named(Object* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

inline QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

inline std::string ToStd(const QString& text) {
  return text.toStdString();
}

// A menu command carrying its control name.
inline QAction* AddNamedAction(QMenu* menu, const char* name, const QString& caption) {
  return Named(menu->addAction(caption), name);
}

} // namespace lanshan::gui
