/*
 * Accepts a strip address when it is an http(s) address or a relative path of plain names. Each
 * name between slashes must be non-empty, must not be "." or "..", and may use only letters,
 * digits, '.', '_' and '-'.
 */
#include "core/pages/strip_address.h"

#include "core/text/html_escape.h"

namespace lanshan::pages {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

bool IsImageFolderFile(std::string_view address) {
  if (address.empty()) return false;
  std::size_t start = 0;
  // The `<=` lets the loop check the name after the last slash as well. An empty name therefore
  // rejects a leading, trailing or doubled slash. For "strips/ticker.htm" the names are "strips"
  // and "ticker.htm", and `start` then passes the size.
  while (start <= address.size()) {
    const std::size_t slash = address.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? address.size() : slash;
    const std::string_view name = address.substr(start, end - start);
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
      if (!IsNameCharacter(c)) return false;
    }
    start = end + 1;
  }
  return true;
}

} // namespace

bool IsAcceptedStripAddress(std::string_view address) {
  // With an empty fallback, any address that is not http(s) gives an empty string and falls
  // through to the path check.
  return !text::SafeHttpUrl(address, "").empty() || IsImageFolderFile(address);
}

} // namespace lanshan::pages
