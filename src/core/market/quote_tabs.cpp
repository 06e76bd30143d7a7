/*
 * Keeps a vector of tabs and an active index that is -1 only while the vector is empty; each
 * operation moves the active index so that it stays in range.
 */
#include "core/market/quote_tabs.h"

#include <utility>

namespace lanshan::market {

int QuoteTabs::Open(QuoteTab tab) {
  // With no tabs yet, the first one goes at index 0.
  const int at = active_ < 0 ? 0 : active_;
  tabs_.insert(tabs_.begin() + at, std::move(tab));
  active_ = at;
  return at;
}

bool QuoteTabs::CloseActive() {
  if (Count() <= 1 || active_ < 0) return false;
  tabs_.erase(tabs_.begin() + active_);
  if (active_ >= Count()) active_ = Count() - 1;
  return true;
}

int QuoteTabs::Rotate() {
  if (tabs_.empty()) return -1;
  active_ = (active_ + 1) % Count();
  return active_;
}

void QuoteTabs::Activate(int index) {
  if (index >= 0 && index < Count()) active_ = index;
}

void QuoteTabs::ReplaceActive(QuoteTab tab) {
  if (active_ >= 0) tabs_[static_cast<std::size_t>(active_)] = std::move(tab);
}

} // namespace lanshan::market
