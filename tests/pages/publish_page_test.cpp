#include "core/pages/publish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace lanshan::pages {
namespace {

// Records the order of the display's steps.
class StepDisplay : public PageDisplay {
public:
  std::vector<std::string> steps;
  int BrowserWidth() const override { return 1000; }
  void ShowPageFile(const std::string&) override { steps.push_back("show"); }
  void SaveSnapshot(const std::vector<std::string>&) override { steps.push_back("snapshot"); }
  void ProcessPendingMessages() override { steps.push_back("messages"); }
};

// A command waiting in the queue may build the next page while messages
// run, so the snapshot of this page has to be taken before.
TEST(PublishPage, TakesTheSnapshotBeforePendingMessagesRun) {
  std::random_device device;
  const auto dir = std::filesystem::temp_directory_path() / ("lanshan-publish-" + std::to_string(device()));
  StepDisplay display;
  PublishPage(dir.string() + "/", display, {"<html>", "</html>"});
  EXPECT_EQ(display.steps, (std::vector<std::string>{"show", "snapshot", "messages"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "image" / "news.htm"));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

} // namespace
} // namespace lanshan::pages
