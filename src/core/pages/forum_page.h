#pragma once
// The forum layout of the news pages (image/ansxx.htm): one paged list of
// posts of the portal, a category or a keyword, with a switch between news,
// the other kinds, or both. No age limit.

#include "core/pages/page_environment.h"

namespace lanshan::pages {

inline constexpr char kForumPageFile[] = "image/ansxx.htm";

inline constexpr char kForumKindBoth[] = "新闻网页";
inline constexpr char kForumKindNews[] = "新闻";
inline constexpr char kForumKindWeb[] = "网页";

// Builds the list for view.viewKind (0 portal, 1 category, 2 keyword),
// view.subject, view.forumKind and view.pageNo with the search filter, sets
// view.pageCount, marks the shown unread items read and publishes the page.
// A failing count (or any database error) propagates before anything is
// written.
void BuildForumPage(PageEnvironment& env);

} // namespace lanshan::pages
