#pragma once
// The dates of line two's services: the date text that one pass carries from
// entry to entry, service to service and keyword to keyword, and the rules
// that turn a relative time ("5分钟前", "3小时前", "2天前", "刚刚10秒") into it.

#include "core/text/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace lanshan::collect {

// One value for a whole pass of line two, empty at its start. A service sets
// it only when one of its date rules applies; an entry for which no rule
// applies takes the last value set, and an empty text never converts.
struct LineTwoDate {
  std::string text;
};

// How the number before "分钟前", "小时前" or "天前" is read.
enum class NumberReading {
  AsIs,        // untrimmed: blanks around the number make it unreadable
  Trimmed,     // blanks around it are ignored
  TagsRemoved, // tags and stray tag ends removed, then trimmed
};

enum class RelativeOutcome {
  NoRule,     // the text holds none of the phrases: the date is left as it was
  Applied,    // the date was set
  Unreadable, // a phrase was found but its number does not read: the date is left as it was
};

struct RelativeTime {
  RelativeOutcome outcome = RelativeOutcome::NoRule;
  bool days = false;    // the "天前" rule applied
  long long number = 0; // the number read (0 for "秒")
};

// Tries "分钟前", "小时前", "天前" and "秒" in that order; the first phrase the
// text holds decides. On Applied, date holds now minus the number of units as
// "yyyy-mm-dd hh:mm:ss". The number is a 32-bit integer; the offset is capped
// at a hundred years either way, which changes no outcome of the age rules.
RelativeTime ApplyRelativeTime(std::string_view timeText, NumberReading reading,
                               const text::LocalDateTime& now, LineTwoDate& date);

// "yyyy年m月d日" (first "年" -> "-", first "月" -> "-", first "日" removed,
// trimmed) as that day at midnight; nothing when it does not name a real day.
std::optional<text::LocalDateTime> ChineseDay(std::string_view text);
// "yyyy/mm/dd" (every "/" -> "-", trimmed) as that day at midnight.
std::optional<text::LocalDateTime> SlashDay(std::string_view text);

} // namespace lanshan::collect
