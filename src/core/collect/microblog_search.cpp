/*
 * Fetches Baidu microblog result pages for one keyword, cuts each page into MicroblogEntry values
 * with ParseMicroblogPage, and stores new entries through HandleMicroblog. Dates come from the
 * pass-wide date text in PassWork: each entry's relative time is applied to that text before it is
 * read, so an entry's date can depend on the entries before it. Paging stops at a stop request, an
 * empty page, the last page, or the first entry past the age limit.
 */
#include "core/collect/microblog_search.h"

#include "core/collect/page_walk.h"
#include "core/collect/service_hosts.h"
#include "core/net/query_encoding.h"
#include "core/text/gbk_width.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

namespace {

constexpr int kMicroblogTimeoutMs = 8000;
constexpr std::size_t kTitleWidth = 66;
constexpr std::size_t kBtWidth = 120;
constexpr std::string_view kFace = "<div class=\"weibo_face\">";
constexpr std::string_view kDash = "&nbsp;-&nbsp;";
constexpr std::string_view kItemStart = "<li id=";
constexpr std::string_view kItemEnd = "</li>";

std::string Prefix(const KeywordRow& keyword) {
  return "[BDWB]采集关键词：" + keyword.keyword + "， 微博";
}

} // namespace

MicroblogPage ParseMicroblogPage(std::string_view page) {
  MicroblogPage result;
  PageWalk walk(page);
  walk.DropCounted("<ol class=\"holder\" id=\"weibo\">", 20);
  std::string block = walk.Block(kItemStart, kItemEnd);
  // Judged once per page, from the walk after the first block has been taken and before any entry
  // is read.
  result.lastPage = !walk.Holds("下一页&gt;</a");
  // The loop ends as soon as Block gives a blank text, so a page without any item yields no
  // entries.
  while (!Blank(block)) {
    MicroblogEntry entry;
    DropBeforeIn(block, kFace);
    entry.face = std::string(kFace) + text::CutBetween(block, kFace, "<div class=\"weibo_info\">");
    DropCountedFrom(block, "weibo_rootnick\">", 10);
    entry.title = std::string(text::CutToGbkWidth(text::RemoveTagsAndStrays(entry.face), kTitleWidth));
    entry.timeText = text::CutBetween(block, "<div class=\"m\">", kDash);
    DropBeforeIn(block, kDash);
    entry.source = text::CutBetween(block, kDash, "</div>");
    result.entries.push_back(std::move(entry));
    walk.DropPastBlock(kItemEnd, 4);
    block = walk.Block(kItemStart, kItemEnd);
  }
  return result;
}

std::string MicroblogBt(std::string_view face) {
  const std::string bare = text::ReplaceAll(text::ReplaceAll(face, "<em>", ""), "</em>", "");
  return std::string(text::CutToGbkWidth(bare, kBtWidth));
}

namespace {

enum class EntryEnd { Next, ServiceDone };

EntryEnd HandleMicroblog(PassWork& work, const KeywordRow& keyword, const MicroblogEntry& entry) {
  const auto now = work.Now();
  // The returned rule is not used; the date is read next from the shared date text passed here.
  ApplyRelativeTime(entry.timeText, NumberReading::TagsRemoved, now, work.Date());
  if (text::TrimBlanks(entry.title).empty()) return EntryEnd::Next;
  const auto date = ConvertDateText(work.Date().text);
  // An unconvertible date skips only this entry, whereas the age limit just below ends the
  // service.
  if (!date) return EntryEnd::Next;
  const auto settings = work.Settings();
  if (OlderThanLimit(*date, now, settings->days)) return EntryEnd::ServiceDone;
  work.Log(Prefix(keyword) + "，处理贴子：" + entry.title + ";" + work.Time());
  NewItem item;
  item.keyid = keyword.id;
  item.keyword = keyword.keyword;
  item.newstype = kKindMicroblog;
  item.title = entry.title;
  item.bt = MicroblogBt(entry.face);
  item.url = text::ExtractHref(entry.face);
  item.dtime = text::FormatDateTime(*date);
  item.nrzy = entry.face;
  item.source = entry.source;
  auto rules = LineTwoRules(*settings, SimilarityFamily::Microblog, ExactTest::TitleOnly);
  rules.similarityLimitedToKeyword = true; // always the keyword's own microblogs
  try {
    // Any outcome other than Stored, and any database error, skips the entry without counting it.
    if (StoreIfNew(work.Db(), item, rules, work.Recent()) != StoreOutcome::Stored) return EntryEnd::Next;
  } catch (const store::DatabaseError&) {
    return EntryEnd::Next;
  }
  work.CountStored();
  work.Log(Prefix(keyword) + "，新增：" + entry.title + ";" + work.Time());
  return EntryEnd::Next;
}

} // namespace

ServiceEnd RunMicroblogSearch(PassWork& work, const KeywordRow& keyword) {
  work.Log(Prefix(keyword) + " ;" + work.Time());
  std::string trimmed(text::TrimBlanks(keyword.keyword));
  if (text::TrimBlanks(text::ReplaceAll(trimmed, "\"", "")).empty()) return ServiceEnd::Done;
  // In exact mode each space-separated word is quoted: a b becomes "a" "b".
  if (work.Settings()->wbuser == kExactMatch) trimmed = "\"" + text::ReplaceAll(trimmed, " ", "\" \"") + "\"";
  const std::string query = net::EncodeQueryValue(trimmed);
  const std::string base = work.Base(kHostBaidu);
  const PassCounts before = work.Counts();
  for (int page = 1; page <= work.Settings()->pageDepth; ++page) {
    if (work.Stopping()) return ServiceEnd::Stopped;
    // pn steps by 100 to match rn=100, so page 3 asks for results from offset 200.
    const auto body =
        work.FetchWithFallback(base + "/s?wd=" + query + "&pn=" + std::to_string(100 * (page - 1)) +
                                   "&rn=100&cl=2&tn=baiduwb&ie=utf-8&rtt=2",
                               kMicroblogTimeoutMs);
    if (!body) continue;
    MicroblogPage parsed;
    try {
      parsed = ParseMicroblogPage(*body);
    } catch (const std::exception&) {
      continue;
    }
    // A page that parses to no entries ends the paging, while a fetch or parse failure only skips
    // that page.
    if (parsed.entries.empty()) break;
    bool done = false;
    try {
      for (const auto& entry : parsed.entries) {
        if (work.Stopping()) return ServiceEnd::Stopped;
        if (HandleMicroblog(work, keyword, entry) == EntryEnd::ServiceDone) {
          done = true;
          break;
        }
      }
    } catch (const std::exception&) {
      // an error inside a page ends that page
    }
    // After an exception inside the entries, done stays false, so paging goes on unless this was
    // the last page.
    if (done || parsed.lastPage) break;
  }
  // Logged when no answer arrived during this keyword's requests, judged against the counts taken
  // before the first page.
  if (work.NoAnswerSince(before)) work.Log(Prefix(keyword) + "，" + kNoAnswer + " ;" + work.Time());
  return ServiceEnd::Done;
}

} // namespace lanshan::collect
