#pragma once
// The portal page ("我的新闻"): per category, the newest news items and the
// newest items of the other enabled kinds, written to image/news.htm.

#include "core/pages/page_environment.h"
#include "core/pages/page_lines.h"

namespace lanshan::pages {

// Sets the view to the portal, builds the page (or the forum layout when
// view.forumStyle is on), marks shown unread items read and publishes it.
// A database error other than the count's propagates before anything is
// written; the previous page stays.
void BuildPortalPage(PageEnvironment& env);

// The portal page's lines; unread items among them are marked read.
PageLines BuildPortalLines(PageEnvironment& env);

} // namespace lanshan::pages
