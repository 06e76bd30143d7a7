/*
 * Prompts as message boxes and input dialogs on the parent window; an empty caption falls back to
 * the application's name.
 */
#include "app/user_prompts.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace lanshan::gui {

namespace {

QString CaptionOrTitle(const QString& caption) {
  return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

} // namespace

void MessageBoxPrompts::Inform(const QString& text, const QString& caption) {
  QMessageBox::information(parent_, CaptionOrTitle(caption), text, QMessageBox::Ok);
}

bool MessageBoxPrompts::AskYesNo(const QString& text, const QString& caption) {
  // Yes is the default button; any other answer, closing the box included, counts as no.
  return QMessageBox::question(parent_, CaptionOrTitle(caption), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxPrompts::AskOkCancel(const QString& text, const QString& caption) {
  return QMessageBox::question(parent_, CaptionOrTitle(caption), text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompts::AskText(const QString& prompt, const QString& caption, QString& value) {
  bool ok = false;
  const QString typed =
      QInputDialog::getText(parent_, CaptionOrTitle(caption), prompt, QLineEdit::Normal, value, &ok);
  // A cancelled dialog leaves value untouched, so the caller's start text survives.
  if (ok) value = typed;
  return ok;
}

} // namespace lanshan::gui
