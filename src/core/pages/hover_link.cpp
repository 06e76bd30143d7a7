/*
 * Keeps status text as the hover link only if it starts with http: or https:, and returns empty
 * otherwise.
 */
#include "core/pages/hover_link.h"

namespace lanshan::pages {

std::string HoverLinkFromStatus(std::string_view statusText) {
  const bool web = statusText.starts_with("http:") || statusText.starts_with("https:");
  return web ? std::string(statusText) : std::string();
}

} // namespace lanshan::pages
