#pragma once
// The boxes of the start-up: the splash stays on top of every window, so it
// is taken off the screen before any box opens and nothing hides underneath.

#include "gui/widgets/user_prompts.h"

#include <QPointer>

namespace lanshan::gui {

class StartupPrompts : public UserPrompts {
public:
  StartupPrompts(UserPrompts& boxes, QWidget* splash) : boxes_(boxes), splash_(splash) {}

  void Inform(const QString& text, const QString& caption = QString()) override;
  bool AskYesNo(const QString& text, const QString& caption) override;
  bool AskOkCancel(const QString& text, const QString& caption) override;
  bool AskText(const QString& prompt, const QString& caption, QString& value) override;
  // The asker's boxes clear the splash too.
  std::unique_ptr<UserPrompts> For(QWidget* asker) override;

private:
  StartupPrompts(std::unique_ptr<UserPrompts> boxes, QWidget* splash)
      : own_(std::move(boxes)), boxes_(*own_), splash_(splash) {}
  void ClearSplash();

  std::unique_ptr<UserPrompts> own_; // the asker's boxes, when made by For

  UserPrompts& boxes_;
  QPointer<QWidget> splash_; // gone once the start-up is over
};

} // namespace lanshan::gui
