#pragma once
// The back/forward list of the main browser: up to 20 addresses, oldest
// first; the cursor is -1 while the newest page is shown.

#include "core/pages/view_state.h"

#include <string>

namespace lanshan::pages {

inline constexpr std::size_t kHistoryLimit = 20;

// Only while the newest page is shown (cursor -1); the oldest entry makes
// room when the list is full.
void AddHistoryEntry(ViewState& view, const std::string& address);

bool CanGoBack(const ViewState& view);
bool CanGoForward(const ViewState& view);

} // namespace lanshan::pages
