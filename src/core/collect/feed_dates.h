#pragma once
// The dates feeds carry: RFC 822 (RSS pubDate) and ISO 8601 (Atom, dc:date),
// turned into local wall-clock time.

#include "core/text/date_time.h"

#include <optional>
#include <string_view>

namespace lanshan::collect {

// "Sat, 07 Sep 2002 09:42:31 GMT": day name optional, two-digit years taken as
// 19xx from 50 on and 20xx below, seconds optional; the zone a numeric offset
// or a name (UT, GMT, Z, EST/EDT, CST/CDT, MST/MDT, PST/PDT as RFC 822 has
// them; other letters as UTC). Without a zone the time is local.
std::optional<text::LocalDateTime> ParseRfc822Date(std::string_view text);

// Either form, whichever the text is; ISO 8601 as IsoDateTimeAsLocalText reads it.
std::optional<text::LocalDateTime> ParseFeedDate(std::string_view text);

} // namespace lanshan::collect
