/*
 * Checks IsNewsView and IsSubscriptionView against a table of the listed view kinds: the portal,
 * category and keyword views are news only, the three subscription kinds are subscription only,
 * and Outside is neither.
 */
#include "core/pages/view_state.h"

#include <gtest/gtest.h>

namespace lanshan::pages {
namespace {

struct KindCase {
  int kind;
  bool news;
  bool subscription;
};

TEST(ViewKinds, EveryKindBelongsToAtMostOneRange) {
  const KindCase cases[] = {
      {ViewState::Portal, true, false},           {ViewState::Category, true, false},
      {ViewState::Keyword, true, false},          {ViewState::Outside, false, false},
      {ViewState::AllSubscriptions, false, true}, {ViewState::SubscriptionCategory, false, true},
      {ViewState::SubscribedPage, false, true},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(IsNewsView(c.kind), c.news) << c.kind;
    EXPECT_EQ(IsSubscriptionView(c.kind), c.subscription) << c.kind;
  }
}

} // namespace
} // namespace lanshan::pages
