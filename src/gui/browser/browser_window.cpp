/*
 * A single browser window: a web engine view with a favourites tree, a favourites menu, a
 * common-websites menu and a media option kept in the settings. Create and ShowFavourites reuse
 * the one live window through a QPointer that closeEvent clears. The database comes from a source
 * function asked on each use, so its absence is reported per action rather than at construction.
 * Every navigation goes through BrowserNavigate, which reapplies the media option and updates the
 * address field. Favourite changes either rebuild the tree and menu from the database or patch
 * single tree nodes.
 */
#include "gui/browser/browser_window.h"
#include "gui/widgets/widget_helpers.h"

#include "core/catalog/catalog_text.h"
#include "core/catalog/common_websites.h"
#include "core/catalog/excel_lists.h"
#include "core/catalog/favourites.h"
#include "core/catalog/outcome.h"
#include "core/settings/settings_store.h"
#include "core/store/database.h"
#include "gui/browser/add_favourite_dialog.h"
#include "gui/browser/outside_pages_profile.h"
#include "gui/catalog/excel_file_dialog.h"
#include "gui/pages/failed_load_note.h"
#include "gui/pages/web_engine_browser.h"
#include "gui/widgets/centre_on_owner.h"
#include "gui/widgets/loading_sign.h"
#include "gui/widgets/user_prompts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace lanshan::gui {

namespace {

const QString kCaption = QStringLiteral("岚杉新闻浏览器");
// Message of the DatabaseError that Db throws when there is no connection; Change turns it into a
// refused outcome.
constexpr char kNoDatabase[] = "数据库未打开，收藏夹暂不可用。";

// A QPointer turns null once the window is deleted, and closeEvent clears it earlier, so Existing
// does not return a freed window.
QPointer<Tfrmbrowser>& Instance() {
  static QPointer<Tfrmbrowser> instance;
  return instance;
}

// Only web addresses open from a page's request for a new window; anything
// else (a scheme of the program's own pages, a script address) is dropped.
bool IsWebAddress(const QString& address) {
  // The scheme is lower-cased, so "HTTPS" passes. A relative or empty address has no scheme and is
  // dropped.
  const QString scheme = QUrl(address).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QStringList FolderNames(store::Database& db) {
  QStringList names;
  for (const auto& name : catalog::FavouriteFolderNamesNewestFirst(db))
    names << QString::fromStdString(name);
  return names;
}

} // namespace

Tfrmbrowser* Tfrmbrowser::Existing() {
  return Instance().data();
}

Tfrmbrowser* Tfrmbrowser::Create(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts,
                                 QWidget* owner) {
  // A second call returns the live window and ignores the new arguments, the owner included.
  if (Instance()) return Instance();
  Instance() = new Tfrmbrowser(std::move(db), settings, prompts, owner);
  return Instance();
}

void Tfrmbrowser::ShowFavourites(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts,
                                 QWidget* owner) {
  // An existing window keeps its place and size, and its tree and menus are not refilled. Only a
  // new window reads its stored geometry and fills them in ShowWindow.
  if (Tfrmbrowser* window = Existing()) {
    QApplication::processEvents();
    window->SetFavouritesVisible(true);
    window->show();
    if (window->isMinimized()) window->showNormal();
    return;
  }
  Tfrmbrowser* window = Create(std::move(db), settings, prompts, owner);
  window->SetFavouritesVisible(true);
  window->ShowWindow();
  // A fresh window starts on a blank page, which also sets the address field and applies the media
  // option.
  window->BrowserNavigate(QStringLiteral("about:blank"));
}

Tfrmbrowser::Tfrmbrowser(DatabaseSource db, settings::SettingsStore& settings, UserPrompts& prompts,
                         QWidget* owner)
    : QMainWindow(owner, Qt::Window | Qt::WindowStaysOnTopHint), db_(std::move(db)), settings_(settings),
      // Boxes of a window that stays on top must open above it, not above the main window.
      prompts_(prompts.For(this)) {
  setObjectName(QStringLiteral("frmBrowser"));
  setWindowTitle(kCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  // Replaceable hooks for the modal dialog and the file chooser; RunDialog and the export and
  // import handlers go only through them.
  runDialog_ = [](TfrmAddFavor& dialog) {
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint); // above this window, which stays on top
    return dialog.exec() == QDialog::Accepted;
  };
  // The overwrite question is the window's own.
  chooseFile_ = [this](bool save, const QString& caption) { return ChooseExcelFile(this, caption, save); };
  BuildControls();
  BuildMenus();
  ConnectBrowser();
  // The user may shrink the window below what its controls need.
  layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

Tfrmbrowser::~Tfrmbrowser() = default;

// Null when no source was given or when the source has no database at this moment.
store::Database* Tfrmbrowser::Connection() const {
  return db_ ? db_() : nullptr;
}

store::Database& Tfrmbrowser::Db() const {
  if (store::Database* db = Connection()) return *db;
  throw store::DatabaseError(kNoDatabase);
}

// Only DatabaseError is caught; any other exception from change reaches the caller.
catalog::Outcome Tfrmbrowser::Change(const std::function<catalog::Outcome(store::Database&)>& change) const {
  try {
    return change(Db());
  } catch (const store::DatabaseError& e) {
    return catalog::Outcome::Refused(e.what());
  }
}

void Tfrmbrowser::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 0);
  column->setSpacing(2);

  auto* bar = new QHBoxLayout;
  auto button = [this, bar](const char* name, const char* caption) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    bar->addWidget(b);
    return b;
  };
  BitBtn1 = button("BitBtn1", "收藏夹");
  BitBtn2 = button("BitBtn2", "加入收藏");
  BitBtn6 = button("BitBtn6", "后退");
  BitBtn5 = button("BitBtn5", "前进");
  BitBtn4 = button("BitBtn4", "刷新");
  bar->addWidget(new QLabel(QStringLiteral("地址"), this));
  Edit1 = Named(new QLineEdit(this), "Edit1");
  bar->addWidget(Edit1, 1);
  BitBtn3 = button("BitBtn3", "浏览");
  column->addLayout(bar);

  Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
  TreeView1 = Named(new QTreeWidget(Splitter1), "TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  TreeView1->hide();
  auto* pagePanel = new QWidget(Splitter1);
  auto* pageBox = new QVBoxLayout(pagePanel);
  pageBox->setContentsMargins(0, 0, 0, 0);
  browser_ = new WebEngineBrowser(pagePanel, OutsidePagesProfile(), this);
  ExplainFailedLoads(browser_->View()->page());
  browser_->View()->setObjectName(QStringLiteral("EmbeddedWB1"));
  pageBox->addWidget(browser_->Widget());
  Splitter1->addWidget(TreeView1);
  Splitter1->addWidget(pagePanel);
  Splitter1->setStretchFactor(1, 1);
  // Starting widths of tree and page; the page takes all later growth through its stretch factor.
  Splitter1->setSizes({220, 800});
  column->addWidget(Splitter1, 1);
  setCentralWidget(central);

  // The status text takes four fifths of the width, the progress the rest.
  statusText_ = Named(new QLabel(this), "StatusText");
  progress_ = Named(new QProgressBar(this), "ProgressBar1");
  progress_->setTextVisible(false);
  progress_->hide();
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(statusText_, 4);
  statusBar()->addWidget(progress_, 1);
  // Inserted at index 0, so the loading sign sits to the left of the status text.
  statusBar()->insertWidget(0, new LoadingSign(browser_->View()->page(), this), 4);

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  auto popupItem = [this](const char* name, const char* caption, void (Tfrmbrowser::*handler)()) {
    connect(AddNamedAction(PopupMenu1, name, QString::fromUtf8(caption)), &QAction::triggered, this, handler);
  };
  popupItem("N14", "新增收藏文件夹&", &Tfrmbrowser::N14Click);
  popupItem("N16", "编辑收藏文件夹&", &Tfrmbrowser::N16Click);
  popupItem("N15", "删除收藏文件夹&", &Tfrmbrowser::N15Click);
  PopupMenu1->addSeparator();
  popupItem("N18", "编辑收藏&", &Tfrmbrowser::N18Click);
  popupItem("N17", "删除收藏&", &Tfrmbrowser::N17Click);
  // The tree reports the click in viewport coordinates, so the point is mapped from the viewport,
  // not from the tree.
  connect(TreeView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at)); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &Tfrmbrowser::TreeView1DblClick);

  connect(BitBtn1, &QPushButton::clicked, this, &Tfrmbrowser::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tfrmbrowser::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tfrmbrowser::BitBtn3Click);
  // Return in the address field does what the browse button does.
  connect(Edit1, &QLineEdit::returnPressed, this, &Tfrmbrowser::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, browser_, &Browser::Refresh);
  connect(BitBtn5, &QPushButton::clicked, browser_, &Browser::Forward);
  connect(BitBtn6, &QPushButton::clicked, browser_, &Browser::Back);
}

void Tfrmbrowser::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto item = [](QMenu* menu, const char* name, const char* caption) {
    return AddNamedAction(menu, name, QString::fromUtf8(caption));
  };

  QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
  connect(item(file, "N7", "打印预览&"), &QAction::triggered, browser_, &Browser::PrintPreview);
  connect(item(file, "N2", "打印&"), &QAction::triggered, browser_, &Browser::Print);
  connect(item(file, "N3", "保存&"), &QAction::triggered, browser_, &Browser::SaveAs);
  file->addSeparator();
  connect(item(file, "N12", "导出收藏夹&"), &QAction::triggered, this, &Tfrmbrowser::N12Click);
  connect(item(file, "N13", "导入收藏夹&"), &QAction::triggered, this, &Tfrmbrowser::N13Click);
  file->addSeparator();
  connect(item(file, "N6", "退出&"), &QAction::triggered, this, &QWidget::close);

  W1 = Named(bar->addMenu(QStringLiteral("常用网址(&W)")), "W1");
  F1 = Named(bar->addMenu(QStringLiteral("收藏夹(&A)")), "F1");

  QMenu* tools = bar->addMenu(QStringLiteral("工具(&T)"));
  connect(item(tools, "N8", "刷新&"), &QAction::triggered, browser_, &Browser::Refresh);
  connect(item(tools, "N10", "前进&"), &QAction::triggered, browser_, &Browser::Forward);
  connect(item(tools, "N11", "后退&"), &QAction::triggered, browser_, &Browser::Back);

  QMenu* options = bar->addMenu(QStringLiteral("选项(&O)"));
  N4 = item(options, "N4", "允许下载和播放多媒体文件&");
  N4->setCheckable(true);
  connect(N4, &QAction::triggered, this, &Tfrmbrowser::N4Click);
  connect(item(options, "N9", "显示收藏夹&"), &QAction::triggered, this,
          [this] { SetFavouritesVisible(true); });
}

void Tfrmbrowser::ConnectBrowser() {
  // The progress bar shows from the start of a navigation until the document completes, and in
  // between follows the engine's position against its maximum.
  connect(browser_, &Browser::beforeNavigate, this, [this](const QString& address) {
    statusText_->setText(address);
    progress_->show();
  });
  connect(browser_, &Browser::progressChanged, this, [this](int position, int maximum) {
    progress_->setMaximum(maximum);
    progress_->setValue(position);
  });
  connect(browser_, &Browser::documentComplete, this, [this](const QString& address, bool) {
    statusText_->setText(address);
    progress_->hide();
  });
  connect(browser_, &Browser::titleChanged, this, [this](const QString& title) {
    // Kept as the suggested name when the page is added to the favourites.
    pageTitle_ = title;
    setWindowTitle(kCaption + QStringLiteral("---") + title);
  });
  // A page's new window opens here, in this window's own history.
  connect(browser_, &Browser::newWindowRequested, this, [this](const QString& address) {
    if (IsWebAddress(address)) BrowserNavigate(address);
  });
}

QWebEngineView* Tfrmbrowser::View() const {
  return browser_->View();
}

void Tfrmbrowser::ShowWindow() {
  const auto current = settings_.Current();
  resize(current->bwidth, current->bheight);
  // No stored place yet: over the middle of the main window, not its menus.
  if (current->bleft == 0 && current->btop == 0)
    CentreOnOwner(*this);
  else
    move(current->bleft, current->btop);
  // Tree and menu each load the favourites on their own; a database failure is reported once, by
  // the tree.
  BuildFavouritesTree();
  FillCommonWebsites();
  BuildFavouritesMenu();
  show();
  raise();
  activateWindow();
}

void Tfrmbrowser::FillCommonWebsites() {
  W1->clear();
  std::vector<catalog::CommonWebsite> websites;
  try {
    websites = catalog::LoadCommonWebsites(Db());
  } catch (const store::DatabaseError&) {
    return; // the menu stays empty, as the window opens regardless
  }
  for (const auto& website : websites) {
    const QString address = FromStd(website.address);
    QAction* action = W1->addAction(FromStd(website.name) + QStringLiteral("& ") + address);
    connect(action, &QAction::triggered, this, [this, address] { BrowserNavigate(address); });
  }
}

void Tfrmbrowser::ApplyMediaOption() {
  // A nonzero st1 unmutes the page and lets media play without a gesture; zero mutes it and makes
  // playback wait for a gesture. Images load in both cases.
  const bool allowed = settings_.Current()->st1 != 0;
  N4->setChecked(allowed);
  QWebEnginePage* page = browser_->View()->page();
  page->setAudioMuted(!allowed);
  page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !allowed);
  page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
}

void Tfrmbrowser::BrowserNavigate(const QString& address) {
  // Applied before every load, so a change of st1 made elsewhere takes effect on the next page.
  ApplyMediaOption();
  browser_->Navigate(address);
  // The field shows the requested address, not where redirects end.
  Edit1->setText(address);
}

void Tfrmbrowser::N4Click() {
  settings::Settings changed = *settings_.Current();
  changed.st1 = N4->isChecked() ? 1 : 0;
  // st1NonZero is published in step with st1.
  changed.st1NonZero = changed.st1 != 0;
  settings_.Publish(std::move(changed));
  ApplyMediaOption();
  // Reloads so the page already shown follows the new option.
  browser_->Refresh();
}

void Tfrmbrowser::SetFavouritesVisible(bool visible) {
  TreeView1->setVisible(visible);
}

bool Tfrmbrowser::FavouritesVisible() const {
  // isHidden rather than isVisible, so the answer holds while the window itself is hidden.
  return !TreeView1->isHidden();
}

void Tfrmbrowser::BitBtn1Click() {
  // Toggles: a hidden tree is shown and a shown one is hidden.
  SetFavouritesVisible(TreeView1->isHidden());
}

void Tfrmbrowser::BitBtn3Click() {
  const QString address = Edit1->text().trimmed();
  // A blank address is ignored.
  if (!address.isEmpty()) BrowserNavigate(address);
}

void Tfrmbrowser::Inform(const std::string& text) {
  // Empty text opens no box, so an outcome without a message stays silent.
  if (!text.empty()) prompts_->Inform(FromStd(text));
}

// The tree is cleared first, so a load failure leaves it empty with a message. Each node carries
// its row id and its kind, folder or page, in item data roles; the double click and the popup menu
// handlers read them back.
void Tfrmbrowser::BuildFavouritesTree(const QString& expandFolder) {
  TreeView1->clear();
  std::vector<catalog::FavouriteFolder> folders;
  try {
    folders = catalog::LoadFavourites(Db());
  } catch (const store::DatabaseError& e) {
    Inform(catalog::messages::kLoadFavouritesError + std::string(e.what()));
    return;
  }
  for (const auto& folder : folders) {
    auto* folderNode = new QTreeWidgetItem(TreeView1, {FromStd(folder.name)});
    folderNode->setData(0, kNodeIdRole, QVariant::fromValue<qint64>(folder.id));
    folderNode->setData(0, kNodeKindRole, kFolderNode);
    for (const auto& page : folder.pages) {
      auto* pageNode = new QTreeWidgetItem(folderNode, {FromStd(catalog::FavouriteNodeText(page))});
      pageNode->setData(0, kNodeIdRole, QVariant::fromValue<qint64>(page.id));
      pageNode->setData(0, kNodeKindRole, kPageNode);
    }
    // Only the folder whose displayed name equals expandFolder is opened; with an empty argument
    // all stay collapsed.
    if (!expandFolder.isEmpty() && FromStd(folder.name) == expandFolder) folderNode->setExpanded(true);
  }
}

void Tfrmbrowser::BuildFavouritesMenu() {
  F1->clear();
  std::vector<catalog::FavouriteFolder> folders;
  try {
    folders = catalog::LoadFavourites(Db());
  } catch (const store::DatabaseError&) {
    return; // the tree reports database failures; the menu stays empty
  }
  for (const auto& folder : folders) {
    QMenu* folderMenu = F1->addMenu(FromStd(catalog::FavouriteFolderMenuCaption(folder)));
    for (const auto& page : folder.pages) {
      const QString address = FromStd(page.address);
      QAction* action = folderMenu->addAction(FromStd(catalog::FavouriteMenuCaption(page)));
      connect(action, &QAction::triggered, this, [this, address] { BrowserNavigate(address); });
    }
  }
}

void Tfrmbrowser::TreeView1DblClick(QTreeWidgetItem* item) {
  // Folder nodes are ignored. The address is read from the database by id, so a page deleted since
  // the tree was built does nothing.
  if (!item || item->data(0, kNodeKindRole).toInt() != kPageNode) return;
  try {
    const auto page = catalog::FindFavouritePage(Db(), item->data(0, kNodeIdRole).toLongLong());
    if (page) BrowserNavigate(FromStd(page->address));
  } catch (const store::DatabaseError& e) {
    Inform(e.what());
  }
}

bool Tfrmbrowser::RunDialog(TfrmAddFavor& dialog) {
  return runDialog_(dialog);
}

void Tfrmbrowser::BitBtn2Click() {
  // The address of the page now shown, not the text in the address field.
  const QString address = browser_->LocationAddress();
  if (!catalog::CanFavouriteAddress(address.toStdString())) {
    Inform(catalog::messages::kCannotFavourite);
    return;
  }
  try {
    TfrmAddFavor dialog(*prompts_, this);
    // The page title is the suggested name, and the folder text starts empty.
    dialog.Fill(pageTitle_, FolderNames(Db()), QString());
    if (!RunDialog(dialog)) return;
    // The typed folder is normalised by the catalogue before adding, and the tree is rebuilt with
    // that folder opened.
    const std::string folder = catalog::FavouriteFolderName(dialog.Folder().toStdString());
    const catalog::Outcome added =
        catalog::AddFavourite(Db(), folder, dialog.Name().toStdString(), address.toStdString());
    if (!added.ok) {
      Inform(added.message);
      return;
    }
    BuildFavouritesTree(FromStd(folder));
    BuildFavouritesMenu();
  } catch (const store::DatabaseError& e) {
    Inform(e.what());
  }
}

// Null when nothing is current or the current node is of the other kind.
QTreeWidgetItem* Tfrmbrowser::SelectedNode(int kind) const {
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node || node->data(0, kNodeKindRole).toInt() != kind) return nullptr;
  return node;
}

void Tfrmbrowser::N14Click() {
  QString typed;
  if (!prompts_->AskText(QString::fromUtf8(catalog::messages::kNewFolderPrompt),
                         QString::fromUtf8(catalog::messages::kNewFolderCaption), typed))
    return;
  const catalog::Outcome added =
      Change([&](store::Database& db) { return catalog::AddFavouriteFolder(db, typed.toStdString()); });
  if (!added.ok) {
    Inform(added.message);
    return;
  }
  // The tree is patched rather than rebuilt: the node shows the name as the catalogue cleans it
  // and takes the new row id from the outcome.
  auto* node = new QTreeWidgetItem(TreeView1, {FromStd(catalog::CleanCategoryName(typed.toStdString()))});
  node->setData(0, kNodeIdRole, QVariant::fromValue<qint64>(added.id));
  node->setData(0, kNodeKindRole, kFolderNode);
  TreeView1->setCurrentItem(node);
  BuildFavouritesMenu();
}

void Tfrmbrowser::N16Click() {
  QTreeWidgetItem* node = SelectedNode(kFolderNode);
  if (!node) {
    Inform(catalog::messages::kSelectFolderToRename);
    return;
  }
  // The prompt starts with the folder's current name.
  QString typed = node->text(0);
  if (!prompts_->AskText(QString::fromUtf8(catalog::messages::kRenameFolderPrompt),
                         QString::fromUtf8(catalog::messages::kRenameFolderCaption), typed))
    return;
  const catalog::Outcome renamed = Change([&](store::Database& db) {
    return catalog::RenameFavouriteFolder(db, node->data(0, kNodeIdRole).toLongLong(), typed.toStdString());
  });
  if (!renamed.ok) {
    Inform(renamed.message);
    return;
  }
  node->setText(0, FromStd(catalog::CleanCategoryName(typed.toStdString())));
  BuildFavouritesMenu();
}

void Tfrmbrowser::N15Click() {
  QTreeWidgetItem* node = SelectedNode(kFolderNode);
  if (!node) {
    Inform(catalog::messages::kSelectFolderToDelete);
    return;
  }
  if (!prompts_->AskYesNo(QStringLiteral("您确认要删除收藏文件夹[") + node->text(0) +
                              QStringLiteral("]及其下面的所有收藏页面么?"),
                          QString::fromUtf8(catalog::messages::kDeleteFolderConfirmCaption)))
    return;
  // The node is deleted only after the database delete succeeds; deleting a folder item also
  // deletes its page children.
  const catalog::Outcome deleted = Change([&](store::Database& db) {
    return catalog::DeleteFavouriteFolder(db, node->data(0, kNodeIdRole).toLongLong());
  });
  if (!deleted.ok) {
    Inform(deleted.message);
    return;
  }
  BuildFavouritesMenu();
  delete node;
}

void Tfrmbrowser::N18Click() {
  QTreeWidgetItem* node = SelectedNode(kPageNode);
  if (!node) {
    Inform(catalog::messages::kSelectFavouriteToEdit);
    return;
  }
  try {
    // A page gone from the database since the tree was built ends the edit without a message.
    const auto page = catalog::FindFavouritePage(Db(), node->data(0, kNodeIdRole).toLongLong());
    if (!page) return;
    TfrmAddFavor dialog(*prompts_, this);
    dialog.ForEditing();
    dialog.Fill(FromStd(page->title), FolderNames(Db()),
                node->parent() ? node->parent()->text(0) : QString());
    if (!RunDialog(dialog)) return;
    const std::string folder = catalog::FavouriteFolderName(dialog.Folder().toStdString());
    const catalog::Outcome edited =
        catalog::EditFavourite(Db(), page->id, folder, dialog.Name().toStdString());
    if (!edited.ok) {
      Inform(edited.message);
      return;
    }
    BuildFavouritesTree(FromStd(folder));
    BuildFavouritesMenu();
  } catch (const store::DatabaseError& e) {
    Inform(e.what());
  }
}

void Tfrmbrowser::N17Click() {
  QTreeWidgetItem* node = SelectedNode(kPageNode);
  if (!node) {
    Inform(catalog::messages::kSelectFavouriteToDelete);
    return;
  }
  if (!prompts_->AskYesNo(QStringLiteral("您确认要删除收藏[") + node->text(0) + QStringLiteral("]么?"),
                          QString::fromUtf8(catalog::messages::kDeleteFavouriteConfirmCaption)))
    return;
  const catalog::Outcome deleted = Change([&](store::Database& db) {
    return catalog::DeleteFavourite(db, node->data(0, kNodeIdRole).toLongLong());
  });
  if (!deleted.ok) {
    Inform(deleted.message);
    return;
  }
  delete node;
  BuildFavouritesMenu();
}

void Tfrmbrowser::N12Click() {
  const catalog::ExcelList& list = catalog::FavouriteExcelList();
  const QString chosen = chooseFile_(true, FromStd(list.exportTitle));
  if (chosen.isEmpty()) return;
  // The chosen name passes through ExportFileName before the existence check, so the overwrite
  // question concerns the file actually written.
  const QString path = FromStd(catalog::ExportFileName(chosen.toStdString()));
  if (QFile::exists(path) && !prompts_->AskYesNo(QString::fromUtf8(catalog::kOverwriteQuestion),
                                                 QString::fromUtf8(catalog::kOverwriteCaption)))
    return;
  // Success and failure alike are reported through the outcome's message.
  Inform(
      Change([&](store::Database& db) { return catalog::ExportList(db, list, path.toStdString()); }).message);
}

void Tfrmbrowser::N13Click() {
  const catalog::ExcelList& list = catalog::FavouriteExcelList();
  const QString path = chooseFile_(false, FromStd(list.importTitle));
  if (path.isEmpty()) return;
  const catalog::Outcome imported =
      Change([&](store::Database& db) { return catalog::ImportList(db, list, path.toStdString()); });
  Inform(imported.message);
  // The tree and menu are rebuilt whatever the import's outcome.
  BuildFavouritesTree();
  BuildFavouritesMenu();
}

void Tfrmbrowser::closeEvent(QCloseEvent* event) {
  const catalog::BrowserGeometry geometry{x(), y(), width(), height()};
  // Only geometry the catalogue accepts is kept. It is published to the settings and, while a
  // database is open, stored there too.
  if (catalog::ShouldKeepBrowserGeometry(geometry)) {
    settings::Settings changed = *settings_.Current();
    changed.bleft = geometry.left;
    changed.btop = geometry.top;
    changed.bwidth = geometry.width;
    changed.bheight = geometry.height;
    settings_.Publish(std::move(changed));
    // Kept in the settings above when no database is open.
    if (store::Database* db = Connection()) catalog::StoreBrowserGeometry(*db, geometry);
  }
  // The instance is cleared only when the base handler leaves the event accepted; from then on
  // Create builds a new window even while this one awaits deletion.
  QMainWindow::closeEvent(event);
  // A link that arrives before the deletion gets a new window.
  if (event->isAccepted()) Instance().clear();
}

} // namespace lanshan::gui
