/*
 * Decides Wayland from two environment values: a non-empty display name is enough on its own,
 * while the session type must equal "wayland" exactly.
 */
#include "core/market/desktop_session.h"

#include <cstdlib>
#include <string_view>

namespace lanshan::market {

bool IsWaylandSession(const char* waylandDisplay, const char* sessionType) {
  return (waylandDisplay && *waylandDisplay) || (sessionType && std::string_view(sessionType) == "wayland");
}

bool InWaylandSession() {
  return IsWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
}

} // namespace lanshan::market
