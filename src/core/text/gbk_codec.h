#pragma once
// Page files are written in GBK; everything in memory is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace lanshan::text {

// GBK bytes of the text. A character GBK lacks is written as the numeric
// character reference "&#NNNN;"; invalid UTF-8 reads as U+FFFD first.
std::string ToGbkWithReferences(std::string_view utf8);

// Decodes GBK (read as GB18030, its superset) to UTF-8; a byte that does not
// decode becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// Decodes bytes of the named charset (an iconv name) to UTF-8; a byte that
// does not decode becomes U+FFFD. Nothing when iconv does not know the name.
std::optional<std::string> DecodeCharset(std::string_view bytes, const char* charset);

} // namespace lanshan::text
