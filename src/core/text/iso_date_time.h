#pragma once
// Reading the machine-written times of feeds and page metadata.

#include <optional>
#include <string>
#include <string_view>

namespace lanshan::text {

// An ISO 8601 / RFC 3339 date or date-time ("2026-12-13", "2026-12-13T08:30",
// "2026-12-13 08:30:00.250+08:00", "…Z", "…+0800"; blanks around it allowed),
// as stored text in local time: "yyyy-mm-dd" for a date alone, else
// "yyyy-mm-dd hh:mm:ss". A time with an offset is moved into the local zone;
// one without is local already. Nothing for any other form or an impossible
// date or time.
std::optional<std::string> IsoDateTimeAsLocalText(std::string_view text);

} // namespace lanshan::text
