/*
 * Implements the prompt classes. MessageBoxPrompts opens real QMessageBox and QInputDialog boxes,
 * always through Ask or AskText, and both pass the box through Prepare. ForwardingPrompts passes
 * every call to Target(). For() returns prompts bound to an asking window; the base version wraps
 * the object in a ForwardedPrompts that refers back to it, so the result must not outlive the
 * object it came from.
 */
#include "gui/widgets/user_prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace lanshan::gui {

namespace {

QString CaptionOrTitle(const QString& caption) {
  return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

class ForwardedPrompts : public ForwardingPrompts {
public:
  explicit ForwardedPrompts(UserPrompts& prompts) : prompts_(prompts) {}

protected:
  UserPrompts& Target() override { return prompts_; }

private:
  UserPrompts& prompts_;
};

// Room the window manager's title bar takes besides the title: icon and buttons.
constexpr int kTitleBarExtra = 160;

// A box of a window that stays on top would open underneath it otherwise, and
// a box with a short text would cut its own title.
void Prepare(QWidget* owner, QDialog& box) {
  // The flag is read from the owner's top-level window, so a box asked by any control inside an
  // always-on-top window also stays on top.
  if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Example: a title 200 pixels wide asks for a box at least 360 pixels wide.
  const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
  // A message box sizes itself from its layout, so the width goes in as a spacer.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
  else
    box.setMinimumWidth(titleWidth);
}

QMessageBox::StandardButton Ask(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred) {
  QMessageBox box(icon, CaptionOrTitle(caption), text, buttons, owner);
  box.setDefaultButton(preferred);
  Prepare(owner, box);
  // For a QMessageBox with standard buttons, exec returns the code of the pressed button, which is
  // what the cast relies on.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void ForwardingPrompts::Inform(const QString& text, const QString& caption) {
  Target().Inform(text, caption);
}

bool ForwardingPrompts::AskYesNo(const QString& text, const QString& caption) {
  return Target().AskYesNo(text, caption);
}

bool ForwardingPrompts::AskOkCancel(const QString& text, const QString& caption) {
  return Target().AskOkCancel(text, caption);
}

bool ForwardingPrompts::AskText(const QString& prompt, const QString& caption, QString& value) {
  return Target().AskText(prompt, caption, value);
}

std::unique_ptr<UserPrompts> ForwardingPrompts::For(QWidget* asker) {
  return Target().For(asker);
}

// Keeps no window: boxes asked through the result go to this same object.
std::unique_ptr<UserPrompts> UserPrompts::For(QWidget*) {
  return std::make_unique<ForwardedPrompts>(*this);
}

// Makes a new MessageBoxPrompts whose fallback owner is the asker, so its boxes open over that
// window.
std::unique_ptr<UserPrompts> MessageBoxPrompts::For(QWidget* asker) {
  return std::make_unique<MessageBoxPrompts>(asker);
}

// parent_ is a QPointer, so once the window is deleted this returns null and boxes open without an
// owner.
QWidget* MessageBoxPrompts::Owner() const {
  // A dialog that waits for its answer is the one asking.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_;
}

void MessageBoxPrompts::Inform(const QString& text, const QString& caption) {
  Ask(Owner(), QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxPrompts::AskYesNo(const QString& text, const QString& caption) {
  return Ask(Owner(), QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxPrompts::AskOkCancel(const QString& text, const QString& caption) {
  return Ask(Owner(), QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompts::AskText(const QString& prompt, const QString& caption, QString& value) {
  QWidget* owner = Owner();
  QInputDialog box(owner);
  box.setWindowTitle(CaptionOrTitle(caption));
  box.setLabelText(prompt);
  box.setInputMode(QInputDialog::TextInput);
  box.setTextValue(value);
  Prepare(owner, box);
  // value stays untouched on cancel; only an accepted box writes the edited text back.
  if (box.exec() != QDialog::Accepted) return false;
  value = box.textValue();
  return true;
}

} // namespace lanshan::gui
