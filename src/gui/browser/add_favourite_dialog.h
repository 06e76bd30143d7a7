#pragma once
// TfrmAddFavor: the name of a favourite and the folder it goes into. Used
// for adding ("加入收藏") and for editing ("编辑收藏").

#include "gui/widgets/user_prompts.h"
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanshan::gui {

class TfrmAddFavor : public QDialog {
  Q_OBJECT
public:
  TfrmAddFavor(UserPrompts& prompts, QWidget* parent = nullptr);

  // Folder names for the list; the folder text starts as given.
  void Fill(const QString& name, const QStringList& folders, const QString& folder);
  // Caption and button text of the edit variant.
  void ForEditing();

  QString Name() const;
  QString Folder() const;

  // The confirm button: an empty name is refused, otherwise the dialog is accepted.
  void BitBtn1Click();

  QLineEdit* Edit1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

private:
  WindowPrompts prompts_;
};

} // namespace lanshan::gui
