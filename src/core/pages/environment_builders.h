#pragma once
// The navigator's page builders over the real page functions. Every build
// gets a fresh environment (current settings, clock) from the caller and
// reports which panels around the browser change.

#include "core/pages/page_builders.h"
#include "core/pages/page_environment.h"

#include <functional>

namespace lanshan::pages {

// What a page asks of the panels around the browser.
struct PanelChanges {
  bool showSearchSwitch = false;           // `Panel8` shown
  bool searchPanelFollowsCheckBox = false; // `Panel7` shown exactly when `chk1` is checked
  bool hideNavigator = false;              // `navigate` hidden
  bool setPageLabel = false;               // `Label10` := PageLabel of the new page
};

class EnvironmentBuilders final : public PageBuilders {
public:
  // Calls its argument with an environment valid for the call.
  using EnvironmentSource = std::function<void(const std::function<void(PageEnvironment&)>&)>;
  using PanelSink = std::function<void(const PanelChanges&)>;

  EnvironmentBuilders(EnvironmentSource environment, PanelSink panels);

  void Portal() override;
  void Category(const std::string& name) override;
  void Keyword(const std::string& name) override;
  void WeiboPortal() override;
  void WeiboCategory(const std::string& name) override;
  void WeiboKeyword(const std::string& name) override;
  void Subscriptions() override;
  SearchFilter SearchFilterFor(const SearchPlan& plan) override;

private:
  template <class Build> void Run(Build build);

  EnvironmentSource environment_;
  PanelSink panels_;
};

} // namespace lanshan::pages
