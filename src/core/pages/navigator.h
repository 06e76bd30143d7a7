#pragma once
// The main browser's navigation: what a refresh rebuilds, what a clicked
// link means, paging, back and forward, the commands that switch the view,
// and the search panel. It changes the ViewState, asks the page builders for
// pages and tells the window, through NavigatorHost, what to show.

#include "core/pages/navigator_host.h"
#include "core/pages/page_builders.h"
#include "core/pages/search_filter.h"
#include "core/pages/view_state.h"
#include "core/settings/settings.h"

#include <functional>
#include <optional>
#include <string>

namespace lanshan::pages {

// What the window sets besides the browser after a command.
struct WindowChanges {
  std::optional<int> scope;      // entry of the scope box `ComboBox3`
  std::optional<int> treeTab;    // page of `pgc1`
  bool showSearchToggle = false; // `Panel8` shown, `Panel7` exactly when `chk1` is checked
  bool operator==(const WindowChanges&) const = default;
};

struct SearchOutcome {
  std::string titleWordsText; // back into `Edit1`
  std::string sourceText;     // back into `Edit2`
  bool built = false;
};

class Navigator {
public:
  using SettingsSource = std::function<settings::SettingsSnapshot()>;

  Navigator(ViewState& view, PageBuilders& builders, NavigatorHost& host, SettingsSource settings);

  // The browser was asked to refresh. Rebuilds the current view; true when
  // the browser should reload by itself instead (an outside page or snapshot).
  bool RefreshCurrentView();

  // A link asked for a new window, which never opens. The address is the
  // text the page wrote (pseudo-addresses decoded); prefixes compare without
  // case.
  void HandleNewWindow(const std::string& address);

  // A real web address, opened the way the setting pageopenstyle says.
  void OpenLink(const std::string& url);
  // The context menu's openers, acting on the link copied when it opened.
  void OpenInBrowserWindow(const std::string& url);  // N102
  void OpenInDefaultBrowser(const std::string& url); // N103
  void OpenInChosenBrowser(const std::string& url);  // N115

  // Page links and the paging panel's buttons; the label follows the rebuild.
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  // N85 (the window places the panel) and N86 / `Label9`.
  void ShowPagingPanel();
  void HidePagingPanel();

  // N87 / N88. Only the browser moves; the view stays, so a refresh rebuilds
  // the view that was current before.
  void Back();
  void Forward();
  bool CanGoBack() const;
  bool CanGoForward() const;
  void AddHistoryEntry(const std::string& address);

  WindowChanges SwitchToWeibo();     // N70
  WindowChanges SwitchToNews();      // N71
  void MixCategoryLayout();          // N91
  void GroupCategoryByKeyword();     // N92
  void SwitchToForumStyle();         // N100
  void SwitchToPortalStyle();        // N101
  WindowChanges ShowMyNews();        // btn2, N16
  WindowChanges ShowWeiboTopics();   // btn7, N20
  WindowChanges ShowSubscriptions(); // ToolButton13

  // Double-clicks in the keyword tree (a top-level node is a category, a
  // child a keyword) and the subscription tree (a category or a subscribed
  // page); ignored while the hourglass shows or a page is being built.
  void OpenKeywordTreeNode(bool topLevel, const std::string& text);
  void OpenSubscriptionTreeNode(bool topLevel, const std::string& text);

  // A line of the reminder window: the new items of a keyword's news pages,
  // of a subscription category or of a microblog keyword, from page 1
  // without the paging panel.
  enum class UnreadPage { KeywordNews, SubscriptionCategory, WeiboKeyword };
  void OpenUnreadItems(UnreadPage page, const std::string& subject);

  // `BitBtn1` and `BitBtn2`; the window disables the button meanwhile. The
  // title words take the form of the mode shown before the search, whatever
  // request.weiboMode says.
  SearchOutcome RunSearch(const SearchRequest& request);
  void CancelSearch();

private:
  void Refresh();
  void RebuildCurrentNewsView();
  template <class BuildFn> bool Build(BuildFn build, bool hourglass = false);
  template <class BuildFn> bool BuildNews(bool weibo, BuildFn build);
  bool BuildSubscriptions();
  void Page(int pageNo);
  void SetPageLabel();
  WindowChanges SwitchMode(bool weibo);
  void SetForumStyle(bool forum);
  settings::SettingsSnapshot CurrentSettings() const;

  ViewState& view_;
  PageBuilders& builders_;
  NavigatorHost& host_;
  SettingsSource settings_;
  // Builds under way: a page lets pending messages run while it is shown,
  // and a tree double-click arriving then must not build inside it.
  int buildDepth_ = 0;
};

} // namespace lanshan::pages
