#include "pages/environment_builders.h"

#include "pages/category_page.h"
#include "pages/keyword_page.h"
#include "pages/portal_page.h"
#include "pages/subscription_page.h"
#include "pages/weibo_page.h"

namespace lanshan::pages {

namespace {

PanelChanges FromWeibo(const WeiboPanels& panels) {
  return {.showSearchToggle = panels.searchPanelFollowsCheckBox,
          .hideNavigator = panels.hideNavigator,
          .setPageLabel = panels.setPageLabel};
}

} // namespace

EnvironmentBuilders::EnvironmentBuilders(EnvironmentSource environment, PanelSink panels)
    : environment_(std::move(environment)), panels_(std::move(panels)) {}

template <class Build> void EnvironmentBuilders::Run(Build build) {
  PanelChanges changes;
  environment_([&](PageEnvironment& env) { changes = build(env); });
  if (panels_) panels_(changes);
}

void EnvironmentBuilders::Portal() {
  Run([](PageEnvironment& env) {
    BuildPortalPage(env);
    return PanelChanges{.showSearchToggle = true, .hideNavigator = !env.view.forumStyle};
  });
}

void EnvironmentBuilders::Category(const std::string& name) {
  Run([&](PageEnvironment& env) {
    const CategoryPageOutcome outcome = BuildCategoryPage(env, name);
    return PanelChanges{
        .showSearchToggle = true, .hideNavigator = outcome.hideNavigator, .setPageLabel = true};
  });
}

void EnvironmentBuilders::Keyword(const std::string& name) {
  Run([&](PageEnvironment& env) {
    BuildKeywordPage(env, name);
    return PanelChanges{.showSearchToggle = true, .setPageLabel = true};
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
  Run([](PageEnvironment& env) {
    BuildSubscriptionPage(env);
    return PanelChanges{.setPageLabel = true};
  });
}

} // namespace lanshan::pages
