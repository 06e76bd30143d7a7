#pragma once
// Line two ("bbsthread", TBBSThread): for every enabled keyword of source
// 全部, least recently collected first, the Tieba, microblog, forum and Bing
// news searches, each only when its switch is on; each keyword is then
// stamped as collected by line two.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"

namespace lanshan::collect {

inline constexpr char kBbsLine[] = "bbsthread";

// One pass over the keywords. NothingToDo when no keyword is enabled;
// NothingAnswered when every service is off or no request was answered;
// ConnectionFailed when the keyword list cannot be read.
PassResult RunBbsPass(CollectorContext& ctx);
// The same with the time taken from `clock` (the date rules, the age limit,
// the stamps).
PassResult RunBbsPass(CollectorContext& ctx, const Clock& clock);

} // namespace lanshan::collect
