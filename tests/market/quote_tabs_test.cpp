/*
 * Checks QuoteTabs, an ordered row of caption/address tabs with one active index that is -1 while
 * the row is empty. Open inserts the new tab at the active index and makes it active, CloseActive
 * refuses to remove the last tab, Rotate steps forward and wraps, and Activate and ReplaceActive
 * do nothing for an out-of-range index or an empty row. Every test builds its row through Open and
 * reads it back through Count and At.
 */
#include "core/market/quote_tabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::market {
namespace {

// Gathers the captions in index order, so a whole row can be compared in one assertion.
std::vector<std::string> Captions(const QuoteTabs& tabs) {
  std::vector<std::string> captions;
  for (int i = 0; i < tabs.Count(); ++i)
    captions.push_back(tabs.At(i).caption);
  return captions;
}

// Each Open inserts at the active index, which is 0 after the first, so C, B and A each push the
// earlier tabs right and the row reads A, B, C with A active.
QuoteTabs ThreeTabs() {
  QuoteTabs tabs;
  tabs.Open({"C", "http://c/"});
  tabs.Open({"B", "http://b/"});
  tabs.Open({"A", "http://a/"});
  return tabs;
}

TEST(QuoteTabs, ANewTabTakesTheActivePlaceAndBecomesActive) {
  QuoteTabs tabs;
  EXPECT_EQ(tabs.Active(), -1);
  EXPECT_EQ(tabs.Open({"first", "http://1/"}), 0);
  EXPECT_EQ(tabs.Active(), 0);

  tabs = ThreeTabs();
  EXPECT_EQ(Captions(tabs), (std::vector<std::string>{"A", "B", "C"}));
  tabs.Activate(2);
  // With C active at 2, the new tab takes index 2 and C moves to 3.
  EXPECT_EQ(tabs.Open({"new", "http://n/"}), 2);
  EXPECT_EQ(Captions(tabs), (std::vector<std::string>{"A", "B", "new", "C"}));
  EXPECT_EQ(tabs.Active(), 2);
  EXPECT_EQ(tabs.At(2).address, "http://n/");
}

TEST(QuoteTabs, ClosingNeverTakesTheLastTab) {
  QuoteTabs tabs;
  EXPECT_FALSE(tabs.CloseActive());
  tabs.Open({"only", "http://o/"});
  EXPECT_FALSE(tabs.CloseActive());
  EXPECT_EQ(tabs.Count(), 1);
  EXPECT_EQ(tabs.Active(), 0);
}

struct CloseCase {
  int active;
  std::vector<std::string> left;
  int activeAfter;
};

TEST(QuoteTabs, ClosingTheActiveTabActivatesItsRightNeighbourOrTheNewLast) {
  // Closing index 0 or 1 leaves the right neighbour at the same index; closing index 2, the last,
  // falls back to the new last index 1.
  const CloseCase cases[] = {
      {0, {"B", "C"}, 0},
      {1, {"A", "C"}, 1},
      {2, {"A", "B"}, 1},
  };
  for (const CloseCase& c : cases) {
    QuoteTabs tabs = ThreeTabs();
    tabs.Activate(c.active);
    EXPECT_TRUE(tabs.CloseActive()) << c.active;
    EXPECT_EQ(Captions(tabs), c.left) << c.active;
    EXPECT_EQ(tabs.Active(), c.activeAfter) << c.active;
  }
}

TEST(QuoteTabs, RotationGoesToTheNextTabAndWrapsAfterTheLast) {
  QuoteTabs tabs = ThreeTabs();
  tabs.Activate(1);
  std::vector<int> order;
  // Starting from 1, four rotations give 2, then wrap to 0, then 1 and 2.
  for (int i = 0; i < 4; ++i)
    order.push_back(tabs.Rotate());
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2}));
}

TEST(QuoteTabs, RotationWithOneTabOrNoneStaysPut) {
  QuoteTabs none;
  EXPECT_EQ(none.Rotate(), -1);
  QuoteTabs one;
  one.Open({"only", "http://o/"});
  EXPECT_EQ(one.Rotate(), 0);
  EXPECT_EQ(one.Rotate(), 0);
}

TEST(QuoteTabs, ReplacingChangesOnlyTheActiveTab) {
  QuoteTabs tabs = ThreeTabs();
  tabs.Activate(1);
  tabs.ReplaceActive({"X", "http://x/"});
  EXPECT_EQ(Captions(tabs), (std::vector<std::string>{"A", "X", "C"}));
  EXPECT_EQ(tabs.At(1).address, "http://x/");
  tabs.Activate(7); // out of range: ignored
  EXPECT_EQ(tabs.Active(), 1);
  QuoteTabs none;
  none.ReplaceActive({"X", "http://x/"});
  EXPECT_EQ(none.Count(), 0);
}

} // namespace
} // namespace lanshan::market
