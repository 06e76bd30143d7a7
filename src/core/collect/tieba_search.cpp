/*
 * Searches the kHostTieba service for one keyword. TiebaQuery builds a GBK-encoded query, with
 * words quoted in exact mode. RunTiebaSearch fetches one 100-result page with a 5 s timeout.
 * ParseTiebaPage cuts the page into entries, and HandleTiebaEntry filters, logs and stores each
 * one. An entry older than the age limit ends the search for this keyword. work.Date() carries
 * each entry's date text into the date conversion.
 */
#include "core/collect/tieba_search.h"

#include "core/collect/page_walk.h"
#include "core/collect/service_hosts.h"
#include "core/net/query_encoding.h"
#include "core/text/gbk_codec.h"
#include "core/text/keyword_match.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <thread>

namespace lanshan::collect {

namespace {

// The timeout, in milliseconds, for the one page request.
constexpr int kTiebaTimeoutMs = 5000;
constexpr std::string_view kPostStart = "<span class=\"p_title\">";
constexpr std::string_view kPostEnd = "<div class=\"s_post\">";

std::string Prefix(const KeywordRow& keyword) {
  return "[BDTB]采集关键词：" + keyword.keyword + "， 贴吧，";
}

} // namespace

std::vector<TiebaEntry> ParseTiebaPage(std::string_view page, std::string_view base) {
  std::vector<TiebaEntry> entries;
  // The page starts two bytes before the first post.
  if (const std::size_t at = page.find(kPostStart); at != std::string_view::npos && at >= 2)
    page.remove_prefix(at - 2);
  PageWalk walk(page);
  std::string block = walk.Block(kPostStart, kPostEnd);
  while (!Blank(block)) {
    TiebaEntry entry;
    entry.url = std::string(base) +
                std::string(text::TrimBlanks(text::CutBetween(block, "href=\"", "\" class=\"bluelink\"")));
    entry.title = std::string(text::TrimBlanks(text::CutBetween(block, "target=\"_blank\" >", "</a>")));
    // The source is the violet font text with kKindTieba appended.
    entry.source = text::CutBetween(block, "<font class=\"p_violet\">", "</font>") + kKindTieba;
    std::string_view rest(block);
    // The three drops move past "贴吧：<" and then two "</a>", so the date cut finds the green font
    // after them.
    DropCounted(rest, "贴吧：<", 4);
    DropCounted(rest, "</a>", 4);
    DropCounted(rest, "</a>", 4);
    entry.date = text::CutBetween(rest, "<font class=\"p_green\">", "</font>");
    entries.push_back(std::move(entry));
    // Moves past the current post so the next Block call finds the following one.
    walk.DropPastBlock(kPostEnd, 15);
    block = walk.Block(kPostStart, kPostEnd);
  }
  return entries;
}

std::optional<std::string> TiebaQuery(std::string_view keyword, const settings::Settings& settings) {
  std::string trimmed(text::TrimBlanks(keyword));
  // A keyword of only quotes and blanks gives no query. Otherwise the quotes are kept in the text
  // that is sent.
  if (text::TrimBlanks(text::ReplaceAll(trimmed, "\"", "")).empty()) return std::nullopt;
  // Exact mode example: "a b" becomes "a" "b", each word quoted.
  if (settings.wbuser == kExactMatch) trimmed = "\"" + text::ReplaceAll(trimmed, " ", "\" \"") + "\"";
  return net::EncodeQueryValue(text::ToGbkWithReferences(trimmed));
}

namespace {

enum class EntryEnd { Next, ServiceDone };

EntryEnd HandleTiebaEntry(PassWork& work, const KeywordRow& keyword, const TiebaEntry& entry) {
  // The date text is set before any filter runs, even for entries that are later skipped.
  work.Date().text = entry.date;
  if (entry.title.empty()) return EntryEnd::Next;
  // Titles containing "回复:" are skipped.
  if (entry.title.find("回复:") != std::string::npos) return EntryEnd::Next;
  if (entry.url.compare(0, 4, "http") != 0) return EntryEnd::Next;
  const auto date = ConvertDateText(work.Date().text);
  if (!date) return EntryEnd::Next;
  const auto settings = work.Settings();
  const auto now = work.Now();
  // The first entry past the age limit ends this keyword's search; RunTiebaSearch breaks out of
  // its loop on ServiceEnd.
  if (OlderThanLimit(*date, now, settings->days)) return EntryEnd::ServiceDone;
  work.Log(Prefix(keyword) + "处理链接：" + entry.title + ";" + entry.url + ";" + work.Time());
  // In title-only mode the title must carry the service's <em> highlight, and in exact mode it
  // must also hold every word.
  if (settings->wbpwd == kTitleMatch) {
    if (entry.title.find("<em>") == std::string::npos) return EntryEnd::Next;
    if (settings->wbuser == kExactMatch && !text::ContainsAllWords(keyword.keyword, entry.title))
      return EntryEnd::Next;
  }
  ResultEntry result{entry.url, entry.title, entry.source, entry.date, ""};
  NewItem item = ItemFor(keyword, result, kKindTieba, *date, now);
  // cjdate is cleared here, leaving it empty in the stored row.
  item.cjdate.clear();
  const auto rules = LineTwoRules(*settings, SimilarityFamily::BlogLike, ExactTest::UrlTitleOrBareTitle);
  try {
    if (StoreIfNew(work.Db(), item, rules, work.Recent()) != StoreOutcome::Stored) return EntryEnd::Next;
  } catch (const store::DatabaseError&) {
    return EntryEnd::Next;
  }
  work.CountStored();
  work.Log(Prefix(keyword) + "新增：" + entry.title + ";" + work.Time());
  return EntryEnd::Next;
}

} // namespace

ServiceEnd RunTiebaSearch(PassWork& work, const KeywordRow& keyword) {
  work.Log(Prefix(keyword) + " " + work.Time());
  const auto query = TiebaQuery(keyword.keyword, *work.Settings());
  if (!query) return ServiceEnd::Done;
  if (work.Stopping()) return ServiceEnd::Stopped;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = work.Base(kHostTieba);
  const PassCounts before = work.Counts();
  const auto page = work.FetchWithFallback(
      base + "/f/search/res?isnew=1&kw=&qw=" + *query + "&rn=100&pn=1&only_thread=1", kTiebaTimeoutMs);
  if (page) {
    try {
      for (const auto& entry : ParseTiebaPage(*page, base)) {
        if (work.Stopping()) return ServiceEnd::Stopped;
        if (HandleTiebaEntry(work, keyword, entry) == EntryEnd::ServiceDone) break;
      }
    } catch (const std::exception&) {
      // an error inside the page ends the page
    }
  }
  // The no-answer line is logged when no request since the snapshot was answered.
  if (work.NoAnswerSince(before)) work.Log(Prefix(keyword) + kNoAnswer + " ;" + work.Time());
  return ServiceEnd::Done;
}

} // namespace lanshan::collect
