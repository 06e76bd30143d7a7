/*
 * Builds a fixed-size window that warns the import replaces current settings and data and collects
 * the path of an old news.mdb. The path edit is read-only, so the "..." button, through an
 * injected chooser or QFileDialog, is the only way to fill it. "确定引入" hands the application
 * directory, the chosen path and the context's writer stop/resume hooks to the core import. Its
 * message is always shown. Only a successful import closes the dialog and ends the program through
 * the context.
 */
#include "gui/store/copy_data_dialog.h"

#include "core/store/old_database_import.h"
#include "core/store/startup_database.h"
#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanshan::gui {

TfrmCopyData::TfrmCopyData(const MaintenanceContext& context, QWidget* parent)
    : QDialog(parent), context_(context), prompts_(context.prompts, this) {
  setObjectName(QStringLiteral("frmCopyData"));
  setWindowTitle(QStringLiteral("引入旧版数据"));
  setFixedSize(417, 230);

  Label1 =
      Named(new QLabel(QStringLiteral("注意：引入旧版数据将完全清除当前的设置和信息数据。"), this), "Label1");
  Label1->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
  Label1->setWordWrap(true);
  Label2 = Named(new QLabel(QStringLiteral("旧版数据库文件地址（文件名：news.mdb）："), this), "Label2");
  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setReadOnly(true);
  SpeedButton1 = Named(new QToolButton(this), "SpeedButton1");
  SpeedButton1->setText(QStringLiteral("..."));
  Button1 = DialogButton(this, "Button1", QStringLiteral("确定引入"));
  Button2 = DialogButton(this, "Button2", QStringLiteral("放弃引入"));

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(Edit1, 1);
  pathRow->addWidget(SpeedButton1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* column = new QVBoxLayout(this);
  column->addWidget(Label1);
  column->addStretch(1);
  column->addWidget(Label2);
  column->addLayout(pathRow);
  column->addStretch(1);
  column->addLayout(buttons);

  connect(SpeedButton1, &QToolButton::clicked, this, &TfrmCopyData::SpeedButton1Click);
  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmCopyData::ChooseFile() {
  // A chooser set through SetFileChooser takes precedence over the real file dialog.
  if (chooseFile_) return chooseFile_();
  // The dialog only offers files that exist.
  return QFileDialog::getOpenFileName(this, windowTitle(), QStringLiteral("news.mdb"),
                                      QStringLiteral("数据库文件 (*.mdb)"));
}

void TfrmCopyData::SpeedButton1Click() {
  const QString chosen = ChooseFile();
  // Cancelling leaves any earlier path in place.
  if (!chosen.isEmpty()) Edit1->setText(chosen);
}

void TfrmCopyData::Button1Click() {
  store::ImportHooks hooks;
  hooks.stopWriters = context_.stopWriters;
  hooks.resumeWriters = context_.resumeWriters;
  // The wait cursor is set and restored by hand around the import; the path is passed even when
  // empty, and the core's outcome message reports what happened.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const store::ImportOutcome outcome =
      store::ImportOldDatabase(ToStd(context_.appDir), ToStd(Edit1->text()), hooks);
  QApplication::restoreOverrideCursor();
  prompts_.Inform(FromStd(outcome.message));
  // Any other outcome keeps the dialog open after its message.
  if (outcome.kind != store::ImportOutcome::Kind::Imported) return;
  accept();
  if (context_.endProgram) context_.endProgram();
}

} // namespace lanshan::gui
