#pragma once
// When news.mdb is compacted: at least 5 MiB and at least 5 days since the
// day kept in news.ini under "sys"/"dbcomp".

#include "core/text/date_time.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lanshan::maintenance {

inline constexpr char kCompactionDateKey[] = "dbcomp";
inline constexpr std::uintmax_t kCompactionMinBytes = 5u * 1024u * 1024u;
inline constexpr int kCompactionMinDays = 5;
// What an unset key counts as, and what a text that is not a date counts as.
inline constexpr char kNeverCompacted[] = "1999-01-01";
inline constexpr int kUnreadableDateAge = 100;

// Whole days from the stored day (its midnight) to now, without sign and
// truncated; an empty text is kNeverCompacted, anything but "yyyy-mm-dd" of a
// real day counts as kUnreadableDateAge.
int DaysSinceCompaction(std::string_view stored, const text::LocalDateTime& now);

// A missing file (no size) is never due: the start-up reports it afterwards.
bool CompactionDue(int age, std::optional<std::uintmax_t> databaseBytes);

} // namespace lanshan::maintenance
