#pragma once
// The text helpers of the feed reader: entry markup to plain text, and entry
// links made absolute against the feed's own address.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::collect {

// Runs of blanks (ASCII and U+3000) as one space, trimmed at both ends.
std::string CollapseBlanks(std::string_view text);

// Markup to text: scripts, styles and tags dropped, the predefined, numeric
// and "&nbsp;" references expanded (others kept), blanks collapsed.
std::string HtmlToText(std::string_view html);

// At most `bytes` bytes, cut before a character rather than inside it.
std::string CutUtf8(std::string_view text, std::size_t bytes);

bool TrimmedEmpty(std::string_view text);
// An absolute http(s) address.
bool IsWebAddress(std::string_view text);

// `link` as an absolute http(s) address: relative links by the rules of the
// web against `feedUrl` (its path up to its last '/'), "//host/..." with the
// feed's scheme; "" for other schemes or when it cannot be made absolute.
std::string ResolveFeedLink(std::string_view feedUrl, std::string_view link);

} // namespace lanshan::collect
