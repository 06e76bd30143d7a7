#pragma once

#include <string>
#include <string_view>

namespace lanshan::pages {

// The browser's status text names the link under the mouse; only web
// addresses (http: or https:) are kept for the opening commands.
std::string HoverLinkFromStatus(std::string_view statusText);

} // namespace lanshan::pages
