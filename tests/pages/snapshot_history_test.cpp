/*
 * Exercises SnapshotHistory, which writes each saved set of page lines as a numbered, GBK-encoded
 * htm file under image/ and records it in the shared ViewState. Each fixture gets its own random
 * temp folder: SetUp creates the image subfolder in it and TearDown removes the folder. The
 * SnapshotHistory member is built over the fixture's view_ and that folder. The tests check the
 * twenty-slot file ring, the order of the node list and historyList, how a save after stepping
 * back resets the cursor, the banner swap inside saved pages, that a failed write changes nothing,
 * and how opening a snapshot turns the view into an outside page.
 */
#include "core/pages/snapshot_history.h"

#include "core/text/date_time.h"
#include "core/text/gbk_codec.h"
#include "navigator_fakes.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace lanshan::pages {
namespace {

using test_support::CaseName;

// Builds a wall-clock time on one fixed local day, so only the time of day differs between saves;
// labels show it as hh:mm:ss, e.g. At(9, 0, 6) gives the suffix @09:00:06 checked in the ring
// test.
std::chrono::system_clock::time_point At(int hour, int minute, int second) {
  return text::FromLocalDateTime(text::LocalDateTime{2024, 6, 15, hour, minute, second});
}

class SnapshotHistoryTest : public ::testing::Test {
protected:
  // Appends a random_device number to the system temp path so repeated or parallel runs do not
  // share a folder; nothing is created here, only in SetUp.
  static std::filesystem::path TempDir() {
    std::random_device device;
    return std::filesystem::temp_directory_path() / ("lanshan-history-" + std::to_string(device()));
  }
  // Creates the image subfolder that the snapshot files image/historyN.htm are written into.
  void SetUp() override { std::filesystem::create_directories(dir_ / "image"); }
  void TearDown() override {
    // Errors are swallowed so a folder that cannot be fully removed does not fail the test during
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The trailing slash matters: expected paths are built by plain concatenation, e.g. AppDir() +
  // "image/history1.htm".
  std::string AppDir() const { return dir_.string() + "/"; }
  // Reads snapshot file N as raw bytes and converts it from GBK so it can be compared with the
  // UTF-8 literals in the tests.
  std::string ReadUtf8(int number) const {
    std::ifstream in(dir_ / "image" / ("history" + std::to_string(number) + ".htm"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return text::GbkToUtf8(bytes.str());
  }

  // Members initialise in declaration order, and history_ is built from view_ and AppDir(), so
  // dir_ and view_ must stay declared above it.
  std::filesystem::path dir_ = TempDir();
  ViewState view_;
  SnapshotHistory history_{view_, AppDir()};
};

// Twenty-five saves wrap the ring: builds 21 to 25 reuse numbers 1 to 5 and the counter ends at 5.
// Nodes() and historyList both run from the oldest surviving build (file 6) to the newest (file
// 5).
TEST_F(SnapshotHistoryTest, TwentyFiveBuildsKeepTheLastTwentyInTheRing) {
  for (int build = 1; build <= 25; ++build) {
    view_.subject = "页" + std::to_string(build);
    view_.viewKind = ViewState::Keyword;
    const auto node = history_.Save({"<P>第" + std::to_string(build) + "页</P>"}, At(9, 0, build));
    ASSERT_TRUE(node);
  }
  const auto& nodes = history_.Nodes();
  ASSERT_EQ(nodes.size(), 20u);
  std::vector<int> numbers;
  for (const SnapshotNode& node : nodes)
    numbers.push_back(node.number);
  EXPECT_EQ(numbers,
            (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5}));
  // A label is the prefix, then the subject with the news suffix for a keyword view, then @ and
  // the save time.
  EXPECT_EQ(nodes.front().label, "快照：页6新闻@09:00:06");
  EXPECT_EQ(nodes.back().label, "快照：页25新闻@09:00:25");
  EXPECT_EQ(view_.snapshotCounter, 5);

  // history6 … history20 then history1 … history5 hold builds 6 … 25.
  for (int build = 6; build <= 25; ++build) {
    // Maps a build to its ring slot, e.g. build 23 gives (22 % 20) + 1 = 3.
    const int number = (build - 1) % 20 + 1;
    EXPECT_NE(ReadUtf8(number).find("第" + std::to_string(build) + "页"), std::string::npos) << number;
  }
  ASSERT_EQ(view_.historyList.size(), 20u);
  EXPECT_EQ(view_.historyList.front(), history_.FilePath(6));
  EXPECT_EQ(view_.historyList.back(), history_.FilePath(5));
}

// A fresh view starts with counter 0, and the first save takes number 1, so file numbering starts
// at one.
TEST_F(SnapshotHistoryTest, FirstSnapshotIsFileOne) {
  EXPECT_EQ(view_.snapshotCounter, 0);
  const auto node = history_.Save({"x"}, At(9, 0, 0));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->number, 1);
  EXPECT_EQ(history_.FilePath(1), AppDir() + "image/history1.htm");
  EXPECT_EQ(view_.historyList, std::vector<std::string>{history_.FilePath(1)});
}

TEST_F(SnapshotHistoryTest, BackTwiceThenANewPageAppendsAtTheEnd) {
  // Uses the rig's own view instead of the fixture's, so the navigator's Back calls and this
  // history's Save act on the same state.
  testing::NavigatorRig rig;
  SnapshotHistory history(rig.view, AppDir());
  for (int i = 0; i < 3; ++i)
    history.Save({"p"}, At(9, 0, i));
  rig.navigator.Back();
  rig.navigator.Back();
  // Two Back calls from the end of three entries leave the cursor on the first entry.
  ASSERT_EQ(rig.view.historyCursor, 0);

  // A save while the cursor is set clears it to -1 and appends file 4 without dropping the forward
  // entries for files 2 and 3.
  history.Save({"new"}, At(9, 1, 0));
  EXPECT_EQ(rig.view.historyCursor, -1);
  EXPECT_EQ(rig.view.historyList, (std::vector<std::string>{history.FilePath(1), history.FilePath(2),
                                                            history.FilePath(3), history.FilePath(4)}));
}

// Only the exact upper-case banner tag is rewritten to title2.jpg; the lower-case tag passes
// through unchanged, and each line is written with a CRLF ending.
TEST_F(SnapshotHistoryTest, SnapshotsCarryTheirOwnBanner) {
  history_.Save({"<IMG src=\"TITLE.JPG\">", "<img src=\"title.jpg\">"}, At(9, 0, 0));
  const std::string page = ReadUtf8(1);
  EXPECT_EQ(page, "<IMG src=\"title2.jpg\">\r\n<img src=\"title.jpg\">\r\n");
}

// A directory at the path of the second file makes the write fail. Save returns an empty result
// and the counter, list and nodes keep one entry, though the cursor is still reset to -1.
TEST_F(SnapshotHistoryTest, UnwritableFileLeavesTheHistoryAsItWas) {
  history_.Save({"first"}, At(9, 0, 0));
  // A folder in the place of history2.htm cannot be replaced by a file.
  std::filesystem::create_directories(dir_ / "image" / "history2.htm" / "inside");
  view_.historyCursor = 0;
  EXPECT_FALSE(history_.Save({"second"}, At(9, 0, 1)));
  EXPECT_EQ(view_.snapshotCounter, 1);
  EXPECT_EQ(view_.historyList.size(), 1u);
  EXPECT_EQ(history_.Nodes().size(), 1u);
  EXPECT_EQ(view_.historyCursor, -1);
}

// Opening snapshot 7 navigates the host to the file address with the time appended after '?',
// appends that address to historyList, resets the cursor, switches the view to Outside and hides
// the panel.
TEST_F(SnapshotHistoryTest, OpeningASnapshotShowsItAsAnOutsidePage) {
  testing::RecordingHost host;
  host.panelVisible = true;
  view_.viewKind = ViewState::Category;
  view_.historyCursor = 2;
  view_.historyList = {"a", "b", "c"};
  history_.Open(7, At(10, 20, 30), host);
  const std::string address = AppDir() + "image/history7.htm?2024-06-15 10:20:30";
  EXPECT_EQ(view_.viewKind, ViewState::Outside);
  EXPECT_EQ(view_.historyCursor, -1);
  EXPECT_EQ(host.navigated, std::vector<std::string>{address});
  EXPECT_EQ(view_.historyList.back(), address);
  EXPECT_FALSE(host.panelVisible);
}

// One row of the label table: name feeds CaseName for the generated test name, viewKind is the raw
// integer set on the view, and label is the expected text for subject 茅台 at 12:34:56.
struct LabelCase {
  const char* name;
  int viewKind;
  bool weiboMode;
  std::string label;
};

class SnapshotLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(SnapshotLabelTest, NamesTheView) {
  const LabelCase& c = GetParam();
  ViewState view;
  view.viewKind = c.viewKind;
  view.weiboMode = c.weiboMode;
  view.subject = "茅台";
  EXPECT_EQ(SnapshotLabel(view, "12:34:56"), c.label);
}

// The subscription kinds share one suffix, the microblog flag swaps the suffix on the portal and
// category rows, and the portal and all-subscriptions rows ignore the subject.
INSTANTIATE_TEST_SUITE_P(
    Views, SnapshotLabelTest,
    ::testing::Values(LabelCase{"WeiboPortal", 0, true, "快照：微博话题@12:34:56"},
                      LabelCase{"Portal", 0, false, "快照：我的新闻@12:34:56"},
                      LabelCase{"WeiboCategory", 1, true, "快照：茅台微博@12:34:56"},
                      LabelCase{"Keyword", 2, false, "快照：茅台新闻@12:34:56"},
                      LabelCase{"SubscriptionCategory", 11, false, "快照：茅台订阅新闻@12:34:56"},
                      LabelCase{"SubscribedPage", 12, false, "快照：茅台订阅新闻@12:34:56"},
                      LabelCase{"AllSubscriptions", 10, false, "快照：全部订阅新闻@12:34:56"}),
    CaseName);

} // namespace
} // namespace lanshan::pages
