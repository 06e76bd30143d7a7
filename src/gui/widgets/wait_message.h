#pragma once
// The wait window (TMsgFrm) over a long operation of the user-interface
// thread: at most one exists; each call repaints at once, because the caller
// is busy and no event loop runs in between. Every setter does nothing while
// no wait window is shown.

#include <QString>

class QWidget;

namespace lanshan::gui {

// With `text` in place of the import's own words when given.
void ShowWaitMsg(const QString& text = {});
void SetWaitText(const QString& text);
void SetWaitProgress(int max, int position);
void SetWaitPosition(int position);
void CloseWaitMsg();

// The window while it is shown, else nullptr (for tests).
QWidget* WaitMsgWindow();

} // namespace lanshan::gui
