#pragma once
// Line one ("downloadthread", TDownLoadThread): for every enabled keyword of
// source 全部, least recently collected first, the news searches (360 News or
// Baidu News) and, when blogs are on, the Sina blog and Sogou searches; each
// keyword is then stamped as collected.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"

namespace lanshan::collect {

inline constexpr char kDownloadLine[] = "downloadthread";

// One pass over the keywords. NothingToDo when no keyword is enabled;
// NothingAnswered when news and blogs are off or no request was answered;
// ConnectionFailed when the keyword list cannot be read.
PassResult RunDownloadPass(CollectorContext& ctx);
// The same with the time taken from `clock` (the service choice, the age
// limit, the stamps).
PassResult RunDownloadPass(CollectorContext& ctx, const Clock& clock);

} // namespace lanshan::collect
