/*
 * Builds one of the program's pages from a folder's database without a window and prints the path
 * of the page file. ParseRequest turns the arguments into a PageRequest naming an entry of
 * kPageFamilies, a name when that family takes one, and a page number. RunPage opens the database,
 * loads the settings into a ViewState, and calls the family's builder with a PageEnvironment whose
 * display is a PathRecorder, which keeps the path the builder asks to show instead of opening it.
 */
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "core/pages/category_page.h"
#include "core/pages/forum_page.h"
#include "core/pages/keyword_page.h"
#include "core/pages/page_display.h"
#include "core/pages/portal_page.h"
#include "core/pages/subscription_page.h"
#include "core/pages/weibo_page.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_loader.h"
#include "core/store/startup_database.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace lanshan::cli {

namespace {

// No browser here: the page's path is what the caller wants.
class PathRecorder : public pages::PageDisplay {
public:
  // A fixed width for builders that ask for the browser's size.
  int BrowserWidth() const override { return 1280; }
  // The last call wins; if the builder never calls it, path stays empty and RunPage prints an
  // empty line.
  void ShowPageFile(const std::string& path) override { path_ = path; }
  void SaveSnapshot(const std::vector<std::string>&) override {}
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

void Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

// One entry per page family: its word on the command line, whether a name
// follows it, and the builder. --page N is accepted by every family.
struct PageFamily {
  const char* word;
  bool named;
  // Unnamed families receive an empty name and ignore it.
  void (*build)(pages::PageEnvironment& env, const std::string& name);
};

constexpr PageFamily kPageFamilies[] = {
    {"portal", false, [](pages::PageEnvironment& env, const std::string&) { pages::BuildPortalPage(env); }},
    {"category", true,
     [](pages::PageEnvironment& env, const std::string& name) { pages::BuildCategoryPage(env, name); }},
    {"keyword", true,
     [](pages::PageEnvironment& env, const std::string& name) { pages::BuildKeywordPage(env, name); }},
    {"forum", false, [](pages::PageEnvironment& env, const std::string&) { pages::BuildForumPage(env); }},
    {"weibo", false, [](pages::PageEnvironment& env, const std::string&) { pages::BuildWeiboPortal(env); }},
    {"weibo-category", true,
     [](pages::PageEnvironment& env, const std::string& name) { pages::BuildWeiboCategoryPage(env, name); }},
    {"weibo-keyword", true,
     [](pages::PageEnvironment& env, const std::string& name) { pages::BuildWeiboKeywordPage(env, name); }},
    {"subscriptions", false,
     [](pages::PageEnvironment& env, const std::string&) {
       // This family has no name argument, so the view is set to all subscriptions with no subject
       // before building.
       env.view.viewKind = pages::ViewState::AllSubscriptions;
       env.view.subject.clear();
       pages::BuildSubscriptionPage(env);
     }},
};

constexpr char kUsage[] =
    "usage: lanshan-cli page DIR portal|forum|weibo|subscriptions [--page N]\n"
    "       lanshan-cli page DIR category|keyword|weibo-category|weibo-keyword NAME [--page N]";

struct PageRequest {
  const PageFamily* family = nullptr;
  std::string name;
  int pageNo = 1;
};

// Accepts only text that stoi consumes whole and that is at least 1: "12x" stops after 2 of 3
// characters and "0" is too small, both giving nothing; out-of-range text throws and is caught the
// same way.
std::optional<int> PositiveNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size() && value >= 1) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// DIR FAMILY [NAME] [--page N]
std::optional<PageRequest> ParseRequest(const std::vector<std::string>& args) {
  if (args.size() < 2) return std::nullopt;
  PageRequest request;
  // The family words are all distinct, so at most one entry matches.
  for (const PageFamily& family : kPageFamilies)
    if (args[1] == family.word) request.family = &family;
  if (!request.family) return std::nullopt;
  std::size_t next = 2;
  if (request.family->named) {
    if (args.size() <= next) return std::nullopt;
    request.name = args[next++];
  }
  // The page option must come last and be exactly two arguments: DIR keyword K --page 3 sets name
  // K, pageNo 3 and next 5, matching the five arguments.
  if (args.size() == next + 2 && args[next] == "--page") {
    const auto pageNo = PositiveNumber(args[next + 1]);
    if (!pageNo) return std::nullopt;
    request.pageNo = *pageNo;
    next += 2;
  }
  // Anything left over, such as --page before NAME or a trailing word, rejects the request.
  if (args.size() != next) return std::nullopt;
  return request;
}

} // namespace

int RunPage(const std::vector<std::string>& args) {
  const std::optional<PageRequest> request = ParseRequest(args);
  if (!request) {
    Fail(kUsage);
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    Fail("无法打开数据库 " + appDir + store::kDatabaseFile +
         (opened.error.empty() ? "" : ": " + opened.error));
    return 1;
  }
  // Loading the settings and building the page may throw; either is reported with exit code 1.
  try {
    const settings::Settings settings = settings::LoadSettings(*opened.db);
    pages::ViewState view;
    view.forumStyle = settings.bbbsStyle;
    view.groupByKeyword = settings.bClassbyKey;
    view.pageNo = request->pageNo;
    PathRecorder display;
    pages::PageEnvironment env{*opened.db,
                               settings,
                               view,
                               display,
                               appDir,
                               std::chrono::system_clock::now(),
                               pages::LoadTopStripAddresses(appDir + settings::kIniFile)};
    request->family->build(env, request->name);
    std::printf("%s\n", display.path().c_str());
    return 0;
  } catch (const std::exception& error) {
    Fail(std::string("生成页面出错:") + error.what());
    return 1;
  }
}

} // namespace lanshan::cli
