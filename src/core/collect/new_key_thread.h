#pragma once
// The new-keyword collector (TNewKeyThread): a short, silent run of line one
// for the N most recently added enabled keywords, so their first results do
// not wait for line one. Two pages of 360 News and two of Sina blog search;
// keywords are not stamped as collected.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"

namespace lanshan::collect {

// NothingToDo when no enabled keyword of source 全部 exists; NothingAnswered
// when no request was made or none was answered;
// ConnectionFailed when the keyword list cannot be read.
PassResult RunNewKeyPass(CollectorContext& ctx, int keywordCount);
PassResult RunNewKeyPass(CollectorContext& ctx, int keywordCount, const Clock& clock);

} // namespace lanshan::collect
