/*
 * Carries one keyword through a line-two service. RunPages fetches each page and hands it to the
 * caller's handler, which calls Matches, LogEntry, the date methods and Store for each entry. The
 * date text is a reference to the pass-wide one held by PassWork, so a day set here is still in
 * force for later entries and services. Store can clear the continue flag, and RunPages reads that
 * flag before each page.
 */
#include "core/collect/line_two_service.h"

#include "core/store/database.h"

namespace lanshan::collect {

bool LineTwoService::SetDay(const std::optional<text::LocalDateTime>& day) {
  if (!day) return false;
  date_.text = text::FormatDateTime(*day);
  return true;
}

bool LineTwoService::Matches(std::string_view title, std::string_view text) const {
  return PassesMatchFilter(*work_.Settings(), keyword_.keyword, title, text);
}

void LineTwoService::LogEntry(const std::string& title, const std::string& url) {
  work_.Log(prefix_ + "采集关键词：" + keyword_.keyword + kindWord_ + "处理链接：" + title + ";" + url + ";" +
            work_.Time());
}

StoreOutcome LineTwoService::Store(const std::string& title, const std::string& url,
                                   const std::string& source, const text::LocalDateTime& date) {
  NewItem item;
  item.keyid = keyword_.id;
  item.keyword = keyword_.keyword;
  item.newstype = newstype_;
  item.title = title;
  item.dtime = text::FormatDateTime(date);
  item.url = url;
  item.source = source;
  const auto rules = LineTwoRules(*work_.Settings(), family_, ExactTest::UrlTitleOrBareTitle);
  const StoreOutcome outcome = StoreIfNew(work_.Db(), item, rules, work_.Recent());
  // The flag is read by RunPages only between pages, so the entries left on this page are still
  // handled.
  if (outcome == StoreOutcome::NearDuplicate && nearDuplicateEnds_) continue_ = false;
  if (outcome == StoreOutcome::Stored) {
    work_.CountStored();
    work_.Log(prefix_ + "采集关键词：" + keyword_.keyword + kindWord_ + "新增：" + title + ";" +
              work_.Time());
  }
  return outcome;
}

ServiceEnd LineTwoService::RunPages(const std::function<std::optional<std::string>(int)>& fetch,
                                    const std::function<PageEnd(const std::string&)>& handle) {
  const int pages = work_.Settings()->pageDepth;
  // With pageDepth 0 or less no page is fetched, and the result is Done unless the pass is
  // stopping.
  for (int page = 1; page <= pages && continue_; ++page) {
    if (work_.Stopping()) return ServiceEnd::Stopped;
    const auto text = fetch(page);
    if (!text) continue;
    PageEnd end = PageEnd::NextPage;
    try {
      end = handle(*text);
    } catch (const std::exception&) {
      // A handler that throws loses only the rest of this page; paging goes on with the next one.
      continue;
    }
    if (end == PageEnd::Stopped) return ServiceEnd::Stopped;
    if (end == PageEnd::ServiceDone) return ServiceEnd::Done;
  }
  return work_.Stopping() ? ServiceEnd::Stopped : ServiceEnd::Done;
}

} // namespace lanshan::collect
