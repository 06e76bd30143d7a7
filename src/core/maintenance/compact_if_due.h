#pragma once
// The start-up compaction: due by size and age, a backup to news.bak first,
// the compaction behind the wait window, and the day written to news.ini.
// Every failure is silent to the user: "dbcomp" stays, the next start tries again.

#include "core/maintenance/compaction.h"
#include "core/text/date_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lanshan::maintenance {

struct CompactionOutcome {
  enum class Kind { NotDue, Compacted, Failed };
  Kind kind = Kind::NotDue;
  int age = 0;                               // days since the last compaction
  std::optional<std::uintmax_t> bytesBefore; // none when news.mdb is missing
  std::uintmax_t bytesAfter = 0;
  bool backedUp = false; // news.bak was refreshed first
  std::string error;
};

// appDir ends with a separator; `now` is the local time. `force` ignores size
// and age (a missing news.mdb still stops it).
CompactionOutcome CompactIfDue(const std::string& appDir, const text::LocalDateTime& now,
                               CompactionView& view, bool force = false);

} // namespace lanshan::maintenance
