/*
 * Configures and runs the Qt file dialog for workbook files. SetUpExcelFileDialog picks the name
 * filter and the accept mode from forSaving. ChooseExcelFile runs the dialog modally and returns
 * the first selected file, and a name chosen for saving is passed through ExportFileName.
 */
#include "gui/catalog/excel_file_dialog.h"

#include "core/catalog/excel_lists.h"
#include "gui/widgets/widget_helpers.h"

#include <QFileDialog>

namespace lanshan::gui {

void SetUpExcelFileDialog(QFileDialog& dialog, bool forSaving) {
  dialog.setNameFilter(QString::fromUtf8(forSaving ? catalog::kExcelSaveFilter : catalog::kExcelOpenFilter));
  dialog.setDefaultSuffix(QString::fromUtf8(catalog::kExcelDefaultSuffix));
  if (forSaving) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own overwrite question is turned off because ExportList asks in the program's words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
}

QString ChooseExcelFile(QWidget* parent, const QString& title, bool forSaving) {
  QFileDialog dialog(parent, title);
  SetUpExcelFileDialog(dialog, forSaving);
  // A rejected dialog, or one with no selection, returns an empty string, which callers read as
  // cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString chosen = dialog.selectedFiles().first();
  return forSaving ? FromStd(catalog::ExportFileName(ToStd(chosen))) : chosen;
}

} // namespace lanshan::gui
