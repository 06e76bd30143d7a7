#pragma once
// The file dialogs of workbook exports and imports: saving offers only the
// format that is written (.xlsx), opening takes .xlsx and .xls.

#include <QString>

class QFileDialog;
class QWidget;

namespace lanshan::gui {

void SetUpExcelFileDialog(QFileDialog& dialog, bool forSaving);

// The chosen file, empty when cancelled. A name typed for saving gets the
// .xlsx ending. Overwriting is asked by the caller in the program's words.
QString ChooseExcelFile(QWidget* parent, const QString& title, bool forSaving);

} // namespace lanshan::gui
