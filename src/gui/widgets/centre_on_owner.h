#pragma once
// Places a window in the middle of the window that opened it (of the screen
// when it has none).

class QWidget;

namespace lanshan::gui {

void CentreOnOwner(QWidget& window);

} // namespace lanshan::gui
