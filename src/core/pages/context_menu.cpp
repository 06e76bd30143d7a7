#include "core/pages/context_menu.h"

#include "core/pages/history_list.h"
#include "core/pages/hover_link.h"
#include "core/settings/reminder_switches.h"

namespace lanshan::pages {

namespace {

// Views that come in pages and so have a use for the paging panel.
bool IsPagedView(const ViewState& view) {
  const int kind = view.viewKind;
  return kind == ViewState::Keyword || (kind == ViewState::Category && !view.groupByKeyword) ||
         (IsNewsView(kind) && view.forumStyle) || IsSubscriptionView(kind);
}

} // namespace

std::vector<std::pair<std::string_view, MenuItemState>> ContextMenuState::Items() const {
  return {{"N102", N102}, {"N103", N103}, {"N115", N115}, {"N91", N91}, {"N92", N92}, {"N85", N85},
          {"N86", N86},   {"N87", N87},   {"N88", N88},   {"N70", N70}, {"N71", N71}, {"N100", N100},
          {"N101", N101}, {"N75", N75},   {"N76", N76},   {"N77", N77}, {"N78", N78}};
}

ContextMenuState MenuRules(const ViewState& view, const settings::Settings& settings, bool navigateVisible,
                           const std::string& currentAddress, const std::string& hoverLink) {
  ContextMenuState menu;

  const bool linkHovered = !HoverLinkFromStatus(hoverLink).empty();
  menu.N102 = {linkHovered, true};
  menu.N103 = {linkHovered, true};
  menu.N115 = {linkHovered && !settings.explorer.empty(), true};

  const bool category = view.viewKind == ViewState::Category;
  menu.N91 = {category, view.groupByKeyword};
  menu.N92 = {category, !view.groupByKeyword};

  // Unread-only lists have no page bar, so the panel is not offered on them;
  // nor can it be shown over an older page of the history.
  const bool paging = IsPagedView(view) && !view.filterClause.unreadOnly;
  const bool onHistory =
      view.historyCursor >= 0 || currentAddress.find("/image/history") != std::string::npos;
  menu.N85 = {true, paging && !navigateVisible && !onHistory};
  menu.N86 = {true, paging && navigateVisible};

  menu.N87 = {true, CanGoBack(view)};
  menu.N88 = {true, CanGoForward(view)};

  if (IsSubscriptionView(view.viewKind)) {
    menu.N70.visible = menu.N71.visible = false;
  } else if (IsNewsView(view.viewKind)) {
    menu.N70 = {true, !view.weiboMode};
    menu.N71 = {true, view.weiboMode};
  }

  const bool layoutSwitch = !view.weiboMode && !IsSubscriptionView(view.viewKind);
  menu.N100 = {layoutSwitch, !view.forumStyle};
  menu.N101 = {layoutSwitch, view.forumStyle};

  const settings::ReminderSwitchStates reminder = settings::ReminderSwitches(settings);
  menu.N75.enabled = reminder.turnOff;
  menu.N76.enabled = reminder.turnOn;
  menu.N77.enabled = reminder.toPopup;
  menu.N78.enabled = reminder.toSound;
  return menu;
}

} // namespace lanshan::pages
