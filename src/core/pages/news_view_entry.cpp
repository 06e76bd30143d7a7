/*
 * Resets the view for a news page and hands over to the forum layout when forumStyle is on.
 */
#include "core/pages/news_view_entry.h"

#include "core/pages/forum_page.h"

namespace lanshan::pages {

bool EnterNewsView(PageEnvironment& env, int kind, const std::string& subject) {
  ViewState& view = env.view;
  view.historyCursor = -1;
  view.viewKind = kind;
  view.subject = subject;
  if (!view.forumStyle) return false;
  BuildForumPage(env);
  return true;
}

} // namespace lanshan::pages
