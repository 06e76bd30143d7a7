/*
 * Turns window commands and clicked links into changes of the shared ViewState followed by a page
 * rebuild through PageBuilders, and tells the window what to show through NavigatorHost. Most
 * commands reset the page number, and many the search filter, before calling Refresh, which
 * rebuilds the current news or subscription view or lets the browser reload an outside page. Every
 * build goes through Build, which counts nested builds, optionally shows the hourglass and turns
 * exceptions into BuildFailed so the previous page stays. Back and forward only move the browser
 * along the history list and leave the view as it was.
 */
#include "core/pages/navigator.h"

#include "core/pages/history_list.h"
#include "core/pages/paging.h"
#include "core/text/html_escape.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace lanshan::pages {

namespace {

// Pseudo-addresses of category and keyword links; the name is the text after the prefix, taken
// unchanged.
constexpr std::string_view kClassPrefix = "CLASS:";
constexpr std::string_view kKeywordPrefix = "KEYWORD:";

// "第«p»页": the label when the page count is not known yet.
std::string PageNumberLabel(int pageNo) {
  return "第" + std::to_string(pageNo) + "页";
}

// The hourglass for the length of a command, also when it fails.
class BusyCursor {
public:
  explicit BusyCursor(NavigatorHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyCursor() { host_.SetBusy(false); }
  // Copying is deleted so each BusyCursor clears the hourglass exactly once.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  NavigatorHost& host_;
};

} // namespace

Navigator::Navigator(ViewState& view, PageBuilders& builders, NavigatorHost& host, SettingsSource settings)
    : view_(view), builders_(builders), host_(host), settings_(std::move(settings)) {}

settings::SettingsSnapshot Navigator::CurrentSettings() const {
  // An empty source and a null snapshot both fall back to default Settings, so callers dereference
  // the result without a check.
  settings::SettingsSnapshot snapshot = settings_ ? settings_() : nullptr;
  return snapshot ? snapshot : std::make_shared<const settings::Settings>();
}

template <class BuildFn> bool Navigator::Build(BuildFn build, bool hourglass) {
  // Tree double-clicks wait while the hourglass shows, so none starts a
  // build inside this one while it lets pending messages run.
  std::optional<BusyCursor> busy;
  // When the hourglass already shows, as inside RunSearch, no second BusyCursor is made, so the
  // inner build does not clear the outer cursor on its exit.
  if (hourglass && !host_.Busy()) busy.emplace(host_);
  ++buildDepth_;
  // Leave lowers buildDepth_ on every exit: the return and both catch paths.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{buildDepth_};
  // A failed build leaves the previous page shown; the user is not told.
  try {
    build();
    return true;
  } catch (const std::exception& e) {
    host_.BuildFailed(e.what());
  } catch (...) {
    host_.BuildFailed("unknown error");
  }
  return false;
}

template <class BuildFn> bool Navigator::BuildNews(bool weibo, BuildFn build) {
  // News pages in the forum layout take long; the portal layout does not.
  return Build(build, view_.forumStyle && !weibo);
}

bool Navigator::BuildSubscriptions() {
  return Build([this] { builders_.Subscriptions(); }, true);
}

// ---- Refresh ----

bool Navigator::RefreshCurrentView() {
  // An outside page returns true so Refresh lets the browser reload; news and subscription views
  // rebuild here and return false even when the build fails.
  if (view_.viewKind == ViewState::Outside) return true;
  if (IsNewsView(view_.viewKind)) {
    RebuildCurrentNewsView();
  } else if (IsSubscriptionView(view_.viewKind)) {
    BuildSubscriptions();
  }
  return false;
}

void Navigator::RebuildCurrentNewsView() {
  // The builder sets the subject again; it gets its own copy.
  const std::string subject = view_.subject;
  const bool weibo = view_.weiboMode;
  switch (view_.viewKind) {
  case ViewState::Portal:
    BuildNews(weibo, [&] { weibo ? builders_.WeiboPortal() : builders_.Portal(); });
    break;
  case ViewState::Category:
    BuildNews(weibo, [&] { weibo ? builders_.WeiboCategory(subject) : builders_.Category(subject); });
    break;
  case ViewState::Keyword:
    BuildNews(weibo, [&] { weibo ? builders_.WeiboKeyword(subject) : builders_.Keyword(subject); });
    break;
  default:
    break;
  }
}

void Navigator::Refresh() {
  if (RefreshCurrentView()) host_.ReloadBrowser();
}

// ---- Links ----

void Navigator::HandleNewWindow(const std::string& address) {
  const bool weibo = view_.weiboMode;
  // Category and keyword links start from page 1 but keep the current filter and mode.
  if (text::StartsWithNoCase(address, kClassPrefix)) {
    view_.pageNo = 1;
    const std::string name = address.substr(kClassPrefix.size());
    BuildNews(weibo, [&] { weibo ? builders_.WeiboCategory(name) : builders_.Category(name); });
    return;
  }
  if (text::StartsWithNoCase(address, kKeywordPrefix)) {
    view_.pageNo = 1;
    const std::string name = address.substr(kKeywordPrefix.size());
    BuildNews(weibo, [&] { weibo ? builders_.WeiboKeyword(name) : builders_.Keyword(name); });
    return;
  }
  // The forum layout's kind tabs: each clears the filter, sets forumKind and rebuilds the current
  // view from page 1.
  static constexpr std::pair<std::string_view, std::string_view> kForumKinds[] = {
      {"BBS:ALL", "新闻网页"}, {"BBS:NEW", "新闻"}, {"BBS:WEB", "网页"}};
  for (const auto& [prefix, kind] : kForumKinds) {
    if (!text::StartsWithNoCase(address, prefix)) continue;
    view_.pageNo = 1;
    view_.filterClause = {};
    view_.forumKind = std::string(kind);
    Refresh();
    return;
  }
  // The page links carry ":1", which means nothing.
  if (text::StartsWithNoCase(address, "FIRST")) return FirstPage();
  if (text::StartsWithNoCase(address, "NEXT")) return NextPage();
  if (text::StartsWithNoCase(address, "PRIOR")) return PriorPage();
  if (text::StartsWithNoCase(address, "LAST")) return LastPage();
  // Only web addresses leave the page: a "#" link arrives as the page's own
  // file, and a script's window.open may name any file or scheme.
  if (text::SafeHttpUrl(address, "").empty()) return;
  OpenLink(address);
}

void Navigator::OpenLink(const std::string& url) {
  const settings::SettingsSnapshot settings = CurrentSettings();
  // Only these two exact setting texts are recognized; any other value opens the default browser.
  if (settings->pageopenstyle == "系统内部") {
    host_.OpenInBrowserWindow(url, true);
  } else if (settings->pageopenstyle == "指定浏览器" && !settings->explorer.empty()) {
    host_.StartProgram(settings->explorer, url);
  } else {
    // Also when no browser program is named: the link still opens.
    host_.OpenInDefaultBrowser(url);
  }
}

void Navigator::OpenInBrowserWindow(const std::string& url) {
  // Unlike OpenLink's internal opening, this passes false for hideFavourites.
  host_.OpenInBrowserWindow(url, false);
}

void Navigator::OpenInDefaultBrowser(const std::string& url) {
  host_.OpenInDefaultBrowser(url);
}

void Navigator::OpenInChosenBrowser(const std::string& url) {
  const settings::SettingsSnapshot settings = CurrentSettings();
  // Without a named browser program nothing opens, unlike OpenLink, which falls back to the
  // default browser.
  if (!settings->explorer.empty()) host_.StartProgram(settings->explorer, url);
}

// ---- Paging ----

void Navigator::Page(int pageNo) {
  view_.pageNo = pageNo;
  Refresh();
  // After the rebuild, so the label shows the new page count.
  SetPageLabel();
}

void Navigator::SetPageLabel() {
  host_.SetPageLabel(PageLabel(view_.pageNo, view_.pageCount));
}

void Navigator::FirstPage() {
  Page(1);
}

void Navigator::PriorPage() {
  // Never below page 1.
  Page(std::max(view_.pageNo - 1, 1));
}

void Navigator::NextPage() {
  // Clamped to pageCount, then to 1: page 3 of 3 stays 3; with pageCount 0 the min gives 0 and the
  // max lifts it to 1.
  Page(std::max(std::min(view_.pageNo + 1, view_.pageCount), 1));
}

void Navigator::LastPage() {
  // A page count of 0 still goes to page 1.
  Page(std::max(view_.pageCount, 1));
}

void Navigator::ShowPagingPanel() {
  // The label is set first, so the panel opens with the current page and count.
  SetPageLabel();
  host_.SetPagingPanelVisible(true);
}

void Navigator::HidePagingPanel() {
  host_.SetPagingPanelVisible(false);
}

// ---- Back and forward ----

bool Navigator::CanGoBack() const {
  return pages::CanGoBack(view_);
}

bool Navigator::CanGoForward() const {
  return pages::CanGoForward(view_);
}

void Navigator::AddHistoryEntry(const std::string& address) {
  pages::AddHistoryEntry(view_, address);
}

void Navigator::Back() {
  if (!CanGoBack()) return;
  view_.pageNo = 1;
  host_.SetPagingPanelVisible(false);
  // A cursor of -1 stands for the newest entry shown; it is first placed on the last index and
  // then stepped back, so 4 entries give cursor 3 and then 2.
  if (view_.historyCursor == -1) view_.historyCursor = static_cast<int>(view_.historyList.size()) - 1;
  --view_.historyCursor;
  host_.NavigateBrowser(view_.historyList[static_cast<std::size_t>(view_.historyCursor)]);
}

void Navigator::Forward() {
  // Never back to -1: only a new page does that.
  if (!CanGoForward()) return;
  view_.pageNo = 1;
  host_.SetPagingPanelVisible(false);
  ++view_.historyCursor;
  host_.NavigateBrowser(view_.historyList[static_cast<std::size_t>(view_.historyCursor)]);
}

// ---- View commands ----

WindowChanges Navigator::SwitchMode(bool weibo) {
  view_.pageNo = 1;
  // Any view that is not a news view falls back to the portal of the chosen mode.
  if (!IsNewsView(view_.viewKind)) view_.viewKind = ViewState::Portal;
  view_.filterClause = {};
  view_.weiboMode = weibo;
  Refresh();
  WindowChanges changes;
  // Only scope is set; treeTab stays empty and showSearchToggle false.
  changes.scope = weibo ? ScopeWeibo : ScopeNews;
  return changes;
}

WindowChanges Navigator::SwitchToWeibo() {
  return SwitchMode(true);
}

WindowChanges Navigator::SwitchToNews() {
  return SwitchMode(false);
}

void Navigator::MixCategoryLayout() {
  view_.groupByKeyword = false;
  view_.pageNo = 1;
  Refresh();
  // The label shows page 1 without a count, set after the rebuild.
  host_.SetPageLabel(PageNumberLabel(1));
}

void Navigator::GroupCategoryByKeyword() {
  view_.groupByKeyword = true;
  view_.pageNo = 1;
  // The grouped layout hides the paging panel before the rebuild.
  host_.SetPagingPanelVisible(false);
  Refresh();
}

void Navigator::SetForumStyle(bool forum) {
  view_.forumStyle = forum;
  view_.pageNo = 1;
  Refresh();
}

void Navigator::SwitchToForumStyle() {
  SetForumStyle(true);
}

void Navigator::SwitchToPortalStyle() {
  SetForumStyle(false);
}

WindowChanges Navigator::ShowMyNews() {
  view_.pageNo = 1;
  view_.weiboMode = false;
  view_.filterClause = {};
  // Always the news portal, whatever view was current before.
  BuildNews(false, [this] { builders_.Portal(); });
  return {.scope = ScopeNews, .treeTab = 0, .showSearchToggle = true};
}

WindowChanges Navigator::ShowWeiboTopics() {
  view_.filterClause = {};
  view_.weiboMode = true;
  view_.pageNo = 1;
  // No hourglass, as BuildNews gives for any microblog page.
  Build([this] { builders_.WeiboPortal(); });
  return {.scope = ScopeWeibo, .treeTab = 0, .showSearchToggle = true};
}

WindowChanges Navigator::ShowSubscriptions() {
  view_.weiboMode = false;
  view_.filterClause = {};
  view_.viewKind = ViewState::AllSubscriptions;
  view_.pageNo = 1;
  BuildSubscriptions();
  return {.scope = ScopeSubscriptions, .treeTab = 1, .showSearchToggle = false};
}

void Navigator::OpenKeywordTreeNode(bool topLevel, const std::string& text) {
  // Checked before any state changes, so an ignored click leaves filter, page number and subject
  // as they were.
  if (host_.Busy() || buildDepth_ > 0) return;
  view_.filterClause = {};
  view_.pageNo = 1;
  const bool weibo = view_.weiboMode;
  if (topLevel) {
    BuildNews(weibo, [&] { weibo ? builders_.WeiboCategory(text) : builders_.Category(text); });
    return;
  }
  // Only the keyword branch sets the label; opening a category leaves it as it was.
  host_.SetPageLabel(PageNumberLabel(1));
  BuildNews(weibo, [&] { weibo ? builders_.WeiboKeyword(text) : builders_.Keyword(text); });
}

void Navigator::OpenSubscriptionTreeNode(bool topLevel, const std::string& text) {
  if (host_.Busy() || buildDepth_ > 0) return;
  view_.filterClause = {};
  view_.viewKind = topLevel ? ViewState::SubscriptionCategory : ViewState::SubscribedPage;
  view_.weiboMode = false;
  view_.pageNo = 1;
  view_.subject = text;
  BuildSubscriptions();
}

void Navigator::OpenUnreadItems(UnreadPage page, const std::string& subject) {
  // An unread-only filter with no conditions; the keyword page then ends without a page bar.
  view_.filterClause = SearchFilter{.conditions = {}, .parameters = {}, .unreadOnly = true};
  host_.SetPagingPanelVisible(false);
  view_.pageNo = 1;
  // The combined kind, the same one the BBS:ALL link sets.
  view_.forumKind = "新闻网页";
  host_.SetPageLabel(PageNumberLabel(1));
  switch (page) {
  case UnreadPage::KeywordNews:
    view_.weiboMode = false;
    BuildNews(false, [&] { builders_.Keyword(subject); });
    break;
  case UnreadPage::SubscriptionCategory:
    view_.viewKind = ViewState::SubscriptionCategory;
    view_.subject = subject;
    view_.weiboMode = false;
    BuildSubscriptions();
    break;
  case UnreadPage::WeiboKeyword:
    view_.weiboMode = true;
    // Built without the hourglass, like the other microblog pages.
    Build([&] { builders_.WeiboKeyword(subject); });
    break;
  }
}

// ---- Search panel ----

SearchOutcome Navigator::RunSearch(const SearchRequest& request) {
  SearchOutcome outcome;
  {
    // The hourglass covers planning and building; the inner Build calls find it on and make none
    // of their own.
    BusyCursor busy(host_);
    view_.pageNo = 1;
    // Title words take the form of the pages shown before this search.
    SearchRequest asShown = request;
    asShown.weiboMode = view_.weiboMode;
    SearchPlan plan = PlanSearch(asShown);
    outcome.titleWordsText = std::move(plan.titleWordsText);
    outcome.sourceText = std::move(plan.sourceText);
    view_.filterClause = builders_.SearchFilterFor(plan);

    // The request's scope then picks the page: all subscriptions, the microblog portal or the news
    // portal, each from page 1.
    view_.weiboMode = request.scope == ScopeWeibo;
    view_.viewKind = request.scope == ScopeSubscriptions ? ViewState::AllSubscriptions : ViewState::Portal;
    if (view_.viewKind == ViewState::AllSubscriptions)
      outcome.built = BuildSubscriptions();
    else if (view_.weiboMode)
      outcome.built = Build([this] { builders_.WeiboPortal(); });
    else
      outcome.built = BuildNews(false, [this] { builders_.Portal(); });
  }
  // Outside the busy scope, so the hourglass is already cleared when the label and panel change.
  host_.SetPageLabel(PageNumberLabel(view_.pageNo));
  // Unread-only lists have no page bar.
  if (view_.filterClause.unreadOnly) host_.SetPagingPanelVisible(false);
  return outcome;
}

void Navigator::CancelSearch() {
  // Rebuilds the current view without a filter; a view kind that RebuildCurrentNewsView has no
  // case for builds nothing.
  BusyCursor busy(host_);
  view_.filterClause = {};
  if (IsSubscriptionView(view_.viewKind))
    BuildSubscriptions();
  else
    RebuildCurrentNewsView();
}

} // namespace lanshan::pages
