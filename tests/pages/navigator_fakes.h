/*
 * Provides test doubles for the navigator. RecordingBuilders stands in for the page builders: it
 * writes each call into a list and updates the shared ViewState the way a build does.
 * RecordingHost stands in for the window, keeping browser commands, panel and label state, opened
 * links, busy changes and failures as plain fields. NavigatorRig owns one ViewState and one
 * Settings and wires both fakes and a Navigator to them, so tests set fields on the rig and read
 * back what the navigator did.
 */
#pragma once
// A window and page builders that only record what the navigator asks of
// them.

#include "core/pages/navigator.h"
#include "core/pages/navigator_host.h"
#include "core/pages/page_builders.h"
#include "core/pages/view_state.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lanshan::pages::testing {

// Like the real builders it sets the view's kind and subject; it can also
// leave a new page count or fail.
class RecordingBuilders : public PageBuilders {
public:
  // Holds a reference, so the view must outlive the builders; NavigatorRig declares the view
  // before the builders.
  explicit RecordingBuilders(ViewState& view) : view_(view) {}

  std::vector<std::string> calls;
  bool fail = false;
  // When set, every successful build overwrites the view's pageCount with this value, as a build
  // that found a different number of pages would.
  std::optional<int> pageCountAfterBuild;
  // Runs inside every build, as a command arriving while the page is shown.
  std::function<void()> duringBuild;

  void Portal() override { Record("Portal", ViewState::Portal, ""); }
  void Category(const std::string& name) override { Record("Category:" + name, ViewState::Category, name); }
  void Keyword(const std::string& name) override { Record("Keyword:" + name, ViewState::Keyword, name); }
  void WeiboPortal() override { Record("WeiboPortal", ViewState::Portal, ""); }
  void WeiboCategory(const std::string& name) override {
    Record("WeiboCategory:" + name, ViewState::Category, name);
  }
  void WeiboKeyword(const std::string& name) override {
    Record("WeiboKeyword:" + name, ViewState::Keyword, name);
  }
  // Keeps the kind and subject already in the view, so a test sees whichever subscription view the
  // navigator chose before making the call.
  void Subscriptions() override { Record("Subscriptions", view_.viewKind, view_.subject); }

private:
  // Records the call and runs duringBuild before the failure check, so both happen even when the
  // build fails. The throw comes before any change to the view, leaving the view as it was. A
  // successful build resets the history cursor to -1.
  void Record(const std::string& call, int kind, const std::string& subject) {
    calls.push_back(call);
    if (duringBuild) duringBuild();
    if (fail) throw std::runtime_error("no such table: newstab");
    view_.viewKind = kind;
    view_.subject = subject;
    view_.historyCursor = -1;
    if (pageCountAfterBuild) view_.pageCount = *pageCountAfterBuild;
  }

  ViewState& view_;
};

class RecordingHost : public NavigatorHost {
public:
  std::vector<std::string> navigated;
  int reloads = 0;
  std::string address;
  bool panelVisible = false;
  std::string pageLabel;
  std::vector<std::string>
      opened; // "window:<url>", "window+favourites:<url>", "default:<url>", "<program>:<url>"
  bool busy = false;
  // Gets one entry per SetBusy call, in order, so a test can check that the hourglass was switched
  // on and then off.
  std::vector<bool> busyChanges;
  std::vector<std::string> failures;

  void NavigateBrowser(const std::string& to) override { navigated.push_back(to); }
  void ReloadBrowser() override { ++reloads; }
  std::string BrowserAddress() const override { return address; }
  bool PagingPanelVisible() const override { return panelVisible; }
  void SetPagingPanelVisible(bool visible) override { panelVisible = visible; }
  void SetPageLabel(const std::string& text) override { pageLabel = text; }
  void OpenInBrowserWindow(const std::string& url, bool hideFavourites) override {
    opened.push_back((hideFavourites ? "window:" : "window+favourites:") + url);
  }
  void OpenInDefaultBrowser(const std::string& url) override { opened.push_back("default:" + url); }
  void StartProgram(const std::string& program, const std::string& argument) override {
    opened.push_back(program + ":" + argument);
  }
  bool Busy() const override { return busy; }
  void SetBusy(bool on) override {
    busy = on;
    busyChanges.push_back(on);
  }
  void BuildFailed(const std::string& what) override { failures.push_back(what); }
};

// A navigator over its own view, recording builders and host.
struct NavigatorRig {
  ViewState view;
  settings::Settings settings;
  RecordingBuilders builders{view};
  RecordingHost host;
  // Members are built in declaration order, so view and settings exist before the builders and the
  // navigator take them. The settings callback makes a fresh copy whenever it is called, so
  // changes a test makes after construction are seen.
  Navigator navigator{view, builders, host,
                      [this] { return std::make_shared<const settings::Settings>(settings); }};
};

} // namespace lanshan::pages::testing
