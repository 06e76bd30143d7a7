#pragma once

#include <string>
#include <string_view>

namespace lanshan::net {

// Every line break (CR LF, a lone LF or a lone CR) becomes CR LF, and a
// non-empty text always ends with CR LF, as page text read line by line does.
std::string NormaliseLineBreaks(std::string_view text);

} // namespace lanshan::net
