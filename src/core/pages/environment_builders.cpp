/*
 * Connects the page builder interface to the real page functions. Each build asks the environment
 * source for an environment and runs one page function inside that callback. What the page reports
 * is turned into a PanelChanges value, which goes to the panel sink only after the environment
 * callback has returned. Microblog builds pass their WeiboPanels through FromWeibo, while the
 * other builds fill PanelChanges directly. SearchFilterFor takes the same environment path but
 * returns a filter and sends no panel change.
 */
#include "core/pages/environment_builders.h"

#include "core/pages/category_page.h"
#include "core/pages/keyword_page.h"
#include "core/pages/portal_page.h"
#include "core/pages/search_lead.h"
#include "core/pages/subscription_page.h"
#include "core/pages/weibo_page.h"

namespace lanshan::pages {

namespace {

PanelChanges FromWeibo(const WeiboPanels& panels) {
  // Every microblog page shows the search switch, also after an outside
  // page hid it; only some of them set the search panel itself.
  return {.showSearchSwitch = true,
          .searchPanelFollowsCheckBox = panels.searchPanelFollowsCheckBox,
          .hideNavigator = panels.hideNavigator,
          .setPageLabel = panels.setPageLabel};
}

} // namespace

EnvironmentBuilders::EnvironmentBuilders(EnvironmentSource environment, PanelSink panels)
    : environment_(std::move(environment)), panels_(std::move(panels)) {}

// The build touches env only inside the callback, while the source keeps it valid. The sink is
// called afterwards, outside that callback. If the source never calls back, the default
// PanelChanges (all false) is still sent. An empty sink is skipped.
template <class Build> void EnvironmentBuilders::Run(Build build) {
  PanelChanges changes;
  environment_([&](PageEnvironment& env) { changes = build(env); });
  if (panels_) panels_(changes);
}

void EnvironmentBuilders::Portal() {
  // The navigator is hidden only when the view is not in forum style. The portal sets no page
  // label.
  Run([](PageEnvironment& env) {
    BuildPortalPage(env);
    return PanelChanges{
        .showSearchSwitch = true, .searchPanelFollowsCheckBox = true, .hideNavigator = !env.view.forumStyle};
  });
}

void EnvironmentBuilders::Category(const std::string& name) {
  Run([&](PageEnvironment& env) {
    // Whether the navigator hides is decided by the category page itself and reported through its
    // outcome.
    const CategoryPageOutcome outcome = BuildCategoryPage(env, name);
    return PanelChanges{.showSearchSwitch = true,
                        .searchPanelFollowsCheckBox = true,
                        .hideNavigator = outcome.hideNavigator,
                        .setPageLabel = true};
  });
}

void EnvironmentBuilders::Keyword(const std::string& name) {
  Run([&](PageEnvironment& env) {
    // The keyword page leaves hideNavigator false, so the navigator is never hidden by this build.
    BuildKeywordPage(env, name);
    return PanelChanges{.showSearchSwitch = true, .searchPanelFollowsCheckBox = true, .setPageLabel = true};
  });
}

void EnvironmentBuilders::WeiboPortal() {
  Run([](PageEnvironment& env) { return FromWeibo(BuildWeiboPortal(env)); });
}

void EnvironmentBuilders::WeiboCategory(const std::string& name) {
  Run([&](PageEnvironment& env) { return FromWeibo(BuildWeiboCategoryPage(env, name)); });
}

void EnvironmentBuilders::WeiboKeyword(const std::string& name) {
  Run([&](PageEnvironment& env) { return FromWeibo(BuildWeiboKeywordPage(env, name)); });
}

void EnvironmentBuilders::Subscriptions() {
  // Only the page label changes; the search switch, the search panel rule and the navigator flag
  // all stay false.
  Run([](PageEnvironment& env) {
    BuildSubscriptionPage(env);
    return PanelChanges{.setPageLabel = true};
  });
}

// If the source never calls back, a default-constructed filter is returned.
SearchFilter EnvironmentBuilders::SearchFilterFor(const SearchPlan& plan) {
  SearchFilter filter;
  environment_([&](PageEnvironment& env) { filter = ChooseSearchFilter(env.db, plan); });
  return filter;
}

} // namespace lanshan::pages
