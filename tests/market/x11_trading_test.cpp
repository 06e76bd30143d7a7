// The trading-program keys on an X11 display: stand-in programs with a shown
// or a hidden window, with and without a window manager (openbox).
#include "core/market/trading_program.h"
#include "gui/market/x11_top_level_windows.h"
#include "market_test_support.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace lanshan::market::testing {
namespace {

using gui::X11TopLevelWindows;

// The test's own look at the display, apart from the code under test.
class Display {
public:
  Display() : c_(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~Display() { xcb_disconnect(c_); }
  bool Ok() const { return root_ != 0; }

  std::uint32_t Property(xcb_window_t window, const char* name, xcb_atom_t type) {
    auto* reply =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, Atom(name), type, 0, 1), nullptr);
    std::uint32_t value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
      std::memcpy(&value, xcb_get_property_value(reply), 4);
    std::free(reply);
    return value;
  }
  bool ManagerRuns() { return Property(root_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) != 0; }
  xcb_window_t ActiveWindow() {
    if (ManagerRuns()) return Property(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    auto* reply = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t focus = reply ? reply->focus : 0;
    std::free(reply);
    return focus;
  }
  void FocusRoot() {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, root_, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  bool Viewable(xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }
  // Any window of `pid` directly below the root, mapped or not.
  bool HasWindowOf(pid_t pid) {
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    bool found = false;
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i)
      found = found || Property(xcb_query_tree_children(tree)[i], "_NET_WM_PID", XCB_ATOM_CARDINAL) ==
                           static_cast<std::uint32_t>(pid);
    std::free(tree);
    return found;
  }
  // What a pager's minimise button sends.
  void Minimise(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3; // IconicState
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c_);
  }

private:
  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
};

// An X server resets when its last client leaves, and a connection made during
// the reset fails; one connection held for the whole run keeps it up.
class HeldDisplay : public ::testing::Environment {
public:
  void SetUp() override {
    if (std::getenv("DISPLAY")) display_.emplace();
  }
  void TearDown() override { display_.reset(); }

private:
  std::optional<Display> display_;
};
[[maybe_unused]] ::testing::Environment* const kHeldDisplay =
    ::testing::AddGlobalTestEnvironment(new HeldDisplay);

class X11TradingTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    // An X11 session unless a test says otherwise.
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    ASSERT_TRUE(display_.Ok()) << "cannot connect to the X display " << std::getenv("DISPLAY");
    windows_ = X11TopLevelWindows::Open();
    ASSERT_NE(windows_, nullptr);
    std::filesystem::copy_file(TRADING_WINDOW_PROGRAM, program_);
    std::filesystem::copy_file(TRADING_WINDOW_PROGRAM, other_);
  }
  TradingOutcome PressF1() { return StartOrRaiseTradingProgram(program_, processes_, windows_.get()); }
  WindowId WaitForShownWindow(pid_t pid) {
    WindowId window = 0;
    WaitFor([&] { return (window = windows_->FindShownWindow(pid)) != 0; });
    return window;
  }

  // Start, found instead of started twice, brought to the front.
  void StartsThenRaisesTheRunningCopy() {
    const TradingOutcome started = PressF1();
    ASSERT_EQ(started.kind, TradingOutcome::Kind::Started) << started.message;
    const WindowId window = WaitForShownWindow(started.pids[0]);
    ASSERT_NE(window, 0u);

    // Something else has the focus now.
    const pid_t other = StartDetached(other_).pid;
    ASSERT_NE(WaitForShownWindow(other), 0u);
    if (!display_.ManagerRuns()) display_.FocusRoot();
    ASSERT_TRUE(WaitFor([&] { return display_.ActiveWindow() != window; }));

    const TradingOutcome raised = PressF1();
    EXPECT_EQ(raised.kind, TradingOutcome::Kind::Raised);
    EXPECT_EQ(raised.window, window);
    EXPECT_EQ(PidsNamed(name_), started.pids);
    EXPECT_TRUE(WaitFor([&] { return display_.ActiveWindow() == window; }));
  }

  // A copy whose only window is hidden does not count; F12 ends every copy.
  void HiddenCopyStartsANewOneAndF12EndsAll() {
    const pid_t hidden = StartDetached(program_, {"--hidden"}).pid;
    ASSERT_GT(hidden, 0);
    ASSERT_TRUE(WaitFor([&] { return display_.HasWindowOf(hidden); }));
    EXPECT_EQ(windows_->FindShownWindow(hidden), 0u);

    // On Wayland the copy may have a window X11 does not see: it is said to run.
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    const TradingOutcome onWayland = PressF1();
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(onWayland.kind, TradingOutcome::Kind::AlreadyRunning);
    EXPECT_EQ(PidsNamed(name_), std::vector<pid_t>{hidden});

    const TradingOutcome started = PressF1();
    ASSERT_EQ(started.kind, TradingOutcome::Kind::Started) << started.message;
    EXPECT_NE(started.pids[0], hidden);
    EXPECT_NE(WaitForShownWindow(started.pids[0]), 0u);
    EXPECT_EQ(PidsNamed(name_).size(), 2u);

    EXPECT_EQ(CloseTradingProgram(program_, processes_).pids.size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return PidsNamed(name_).empty(); }));
  }

  Display display_;
  TempFolder folder_;
  std::string name_ = UniqueProgramName();
  std::string otherName_ = UniqueProgramName();
  CopiesCleanup cleanup_{name_};
  CopiesCleanup otherCleanup_{otherName_};
  std::string program_ = folder_.File(name_);
  std::string other_ = folder_.File(otherName_);
  SystemProcessTable processes_;
  std::unique_ptr<X11TopLevelWindows> windows_;
};

// Bare X server: the root's children, raise and focus.
class X11WithoutManagerTest : public X11TradingTest {
protected:
  void SetUp() override {
    X11TradingTest::SetUp();
    if (!IsSkipped() && display_.ManagerRuns()) GTEST_SKIP() << "a window manager runs on this display";
  }
};

TEST_F(X11WithoutManagerTest, StartsThenRaisesTheRunningCopy) {
  StartsThenRaisesTheRunningCopy();
}

TEST_F(X11WithoutManagerTest, HiddenCopyStartsANewOneAndF12EndsAll) {
  HiddenCopyStartsANewOneAndF12EndsAll();
}

// With openbox: its client list, _NET_WM_PID, _NET_ACTIVE_WINDOW.
class X11WithManagerTest : public X11TradingTest {
protected:
  static void SetUpTestSuite() {
    Display display;
    if (!std::getenv("DISPLAY") || !display.Ok() || display.ManagerRuns()) return;
    const StartedProgram started = StartDetached("/usr/bin/openbox", {"--sm-disable"});
    if (started.pid <= 0) return;
    manager_ = started.pid;
    WaitFor([&] { return display.ManagerRuns(); });
    // The manager names itself before it is done starting; a window mapped
    // meanwhile may stay unmanaged. Ready once a probe window gets managed.
    auto windows = X11TopLevelWindows::Open();
    const std::string probeName = UniqueProgramName();
    TempFolder folder;
    std::filesystem::copy_file(TRADING_WINDOW_PROGRAM, folder.File(probeName));
    CopiesCleanup cleanup(probeName);
    for (int attempt = 0; windows && attempt < 10; ++attempt) {
      const pid_t probe = StartDetached(folder.File(probeName)).pid;
      const bool managed =
          WaitFor([&] { return windows->FindShownWindow(probe) != 0; }, std::chrono::seconds(2));
      KillAtOnce(probe);
      if (managed) break;
    }
  }
  static void TearDownTestSuite() {
    if (manager_) KillAtOnce(*manager_);
    manager_.reset();
  }
  void SetUp() override {
    X11TradingTest::SetUp();
    if (IsSkipped()) return;
    if (!std::filesystem::exists("/usr/bin/openbox"))
      GTEST_SKIP() << "openbox is not installed (scripts/setup installs it); activation through a window "
                      "manager is not tested";
    ASSERT_TRUE(display_.ManagerRuns()) << "openbox did not start on this display";
  }
  static inline std::optional<pid_t> manager_;
};

TEST_F(X11WithManagerTest, StartsThenRaisesTheRunningCopy) {
  StartsThenRaisesTheRunningCopy();
}

TEST_F(X11WithManagerTest, HiddenCopyStartsANewOneAndF12EndsAll) {
  HiddenCopyStartsANewOneAndF12EndsAll();
}

TEST_F(X11WithManagerTest, AMinimisedWindowIsRestored) {
  const TradingOutcome started = PressF1();
  ASSERT_EQ(started.kind, TradingOutcome::Kind::Started) << started.message;
  const WindowId window = WaitForShownWindow(started.pids[0]);
  ASSERT_NE(window, 0u);
  display_.Minimise(static_cast<xcb_window_t>(window));
  ASSERT_TRUE(WaitFor([&] { return !display_.Viewable(static_cast<xcb_window_t>(window)); }));

  const TradingOutcome raised = PressF1();
  EXPECT_EQ(raised.kind, TradingOutcome::Kind::Raised);
  EXPECT_EQ(raised.window, window);
  EXPECT_TRUE(WaitFor([&] { return display_.Viewable(static_cast<xcb_window_t>(window)); }));
  EXPECT_EQ(PidsNamed(name_).size(), 1u);
}

} // namespace
} // namespace lanshan::market::testing
