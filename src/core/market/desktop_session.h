#pragma once
// What kind of desktop session we run in.

namespace lanshan::market {

// A Wayland session ($WAYLAND_DISPLAY set, or $XDG_SESSION_TYPE "wayland"),
// where X11 sees only the windows of X11 programs. Null stands for unset.
bool IsWaylandSession(const char* waylandDisplay, const char* sessionType);

// The same for this process's environment.
bool InWaylandSession();

} // namespace lanshan::market
