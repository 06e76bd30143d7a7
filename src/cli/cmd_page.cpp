#include "cli_install.h"
#include "commands.h"
#include "pages/page_display.h"
#include "pages/portal_page.h"
#include "settings/ini_file.h"
#include "settings/settings_loader.h"
#include "store/startup_database.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace lanshan::cli {

namespace {

// No browser here: the page's path is what the caller wants.
class PathRecorder : public pages::PageDisplay {
public:
  int BrowserWidth() const override { return 1280; }
  void ShowPageFile(const std::string& path) override { path_ = path; }
  void SaveSnapshot(const std::vector<std::string>&) override {}
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

void Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

int RunPage(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[1] != "portal") {
    Fail("usage: lanshan-cli page DIR portal");
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    Fail("无法打开数据库 " + appDir + store::kDatabaseFile +
         (opened.error.empty() ? "" : ": " + opened.error));
    return 1;
  }
  try {
    const settings::Settings settings = settings::LoadSettings(*opened.db);
    pages::ViewState view;
    view.forumStyle = settings.bbbsStyle;
    view.groupByKeyword = settings.bClassbyKey;
    PathRecorder display;
    pages::PageEnvironment env{*opened.db,
                               settings,
                               view,
                               display,
                               appDir,
                               std::chrono::system_clock::now(),
                               pages::LoadTopStripAddresses(appDir + settings::kIniFile)};
    pages::BuildPortalPage(env);
    std::printf("%s\n", display.path().c_str());
    return 0;
  } catch (const std::exception& error) {
    Fail(std::string("生成页面出错:") + error.what());
    return 1;
  }
}

} // namespace lanshan::cli
