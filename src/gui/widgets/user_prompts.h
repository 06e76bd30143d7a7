#pragma once
// Every message box of the windows goes through here, so tests can answer
// them without a dialog on the screen.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace lanshan::gui {

class UserPrompts {
public:
  virtual ~UserPrompts() = default;
  // An OK box; an empty caption shows the application title.
  virtual void Inform(const QString& text, const QString& caption = QString()) = 0;
  virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
  virtual bool AskOkCancel(const QString& text, const QString& caption) = 0;
  // An input box pre-filled with `value`; false when cancelled.
  virtual bool AskText(const QString& prompt, const QString& caption, QString& value) = 0;

  // The same boxes asked by `asker`: they open above it, so a window that
  // stays on top never hides its own questions. The default forwards here.
  virtual std::unique_ptr<UserPrompts> For(QWidget* asker);
};

// Boxes passed on to other prompts.
class ForwardingPrompts : public UserPrompts {
public:
  void Inform(const QString& text, const QString& caption = QString()) override;
  bool AskYesNo(const QString& text, const QString& caption) override;
  bool AskOkCancel(const QString& text, const QString& caption) override;
  bool AskText(const QString& prompt, const QString& caption, QString& value) override;
  std::unique_ptr<UserPrompts> For(QWidget* asker) override;

protected:
  virtual UserPrompts& Target() = 0;
};

// The boxes one window asks, kept for its life: every window holds its own,
// so no box opens without the window that asked it.
class WindowPrompts : public ForwardingPrompts {
public:
  WindowPrompts(UserPrompts& prompts, QWidget* window) : own_(prompts.For(window)) {}

protected:
  UserPrompts& Target() override { return *own_; }

private:
  std::unique_ptr<UserPrompts> own_;
};

// Real message and input boxes. A box belongs to the modal dialog that is
// open, else to the window these prompts were made for.
class MessageBoxPrompts : public UserPrompts {
public:
  explicit MessageBoxPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Inform(const QString& text, const QString& caption = QString()) override;
  bool AskYesNo(const QString& text, const QString& caption) override;
  bool AskOkCancel(const QString& text, const QString& caption) override;
  bool AskText(const QString& prompt, const QString& caption, QString& value) override;
  std::unique_ptr<UserPrompts> For(QWidget* asker) override;

private:
  QWidget* Owner() const;

  QPointer<QWidget> parent_;
};

} // namespace lanshan::gui
