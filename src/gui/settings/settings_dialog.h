#pragma once
// TfrmSysset: the settings dialog. It shows a SyssetForm, lets the user edit
// it and hands the edited values back; checks and mappings are the core's.

#include "core/settings/settings_form.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace lanshan::gui {

class TfrmSysset : public QDialog {
  Q_OBJECT
public:
  // Asks for a file to open; an empty text when the user cancelled.
  using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

  TfrmSysset(const settings::SyssetForm& form, UserPrompts& prompts, QWidget* parent = nullptr);

  // The values the controls hold now.
  settings::SyssetForm Form() const;

  // Tests answer the file dialog themselves.
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // What "试听" plays; the button stays disabled without it.
  void SetListenAction(std::function<void()> listen);

  // Handlers
  void OkClick();
  void BrowseTradingProgramClick();
  void ChooseBrowserClick();
  void ClearTradingProgramClick();

private:
  void BuildCollectPage(QWidget* page);
  void BuildDisplayPage(QWidget* page);
  void BuildOtherPage(QWidget* page);
  void ShowForm(const settings::SyssetForm& form);
  void UpdateDependentControls();

  WindowPrompts prompts_;
  FileChooser chooseFile_;
  std::function<void()> listen_;
  settings::ItemList quoteSites_;

  QTabWidget* pages = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // "采集选项"
  QSpinBox* simnumSpin = nullptr;
  QComboBox* multiKeyList = nullptr;
  QSpinBox* crawlgapSpin = nullptr;
  QCheckBox* newsCheck = nullptr;
  QCheckBox* blogCheck = nullptr;
  QCheckBox* bbsCheck = nullptr;
  QCheckBox* tiebaCheck = nullptr;
  QCheckBox* weiboCheck = nullptr;
  QSpinBox* daysSpin = nullptr;
  QComboBox* wbuserList = nullptr;
  QComboBox* wbpwdList = nullptr;
  QComboBox* bk0List = nullptr;
  QComboBox* orderCjfsList = nullptr;
  QCheckBox* bproxCheck = nullptr;
  QCheckBox* robotsCheck = nullptr;
  QLineEdit* proxipEdit = nullptr;
  QSpinBox* proxportSpin = nullptr;
  QSpinBox* autorefreshtimeSpin = nullptr;
  QComboBox* st0List = nullptr;
  // "显示选项"
  QSpinBox* clshomenumSpin = nullptr;
  QSpinBox* clsnumSpin = nullptr;
  QComboBox* bbbsStyleList = nullptr;
  QComboBox* bClassbyKeyList = nullptr;
  QComboBox* pageopenstyleList = nullptr;
  QLineEdit* explorerEdit = nullptr;
  QPushButton* chooseBrowserButton = nullptr;
  QComboBox* newinfoList = nullptr;
  QComboBox* newstyleList = nullptr;
  QPushButton* listenButton = nullptr;
  QCheckBox* showwebCheck = nullptr;
  QCheckBox* showstockCheck = nullptr;
  QCheckBox* st1Check = nullptr;
  QComboBox* webopenstyleList = nullptr;
  QSpinBox* newsnumSpin = nullptr;
  // "其他选项"
  QLineEdit* jysoftEdit = nullptr;
  QPushButton* browseButton = nullptr;
  QPushButton* clearButton = nullptr;
  QComboBox* stockwebList = nullptr;
};

} // namespace lanshan::gui
