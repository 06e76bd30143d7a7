#pragma once
// The page of one keyword (image/news.htm): its news block and its block of
// the other kinds, paged.

#include "core/pages/page_environment.h"

#include <string>

namespace lanshan::pages {

// Sets the view to the keyword (viewKind 2, subject, history at its newest
// entry) and builds the page, or the forum layout when view.forumStyle is on.
// view.pageCount follows the larger block total; a keyword without a
// keystrings row gives a page without rows and leaves it as it was. Shown
// unread items are marked read. A database error other than the header
// count's propagates before anything is written.
void BuildKeywordPage(PageEnvironment& env, const std::string& keyword);

} // namespace lanshan::pages
