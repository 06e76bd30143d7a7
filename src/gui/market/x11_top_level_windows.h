#pragma once
// The desktop's top-level windows on an X11 display (a Wayland session's
// XWayland too, where Wine programs live): the window manager's client list
// and `_NET_WM_PID`; activation through the window manager, or raise and
// focus when none runs.

#include "core/market/desktop_session.h"
#include "core/market/trading_program.h"

#include <cstdint>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace lanshan::gui {

class X11TopLevelWindows : public market::TopLevelWindows {
public:
  // Connects to `display` ($DISPLAY when empty). Null when no X server answers.
  static std::unique_ptr<X11TopLevelWindows> Open(const std::string& display = {});
  ~X11TopLevelWindows() override;
  X11TopLevelWindows(const X11TopLevelWindows&) = delete;
  X11TopLevelWindows& operator=(const X11TopLevelWindows&) = delete;

  market::WindowId FindShownWindow(pid_t pid) override;
  bool Activate(market::WindowId window) override;
  bool SeesEveryWindow() const override { return !market::InWaylandSession(); }

private:
  struct Atoms;
  X11TopLevelWindows(xcb_connection_t* connection, std::uint32_t root);

  xcb_connection_t* connection_;
  std::uint32_t root_;
  std::unique_ptr<Atoms> atoms_;
};

} // namespace lanshan::gui
