#pragma once
// Allow-list sanitizer for every value that came from the web before it
// enters a generated page. Text and character references stay; a few inline
// tags stay without attributes; links and images only with http(s)
// addresses; everything executable or framing goes, and so do control
// characters, bidirectional embedding/override/isolate controls included
// (as characters or as references). Linear in the input.

#include <string>
#include <string_view>

namespace lanshan::text {

struct SanitizeOptions {
  bool allowLinks = true;  // <a href="http(s)://…" target="_blank">
  bool allowImages = true; // <img src="http(s)://…">
};

std::string SanitizeHtml(std::string_view html, const SanitizeOptions& options = {});

// For values shown inside a link of their own (titles, sources): inline tags
// only, no links or images.
inline std::string SanitizeInline(std::string_view html) {
  return SanitizeHtml(html, SanitizeOptions{false, false});
}

} // namespace lanshan::text
