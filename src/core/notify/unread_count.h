#pragma once
// The unread items of the retention window: the status bar's count, the count
// that decides whether the reminder window opens on demand, and clearing them.

#include "core/settings/settings.h"
#include "core/store/database.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::notify {

// The kinds the status bar counts: "新闻" always, then "论坛" (bbs), "贴吧"
// (tieba), "微博" (weibo), "博客" (blog) when their switch is on.
std::vector<std::string> CountedKindNames(const settings::Settings& settings);

// Unread items of the counted kinds newer than `days` days before `now`, plus
// unread subscription items of the same window.
std::int64_t CountUnread(store::Database& db, const settings::Settings& settings,
                         std::chrono::system_clock::time_point now);

// Unread items of every kind and unread subscription items of the window:
// whether "打开新消息窗口&" has anything to show.
std::int64_t CountUnreadOfAllKinds(store::Database& db, int days, std::chrono::system_clock::time_point now);

// "清除新消息&": every item and subscription item becomes read.
void MarkEverythingRead(store::Database& db);

} // namespace lanshan::notify
