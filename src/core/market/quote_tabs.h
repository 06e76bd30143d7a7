#pragma once
// The quote window's tabs without their widgets: where a new tab goes, which
// tab a close may take, and the rotation order. The window mirrors every
// change onto its tab set, so both keep the same indexes.

#include <string>
#include <vector>

namespace lanshan::market {

struct QuoteTab {
  std::string caption; // the site's name
  std::string address; // what the tab's browser loads
};

class QuoteTabs {
public:
  // Inserted at the active tab's place, pushing it one to the right; the new
  // tab becomes active. Returns its index.
  int Open(QuoteTab tab);

  // Removes the active tab unless it is the only one; the tab that takes its
  // place (or the new last one) becomes active. Returns whether it closed.
  bool CloseActive();

  // The next tab becomes active, the first after the last. Returns the new
  // active index (unchanged with one tab, -1 with none).
  int Rotate();

  // A tab the user picked; out of range is ignored.
  void Activate(int index);

  // The active tab shows another site. Ignored without tabs.
  void ReplaceActive(QuoteTab tab);

  int Active() const { return active_; }
  int Count() const { return static_cast<int>(tabs_.size()); }
  const QuoteTab& At(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }

private:
  std::vector<QuoteTab> tabs_;
  int active_ = -1;
};

} // namespace lanshan::market
