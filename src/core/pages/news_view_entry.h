#pragma once
// The opening steps every news page builder shares.

#include "core/pages/page_environment.h"

#include <string>

namespace lanshan::pages {

// Points the view at `kind` (a news view) and `subject`, with the history at
// its newest entry. When view.forumStyle is on the forum layout is built for
// it and true comes back: the caller's own layout has nothing left to do.
bool EnterNewsView(PageEnvironment& env, int kind, const std::string& subject);

} // namespace lanshan::pages
