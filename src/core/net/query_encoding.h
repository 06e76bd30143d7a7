#pragma once

#include <string>
#include <string_view>

namespace lanshan::net {

// Query-string encoding, byte by byte: letters, digits and * . _ - $ ! ' ( ) @
// stay, a space becomes '+', every other byte becomes '%' and two lower-case
// hex digits. The caller chooses the bytes (UTF-8 for most services, GBK for
// the one that wants it).
std::string EncodeQueryValue(std::string_view bytes);

} // namespace lanshan::net
