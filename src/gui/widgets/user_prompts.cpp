#include "gui/widgets/user_prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace lanshan::gui {

namespace {

QString CaptionOrTitle(const QString& caption) {
  return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

class ForwardedPrompts : public UserPrompts {
public:
  explicit ForwardedPrompts(UserPrompts& prompts) : prompts_(prompts) {}
  void Inform(const QString& text, const QString& caption) override { prompts_.Inform(text, caption); }
  bool AskYesNo(const QString& text, const QString& caption) override {
    return prompts_.AskYesNo(text, caption);
  }
  bool AskOkCancel(const QString& text, const QString& caption) override {
    return prompts_.AskOkCancel(text, caption);
  }
  bool AskText(const QString& prompt, const QString& caption, QString& value) override {
    return prompts_.AskText(prompt, caption, value);
  }
  std::unique_ptr<UserPrompts> For(QWidget* asker) override { return prompts_.For(asker); }

private:
  UserPrompts& prompts_;
};

} // namespace

std::unique_ptr<UserPrompts> UserPrompts::For(QWidget*) {
  return std::make_unique<ForwardedPrompts>(*this);
}

std::unique_ptr<UserPrompts> MessageBoxPrompts::For(QWidget* asker) {
  return std::make_unique<MessageBoxPrompts>(asker);
}

QWidget* MessageBoxPrompts::Owner() const {
  // A dialog that waits for its answer is the one asking.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return parent_;
}

void MessageBoxPrompts::Inform(const QString& text, const QString& caption) {
  QMessageBox::information(Owner(), CaptionOrTitle(caption), text, QMessageBox::Ok);
}

bool MessageBoxPrompts::AskYesNo(const QString& text, const QString& caption) {
  return QMessageBox::question(Owner(), CaptionOrTitle(caption), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxPrompts::AskOkCancel(const QString& text, const QString& caption) {
  return QMessageBox::question(Owner(), CaptionOrTitle(caption), text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompts::AskText(const QString& prompt, const QString& caption, QString& value) {
  bool ok = false;
  const QString typed =
      QInputDialog::getText(Owner(), CaptionOrTitle(caption), prompt, QLineEdit::Normal, value, &ok);
  if (ok) value = typed;
  return ok;
}

} // namespace lanshan::gui
