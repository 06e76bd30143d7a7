#pragma once
// Which items of the browser's context menu `pMenu` are shown and enabled,
// decided each time it opens.

#include "core/pages/view_state.h"
#include "core/settings/settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lanshan::pages {

// An unset value leaves the item as it is.
struct MenuItemState {
  std::optional<bool> visible;
  std::optional<bool> enabled;
  bool operator==(const MenuItemState&) const = default;
};

struct ContextMenuState {
  MenuItemState N102; // "内部浏览器打开&"
  MenuItemState N103; // "默认浏览器打开&"
  MenuItemState N115; // "指定浏览器打开&"
  MenuItemState N91;  // "按栏目混排&"
  MenuItemState N92;  // "按关键字分组&"
  MenuItemState N85;  // "显示翻页导航&"
  MenuItemState N86;  // "隐藏翻页导航&"
  MenuItemState N87;  // "后退&"
  MenuItemState N88;  // "前进&"
  MenuItemState N70;  // "切换到微博页面&"
  MenuItemState N71;  // "切换到新闻页面&"
  MenuItemState N100; // "切换为论坛风格&"
  MenuItemState N101; // "切换为门户网站风格&"
  MenuItemState N75;  // "关闭提醒功能&"
  MenuItemState N76;  // "打开提醒功能&"
  MenuItemState N77;  // "切换为弹窗提醒&"
  MenuItemState N78;  // "切换为声音提醒&"

  // Every item with its object name, for the window to apply.
  std::vector<std::pair<std::string_view, MenuItemState>> Items() const;
};

// hoverLink: the link copied when the menu opened; currentAddress: the
// browser's address.
ContextMenuState MenuRules(const ViewState& view, const settings::Settings& settings, bool navigateVisible,
                           const std::string& currentAddress, const std::string& hoverLink);

} // namespace lanshan::pages
