#pragma once
// What each group of catalogue commands may reach of the main window, and
// nothing more. The window fills these in; the commands never see the window.

#include "core/pages/view_state.h"
#include "core/settings/settings.h"
#include "gui/catalog/subscription_context.h"

#include <QString>

#include <functional>
#include <string>

// The other types the contexts name come declared with the subscription context.
class QListWidget;

namespace lanshan::gui {

// Null while no database is open.
using DatabaseSource = std::function<store::Database*()>;
using SettingsSource = std::function<settings::SettingsSnapshot()>;

// The keyword tree, its pop-up menu and the category and keyword windows.
struct KeywordTreeContext {
  UserPrompts& prompts;
  QWidget* window; // parent of the dialogs and the pop-up menu
  QTreeWidget* tree;
  // The page menu's view switches, offered in the tree's menu too.
  QAction* weiboSwitch;
  QAction* newsSwitch;
  const pages::ViewState& view;
  QAction* categoriesButton;
  QAction* categoriesItem;
  QAction* keywordsButton;
  QAction* keywordsItem;
  DatabaseSource db;
  SettingsSource settings;
  std::function<void(const QString& expand)> reloadTree;
  std::function<void()> keywordAdded;
};

// The common-website list and its pop-up menu.
struct WebsiteListContext {
  UserPrompts& prompts;
  QWidget* window;
  QListWidget* list;
  DatabaseSource db;
  SettingsSource settings;
  std::function<void()> reloadList;
  // Opening a site: in the main browser, in a named program or in the desktop's browser.
  std::function<void(const std::string& address)> showInMainBrowser;
  std::function<void(const std::string& program, const std::string& address)> startProgram;
  std::function<void(const std::string& address)> openInDefaultBrowser;
};

// The File menu's workbook export and import.
struct WorkbookContext {
  UserPrompts& prompts;
  QWidget* window;
  QAction* exportKeywords;
  QAction* importKeywords;
  QAction* exportWebsites;
  QAction* importWebsites;
  QAction* exportSources; // N57
  QAction* importSources; // N58
  DatabaseSource db;
  std::function<void()> reloadTree;
  std::function<void()> reloadWebsites;
};

// The information-source window (ToolButton2, N50).
struct InfoSourceContext {
  UserPrompts& prompts;
  QWidget* window;
  QAction* manageButton;
  QAction* manageItem;
  DatabaseSource db;
  // Ends the website crawler's running pass, so its next pass reads the changed list.
  std::function<void()> endWebsitePass;
};

struct CatalogContext {
  SubscriptionContext subscriptions;
  KeywordTreeContext tree;
  WebsiteListContext websites;
  WorkbookContext workbooks;
  InfoSourceContext sources;
};

} // namespace lanshan::gui
