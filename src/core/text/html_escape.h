#pragma once
// Escaping for values placed into generated HTML, and the address check that
// keeps anything but http(s) out of links and images.

#include <string>
#include <string_view>

namespace lanshan::text {

// Text content: & < > become entities; invalid UTF-8 becomes U+FFFD, NUL and
// other control characters (tab, CR, LF excepted) are dropped.
std::string EscapeText(std::string_view value);

// A value for a double- or single-quoted attribute: & < > " ' become entities,
// every control character is dropped.
std::string EscapeAttribute(std::string_view value);

// Decodes the character references an attribute value may hide a scheme in:
// numeric ones and amp, lt, gt, quot, apos, colon, tab, newline. Others stay.
std::string DecodeAttributeReferences(std::string_view value);

// The address when it is an absolute http:// or https:// address (surrounding
// spaces trimmed, no control characters inside), otherwise `fallback`.
// Not escaped: pass the result through EscapeAttribute.
std::string SafeHttpUrl(std::string_view url, std::string_view fallback = "#");

} // namespace lanshan::text
