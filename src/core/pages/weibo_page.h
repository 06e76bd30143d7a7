#pragma once
// The microblog pages ("微博话题"): the portal with two categories per row, a
// category page (two keywords per row, or one paged list) and a paged
// keyword page, all written to image/weibo.htm. Unread items shown are
// marked read. Image addresses follow the microblog search host of the
// program folder's news.ini. A database error other than a header count's propagates
// before the file is written; the previous page stays.

#include "core/pages/page_environment.h"

#include <string>

namespace lanshan::pages {

inline constexpr char kWeiboPageFile[] = "image/weibo.htm";

// What the window does with its panels after a build. The toggle panel
// (Panel8) is always shown.
struct WeiboPanels {
  bool searchPanelFollowsCheckBox = false; // Panel7 shown exactly when chk1 is checked; else left as is
  bool hideNavigator = false;              // navigate hidden; else left as is
  bool setPageLabel = false;               // Label10 := PageLabel(view.pageNo, view.pageCount)
};

// viewKind 0, subject cleared.
WeiboPanels BuildWeiboPortal(PageEnvironment& env);

// viewKind 1, subject = cls; keywords two per row when view.groupByKeyword,
// else the category's microblogs paged by view.pageNo (view.pageCount set).
WeiboPanels BuildWeiboCategoryPage(PageEnvironment& env, const std::string& cls);

// viewKind 2, subject = keyword, paged; a page past the last one is written
// empty and lowers view.pageNo by one.
WeiboPanels BuildWeiboKeywordPage(PageEnvironment& env, const std::string& keyword);

} // namespace lanshan::pages
