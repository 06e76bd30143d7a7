#include "core/maintenance/compaction_schedule.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace lanshan::maintenance {

namespace {

bool IsCalendarDate(const text::LocalDateTime& local) {
  using namespace std::chrono;
  return (year{local.year} / month{static_cast<unsigned>(local.month)} /
          day{static_cast<unsigned>(local.day)})
      .ok();
}

// Seconds since 1970 of a wall-clock time read as UTC: only differences are
// used, so the zone drops out.
long long WallSeconds(const text::LocalDateTime& local) {
  using namespace std::chrono;
  const sys_days date =
      year{local.year} / month{static_cast<unsigned>(local.month)} / day{static_cast<unsigned>(local.day)};
  return date.time_since_epoch().count() * 86400LL + local.hour * 3600LL + local.minute * 60LL + local.second;
}

} // namespace

int DaysSinceCompaction(std::string_view stored, const text::LocalDateTime& now) {
  if (stored.empty()) stored = kNeverCompacted;
  if (stored.size() != 10) return kUnreadableDateAge; // a date, not a date and time
  const std::optional<text::LocalDateTime> last = text::ParseDateTime(stored);
  if (!last || !IsCalendarDate(*last)) return kUnreadableDateAge;
  const long long days = std::llabs(WallSeconds(now) - WallSeconds(*last)) / 86400;
  return static_cast<int>(std::min<long long>(days, 1'000'000));
}

bool CompactionDue(int age, std::optional<std::uintmax_t> databaseBytes) {
  return databaseBytes && age >= kCompactionMinDays && *databaseBytes >= kCompactionMinBytes;
}

} // namespace lanshan::maintenance
