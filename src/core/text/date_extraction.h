#pragma once
// Finding a publication date in free text. Years 2000-2099 are recognised.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::text {

// "yyyy-m-d", "yyyy-m-d h:m" or "yyyy-m-d h:m:s" (one or two digits after
// the year, blanks between date and time) naming a real date and time.
bool IsLooseDateTime(std::string_view text);

// The position of the next "20" followed by a digit at or after `start`.
std::size_t FindYearStart(std::string_view text, std::size_t start = 0);

// The first well-formed date in the text after its Chinese and slash forms
// are normalised: "yyyy-mm-dd", optionally with " hh:mm" or " hh:mm:ss", as
// written there; "" when none converts.
std::string ExtractDate(std::string_view text);

} // namespace lanshan::text
