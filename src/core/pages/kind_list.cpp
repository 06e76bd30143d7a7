/*
 * Turns the collection switches into the item kinds the news pages show, as a list and as a quoted
 * SQL list.
 */
#include "core/pages/kind_list.h"

namespace lanshan::pages {

std::vector<std::string> KindNames(const settings::Settings& settings) {
  std::vector<std::string> kinds{kKindNews};
  if (settings.bbs) kinds.emplace_back(kKindForum);
  if (settings.tieba) kinds.emplace_back(kKindTieba);
  if (settings.blog) kinds.emplace_back(kKindBlog);
  return kinds;
}

std::string KindList(const settings::Settings& settings) {
  std::string list;
  for (const std::string& kind : KindNames(settings)) {
    // The comma goes before every name but the first; the list always holds at least the news
    // kind.
    if (!list.empty()) list += ",";
    list += "'" + kind + "'";
  }
  return list;
}

} // namespace lanshan::pages
