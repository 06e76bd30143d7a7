#pragma once
// What the main browser shows, and the search panel's filter.

#include <string>
#include <vector>

namespace lanshan::pages {

// Conditions built by the search panel: fixed SQL fragments, each beginning
// with " and ", with '?' for every value; the values travel as parameters.
struct SearchFilter {
  std::string conditions;
  std::vector<std::string> parameters;
  bool unreadOnly = false;
  bool empty() const { return conditions.empty() && !unreadOnly; }
};

struct ViewState {
  enum Kind {
    Portal = 0,
    Category = 1,
    Keyword = 2,
    Outside = 4,
    AllSubscriptions = 10,
    SubscriptionCategory = 11,
    SubscribedPage = 12
  };
  int viewKind = Portal;
  bool weiboMode = false;
  std::string subject;
  int pageNo = 1;
  int pageCount = 1;
  SearchFilter filterClause;
  std::string forumKind = "新闻网页";
  bool groupByKeyword = false;
  bool forumStyle = false;
  std::vector<std::string> historyList;
  int historyCursor = -1;
  int snapshotCounter = 0; // number of the last snapshot file written; none yet
  std::string hoverLink;
};

// The portal, a category and a keyword: the views built as news pages (or
// their forum layout) and switched between news and weibo mode.
inline bool IsNewsView(int kind) {
  return kind >= ViewState::Portal && kind <= ViewState::Keyword;
}

// The subscription lists: all of them, one subscription category, one page.
inline bool IsSubscriptionView(int kind) {
  return kind >= ViewState::AllSubscriptions && kind <= ViewState::SubscribedPage;
}

} // namespace lanshan::pages
