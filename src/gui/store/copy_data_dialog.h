#pragma once
// TfrmCopyData: brings in the news.mdb of an older installation. What is
// accepted and how the file is replaced is the core's
// (core/store/old_database_import.h); this window picks the file, stops the
// program's writers through its context and ends the program afterwards.

#include "gui/store/maintenance_context.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lanshan::gui {

class TfrmCopyData : public QDialog {
  Q_OBJECT
public:
  // Asks for an existing file; empty when cancelled.
  using FileChooser = std::function<QString()>;

  TfrmCopyData(const MaintenanceContext& context, QWidget* parent = nullptr);

  // Tests answer the file dialog themselves.
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // Handlers
  void SpeedButton1Click(); // ...
  void Button1Click();      // 确定引入

private:
  QString ChooseFile();

  const MaintenanceContext& context_;
  WindowPrompts prompts_;
  FileChooser chooseFile_;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

} // namespace lanshan::gui
