#pragma once
// Line two's relative times: "N分钟前", "N小时前", "N天前" and "秒", tried in
// that order, each when the text holds its phrase.

#include "core/text/date_time.h"

#include <optional>
#include <string_view>

namespace lanshan::collect {

// How a service reads the number left after its phrase is removed.
enum class NumberReading {
  TagsRemoved, // RemoveTagsAndStrays first (the microblog search)
  Trimmed,     // blanks trimmed (Bing, Google)
  AsIs,        // untrimmed (the Baidu forum search)
};

// The date the text names, or nothing when no rule applies or the number does
// not read as a 32-bit integer. Spans beyond a century are cut to a century.
std::optional<text::LocalDateTime> RelativeTime(std::string_view timeText, const text::LocalDateTime& now,
                                                NumberReading reading);

} // namespace lanshan::collect
