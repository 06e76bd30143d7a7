#include "core/collect/bbs_thread.h"

#include "core/collect/bing_news_search.h"
#include "core/collect/forum_search.h"
#include "core/collect/microblog_search.h"
#include "core/collect/pass_work.h"
#include "core/collect/tieba_search.h"

#include <vector>

namespace lanshan::collect {

namespace {

// The services of one keyword, in order; Stopped as soon as one is.
ServiceEnd RunServices(PassWork& work, const KeywordRow& keyword) {
  const auto settings = work.Settings();
  if (settings->tieba && RunTiebaSearch(work, keyword) == ServiceEnd::Stopped) return ServiceEnd::Stopped;
  if (settings->weibo && RunMicroblogSearch(work, keyword) == ServiceEnd::Stopped) return ServiceEnd::Stopped;
  if (settings->bbs && RunForumSearch(work, keyword) == ServiceEnd::Stopped) return ServiceEnd::Stopped;
  if (settings->news && RunBingNewsSearch(work, keyword) == ServiceEnd::Stopped) return ServiceEnd::Stopped;
  return ServiceEnd::Done;
}

} // namespace

PassResult RunBbsPass(CollectorContext& ctx) {
  return RunBbsPass(ctx, SystemClock());
}

PassResult RunBbsPass(CollectorContext& ctx, const Clock& clock) {
  PassWork work(ctx, clock, kBbsLine);
  work.Log("进入采集二线，系统设定采集信息来源：" + work.Settings()->bk0 + ";" + work.Time());
  std::vector<KeywordRow> keywords;
  try {
    keywords = ReadSearchKeywords(ctx.db, SearchLine::Two);
  } catch (const store::DatabaseError&) {
    return PassResult::ConnectionFailed;
  }
  if (keywords.empty()) return PassResult::NothingToDo;
  const auto settings = work.Settings();
  // Without a search to make, stamping every keyword would be the whole pass.
  if (!settings->tieba && !settings->weibo && !settings->bbs && !settings->news)
    return PassResult::NothingAnswered;
  const PassCounts before = work.Counts();
  for (const auto& keyword : keywords) {
    if (work.Stopping()) return PassResult::Stopped;
    if (RunServices(work, keyword) == ServiceEnd::Stopped) return PassResult::Stopped;
    try {
      ctx.db.Execute("UPDATE keystrings SET cjdt2=? WHERE id=?", text::FormatDateTime(work.Now()),
                     keyword.id);
    } catch (const store::DatabaseError&) {
      // errors ignored: the keyword is simply taken early next time
    }
  }
  work.Log("采集二线结束新一轮采集;" + work.Time());
  // A pass no service answered did no work: the line pauses instead of spinning.
  return work.Counts().answered > before.answered ? PassResult::Worked : PassResult::NothingAnswered;
}

} // namespace lanshan::collect
