/*
 * Lists and raises desktop windows through xcb. Open connects to a display and finds the chosen
 * screen's root window, and the constructor interns the needed atoms once. FindShownWindow walks
 * the window manager's client list, or the root's children, for a window of a given process that
 * is mapped or minimised. Activate asks a running manager to activate that window, or else maps,
 * raises and focuses it directly. The connection lives as long as the object.
 */
#include "gui/market/x11_top_level_windows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lanshan::gui {

namespace {

// A reply freed with the C library's free, as xcb hands them out.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Ownership is taken even of null, so a failed request is detected by testing the pointer.
template <typename T> Reply<T> Owned(T* reply) {
  return Reply<T>(reply, &std::free);
}

constexpr std::uint32_t kIconicState = 3; // WM_STATE of a minimised window

// only_if_exists is 0, so a missing atom is created; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a property; empty when the window or property is gone.
std::vector<std::uint32_t> Values32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
  // This asks for up to 4096 32-bit units from offset 0; a format or type other than the one asked
  // for yields an empty result rather than misread data.
  const auto reply =
      Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so a 12-byte list gives 3 values.
  return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

struct X11TopLevelWindows::Atoms {
  xcb_atom_t clientList, wmPid, activeWindow, wmState, supported, supportingWmCheck;
};

std::unique_ptr<X11TopLevelWindows> X11TopLevelWindows::Open(const std::string& display) {
  int screenNumber = 0;
  // An empty name lets xcb use the DISPLAY environment variable and fill screenNumber from it.
  xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
  // xcb_connect returns a connection object even when it fails, and that object must still be
  // disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps to the screen xcb reported; if the display has fewer screens, rem reaches 0 and Open
  // returns null.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
    xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11TopLevelWindows>(new X11TopLevelWindows(connection, screens.data->root));
}

X11TopLevelWindows::X11TopLevelWindows(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root),
      atoms_(new Atoms{Intern(connection, "_NET_CLIENT_LIST"), Intern(connection, "_NET_WM_PID"),
                       Intern(connection, "_NET_ACTIVE_WINDOW"), Intern(connection, "WM_STATE"),
                       Intern(connection, "_NET_SUPPORTED"),
                       Intern(connection, "_NET_SUPPORTING_WM_CHECK")}) {}

X11TopLevelWindows::~X11TopLevelWindows() {
  xcb_disconnect(connection_);
}

market::WindowId X11TopLevelWindows::FindShownWindow(pid_t pid) {
  // The window manager's list of its clients, oldest first; without a
  // manager the top-level windows are the root's children.
  std::vector<std::uint32_t> windows = Values32(connection_, root_, atoms_->clientList, XCB_ATOM_WINDOW);
  // An empty client list also covers a failed query, and in either case the root's children are
  // scanned instead.
  if (windows.empty()) {
    const auto tree = Owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (tree) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
  }
  for (const xcb_window_t window : windows) {
    const std::vector<std::uint32_t> owner = Values32(connection_, window, atoms_->wmPid, XCB_ATOM_CARDINAL);
    // Windows without _NET_WM_PID are skipped, as are windows of other processes.
    if (owner.empty() || owner[0] != static_cast<std::uint32_t>(pid)) continue;
    const auto attributes = Owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (!attributes) continue; // gone meanwhile
    // A viewable window is returned at once. An unmapped one counts only when WM_STATE marks it
    // iconic, so other unmapped windows of the process are passed over. When none qualifies, the
    // result is 0.
    if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) return window;
    const std::vector<std::uint32_t> state = Values32(connection_, window, atoms_->wmState, atoms_->wmState);
    if (!state.empty() && state[0] == kIconicState) return window;
  }
  return 0;
}

bool X11TopLevelWindows::Activate(market::WindowId id) {
  const auto window = static_cast<xcb_window_t>(id);
  // A manager that is really there (its check window names itself) and
  // offers activation restores and raises the window itself.
  const std::vector<std::uint32_t> check =
      Values32(connection_, root_, atoms_->supportingWmCheck, XCB_ATOM_WINDOW);
  const bool managed =
      !check.empty() && Values32(connection_, check[0], atoms_->supportingWmCheck, XCB_ATOM_WINDOW) == check;
  std::vector<std::uint32_t> supported;
  if (managed) supported = Values32(connection_, root_, atoms_->supported, XCB_ATOM_ATOM);
  // supported stays empty when no manager is found, so the direct path in the else branch runs.
  if (std::find(supported.begin(), supported.end(), atoms_->activeWindow) != supported.end()) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atoms_->activeWindow;
    event.data.data32[0] = 2; // asked for by the user, past focus-stealing prevention
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message goes to the root with the substructure masks, where the manager receives client
    // messages.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  } else {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_map_window(connection_, window);
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // If the window is later unmapped, focus reverts to its parent.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  }
  // Waits for the server to have taken every request.
  const auto sync = Owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return sync != nullptr && !xcb_connection_has_error(connection_);
}

} // namespace lanshan::gui
