#include "core/notify/reminder_list.h"

#include "core/pages/block_queries.h"
#include "core/pages/kind_list.h"
#include "core/store/sql_text.h"

namespace lanshan::notify {

namespace {

constexpr char kNewsLine[] = "新闻网页";
constexpr char kSubscriptionLine[] = "订阅新闻";

void AppendGroups(store::Statement& groups, const std::string& wording, std::vector<ReminderLine>& lines) {
  while (groups.Step())
    lines.push_back({groups.Text(0), "有" + std::to_string(groups.Int(1)) + wording});
}

} // namespace

std::vector<ReminderLine> LoadReminderList(store::Database& db, const settings::Settings& settings,
                                           std::chrono::system_clock::time_point now) {
  const std::string since = pages::AgeLimit(now, settings.days);
  std::vector<ReminderLine> lines;

  auto subscriptions = db.Prepare("select topname,count(1) as num from vworder where zt=0 and dtime>? "
                                  "group by topname having count(1)>0 order by topname");
  subscriptions.BindAll(since);
  AppendGroups(subscriptions, std::string("条") + kSubscriptionLine + "您未阅读", lines);

  auto news =
      store::SqlText("select keyword,count(1) as num from clsnewstab where newstype<>? and newstype in (",
                     pages::kKindWeibo)
          .AddList(pages::KindNames(settings))
          .Add(") and zt=0 and dtime>? group by keyword having count(1)>0 order by keyword", since)
          .Prepare(db);
  AppendGroups(news, std::string("条") + kNewsLine + "信息您未阅读", lines);

  auto weibo =
      db.Prepare("select keyword,count(1) as num from clsnewstab where newstype=? and zt=0 and dtime>? "
                 "group by keyword having count(1)>0 order by keyword");
  weibo.BindAll(pages::kKindWeibo, since);
  AppendGroups(weibo, "条微博您未阅读", lines);
  return lines;
}

ReminderTarget TargetOfLine(const std::string& text) {
  if (text.find(kNewsLine) != std::string::npos) return ReminderTarget::KeywordNews;
  if (text.find(kSubscriptionLine) != std::string::npos) return ReminderTarget::SubscriptionCategory;
  return ReminderTarget::WeiboKeyword;
}

} // namespace lanshan::notify
