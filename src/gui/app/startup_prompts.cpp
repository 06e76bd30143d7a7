/*
 * Forwards each prompt to the wrapped boxes after hiding the splash, if it is still on screen. The
 * QPointer turns null when the splash is deleted, so a late prompt skips the hiding.
 */
#include "gui/app/startup_prompts.h"

#include <QWidget>

namespace lanshan::gui {

std::unique_ptr<UserPrompts> StartupPrompts::For(QWidget* asker) {
  // The private constructor takes ownership of the asker's boxes, so the returned prompts keep
  // them alive and hide the same splash.
  return std::unique_ptr<UserPrompts>(new StartupPrompts(boxes_.For(asker), splash_));
}

void StartupPrompts::ClearSplash() {
  if (splash_ && splash_->isVisible()) splash_->hide();
}

void StartupPrompts::Inform(const QString& text, const QString& caption) {
  ClearSplash();
  boxes_.Inform(text, caption);
}

bool StartupPrompts::AskYesNo(const QString& text, const QString& caption) {
  ClearSplash();
  return boxes_.AskYesNo(text, caption);
}

bool StartupPrompts::AskOkCancel(const QString& text, const QString& caption) {
  ClearSplash();
  return boxes_.AskOkCancel(text, caption);
}

bool StartupPrompts::AskText(const QString& prompt, const QString& caption, QString& value) {
  ClearSplash();
  return boxes_.AskText(prompt, caption, value);
}

} // namespace lanshan::gui
