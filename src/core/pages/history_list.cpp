/*
 * Keeps the browser's address list bounded and decides whether back and forward are possible from
 * the cursor and the list size.
 */
#include "core/pages/history_list.h"

namespace lanshan::pages {

void AddHistoryEntry(ViewState& view, const std::string& address) {
  // While back/forward shows an older entry, the list stays as it is.
  if (view.historyCursor != -1) return;
  // A full list of 20 keeps its newest 19, so the push brings it back to 20.
  if (view.historyList.size() >= kHistoryLimit)
    view.historyList.erase(view.historyList.begin(),
                           view.historyList.end() - static_cast<std::ptrdiff_t>(kHistoryLimit - 1));
  view.historyList.push_back(address);
}

bool CanGoBack(const ViewState& view) {
  return view.historyCursor > 0 || (view.historyCursor == -1 && view.historyList.size() >= 2);
}

bool CanGoForward(const ViewState& view) {
  return view.historyCursor != -1 && view.historyCursor < static_cast<int>(view.historyList.size()) - 1;
}

} // namespace lanshan::pages
