#pragma once
// Tfrmbrowser: the program's own browser window for outside pages, always on
// top, with the user's common websites and the favourites (a tree beside the
// page and a menu). One exists at a time; it is made on first use and freed
// when closed.

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace lanshan::store {
class Database;
}
namespace lanshan::settings {
class SettingsStore;
}
namespace lanshan::catalog {
struct Outcome;
}

namespace lanshan::gui {

class TfrmAddFavor;
class UserPrompts;
class WebEngineBrowser;

class Tfrmbrowser : public QMainWindow {
  Q_OBJECT
public:
  static constexpr int kFolderNode = 0;
  static constexpr int kPageNode = 1;
  static constexpr int kNodeIdRole = Qt::UserRole;
  static constexpr int kNodeKindRole = Qt::UserRole + 1;

  // The main connection, asked for at every use: an import closes it and
  // opens another while this window stays. Null while none is open.
  using DatabaseSource = std::function<store::Database*()>;

  // The window that exists now, or null.
  static Tfrmbrowser* Existing();
  // Makes the window (it is not shown yet). The owner outlives it: the
  // window is its child and goes with it.
  static Tfrmbrowser* Create(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts,
                             QWidget* owner);

  // Opens the window on the favourites: shown with its tree, restored when minimised.
  static void ShowFavourites(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts,
                             QWidget* owner);

  ~Tfrmbrowser() override;

  // Places the window by the stored geometry, fills the lists and brings it to the front.
  void ShowWindow();
  // Applies the multimedia option, then opens the address and puts it into Edit1.
  void BrowserNavigate(const QString& address);
  void BuildFavouritesTree(const QString& expandFolder = QString());
  void BuildFavouritesMenu();
  void SetFavouritesVisible(bool visible);
  bool FavouritesVisible() const;

  WebEngineBrowser& WindowBrowser() { return *browser_; }
  QWebEngineView* View() const;
  const QString& PageTitle() const { return pageTitle_; }

  // How the add/edit dialog runs; the default shows it modally. Tests fill
  // it and press its buttons instead. Returns whether it was confirmed.
  using DialogRunner = std::function<bool(TfrmAddFavor& dialog)>;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  // Asks for a file name (save: for writing); empty when cancelled.
  using FileChooser = std::function<QString(bool save, const QString& caption)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  // Handlers
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void N4Click();
  void N12Click();
  void N13Click();
  void N14Click();
  void N15Click();
  void N16Click();
  void N17Click();
  void N18Click();
  void TreeView1DblClick(QTreeWidgetItem* item);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  Tfrmbrowser(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts, QWidget* owner);

  void BuildControls();
  void BuildMenus();
  void ConnectBrowser();
  void FillCommonWebsites();
  void ApplyMediaOption();
  bool RunDialog(TfrmAddFavor& dialog);
  QTreeWidgetItem* SelectedNode(int kind) const;
  void Inform(const std::string& text);
  store::Database* Connection() const;
  // The main connection; throws store::DatabaseError while none is open.
  store::Database& Db() const;
  // Runs a change of the favourites; no connection reads as a refusal.
  catalog::Outcome Change(const std::function<catalog::Outcome(store::Database&)>& change) const;

  DatabaseSource db_;
  settings::SettingsStore& settings_;
  std::unique_ptr<UserPrompts> prompts_; // asked by this window
  WebEngineBrowser* browser_ = nullptr;
  QString pageTitle_;
  DialogRunner runDialog_;
  FileChooser chooseFile_;

  // Controls, named as the window design names them.
  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QPushButton* BitBtn6 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* W1 = nullptr;
  QMenu* F1 = nullptr;
  QAction* N4 = nullptr;
  QLabel* statusText_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

} // namespace lanshan::gui
