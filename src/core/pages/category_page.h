#pragma once
// The page of one category (image/news.htm): grouped by keyword, one row of
// blocks per enabled keyword without paging, or mixed, one paged row for the
// whole category.

#include "core/pages/page_environment.h"

#include <string>

namespace lanshan::pages {

// What the window does with its panels after the build.
struct CategoryPageOutcome {
  // The grouped layout has no pages, so the paging navigator goes away
  // (never when the forum layout took over).
  bool hideNavigator = false;
};

// Sets the view to the category (viewKind 1, subject, history at its newest
// entry) and builds the page, or the forum layout when view.forumStyle is on.
// The mixed layout sets view.pageCount from the larger block total (the
// navigator's label then reads PageLabel(view.pageNo, view.pageCount)); an
// unknown category leaves it as it was. Shown unread items are marked read.
// A database error other than the header count's propagates before anything
// is written.
CategoryPageOutcome BuildCategoryPage(PageEnvironment& env, const std::string& cls);

} // namespace lanshan::pages
