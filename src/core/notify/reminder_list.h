#pragma once
// The reminder window's list: one line per subscription category, keyword or
// microblog keyword with unread items, and where a line leads.

#include "core/settings/settings.h"
#include "core/store/database.h"

#include <chrono>
#include <string>
#include <vector>

namespace lanshan::notify {

struct ReminderLine {
  std::string caption; // subscription category or keyword
  std::string text;    // "有N条…您未阅读"
  bool operator==(const ReminderLine&) const = default;
};

// Subscription categories first, then keywords of the news kinds the pages
// list (never microblogs), then microblog keywords, whatever the microblog
// switch says.
std::vector<ReminderLine> LoadReminderList(store::Database& db, const settings::Settings& settings,
                                           std::chrono::system_clock::time_point now);

// The page a line opens, told by its text.
enum class ReminderTarget { KeywordNews, SubscriptionCategory, WeiboKeyword };
ReminderTarget TargetOfLine(const std::string& text);

} // namespace lanshan::notify
