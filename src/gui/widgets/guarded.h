#pragma once
// Commands run from the event loop: a database failure the core
// does not report itself ends the command without a dialog, as any error
// reaching the loop does, and is logged.

#include <QDebug>

#include <exception>

namespace lanshan::gui {

template <class Command> void Guarded(Command&& command) noexcept {
  try {
    command();
  } catch (const std::exception& e) {
    qWarning().noquote() << "catalogue command:" << e.what();
  }
}

} // namespace lanshan::gui
