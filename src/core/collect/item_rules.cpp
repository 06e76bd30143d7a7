/*
 * Implements the rules shared by the result collectors: query preparation, the match filter, date
 * parsing, the duplicate rules of both lines, and StoreIfNew. StoreIfNew combines an exact test
 * against newstab with a near-duplicate test against the pass's RecentTitles before appending the
 * row. It runs the costly similarity check before opening the transaction, then repeats both tests
 * inside it.
 */
#include "core/collect/item_rules.h"

#include "core/collect/recent_titles.h"

#include "core/net/query_encoding.h"
#include "core/text/date_extraction.h"
#include "core/text/keyword_match.h"
#include "core/text/text_search.h"
#include "core/text/title_similarity.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace lanshan::collect {

Clock SystemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

std::string BareTitle(std::string_view title) {
  return text::ReplaceAllNoCase(text::ReplaceAllNoCase(title, "<em>", ""), "</em>", "");
}

namespace {

std::string QuoteWordsWhenExact(std::string keyword, const settings::Settings& settings) {
  // In exact mode each space splits the keyword into separately quoted words, e.g. a b becomes "a"
  // "b"; quoting happens before encoding.
  if (settings.wbuser == kExactMatch) keyword = "\"" + text::ReplaceAll(keyword, " ", "\" \"") + "\"";
  return net::EncodeQueryValue(keyword);
}

} // namespace

std::optional<std::string> PrepareQueryKeyword(std::string_view keyword, const settings::Settings& settings) {
  // Quotes are stripped after a first trim and the rest is trimmed again, because removing quotes
  // can expose blanks: ' " x " ' ends as 'x'.
  std::string unquoted = text::ReplaceAll(text::TrimBlanks(keyword), "\"", "");
  std::string trimmed(text::TrimBlanks(unquoted));
  // A keyword of only blanks and quotes yields nothing.
  if (trimmed.empty()) return std::nullopt;
  return QuoteWordsWhenExact(std::move(trimmed), settings);
}

std::string PrepareQueryKeywordKeepQuotes(std::string_view keyword, const settings::Settings& settings) {
  return QuoteWordsWhenExact(std::string(text::TrimBlanks(keyword)), settings);
}

bool PassesMatchFilter(const settings::Settings& settings, std::string_view keyword, std::string_view title,
                       std::string_view summary, bool highlightCaseIgnored) {
  // Only title-region mode demands an <em> highlight in the title; the case flag decides whether
  // <EM> counts too.
  const bool titleRegion = settings.wbpwd == kTitleMatch;
  if (titleRegion) {
    const bool highlighted = highlightCaseIgnored ? text::ContainsNoCase(title, "<em>")
                                                  : title.find("<em>") != std::string_view::npos;
    if (!highlighted) return false;
  }
  // A non-exact mode, or exact mode in a region other than title or full text, passes once the
  // highlight test is met.
  if (settings.wbuser == kExactMatch) {
    if (titleRegion) return text::ContainsAllWords(keyword, title);
    if (settings.wbpwd == kFullTextMatch) {
      std::string whole(title);
      whole.append(summary);
      return text::ContainsAllWords(keyword, whole);
    }
  }
  return true;
}

std::optional<text::LocalDateTime> ConvertDateText(std::string_view raw) {
  const std::string_view value = text::TrimBlanks(raw);
  if (!text::IsLooseDateTime(value)) return std::nullopt;
  // Missing fields keep these defaults, so a date without a time reads as midnight and one without
  // seconds reads them as 0.
  int fields[6] = {1970, 1, 1, 0, 0, 0};
  int count = 0;
  std::size_t i = 0;
  // Each run of digits fills the next field and any other character separates; reading stops after
  // six fields.
  while (i < value.size() && count < 6) {
    if (value[i] < '0' || value[i] > '9') {
      ++i;
      continue;
    }
    int number = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9')
      number = number * 10 + (value[i++] - '0');
    fields[count++] = number;
  }
  return text::LocalDateTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

bool OlderThanLimit(const text::LocalDateTime& date, const text::LocalDateTime& now, int days) {
  // Strictly older: a date exactly `days` before now is still within the limit.
  return text::FromLocalDateTime(date) < text::FromLocalDateTime(text::AddDays(now, -days));
}

std::string TimeText(const text::LocalDateTime& now) {
  char buffer[16];
  // % 100 keeps each field to two digits, bounding the output to the buffer.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
  return buffer;
}

DuplicateRules LineOneRules(const settings::Settings& settings, SimilarityFamily family, ExactTest exact) {
  DuplicateRules rules;
  const bool once = settings.multiKey == kCollectOnce;
  rules.exact = exact;
  // Line one limits only the url/title/bare-title test to the keyword, and only when multiKey is
  // not collect-once.
  rules.exactLimitedToKeyword = exact == ExactTest::UrlTitleOrBareTitle && !once;
  // simnum 98 or above turns the similarity test off entirely.
  rules.similarity = settings.simnum < 98;
  rules.family = family;
  rules.similarityLimitedToKeyword = !once;
  rules.simnum = settings.simnum;
  return rules;
}

DuplicateRules LineTwoRules(const settings::Settings& settings, SimilarityFamily family, ExactTest exact) {
  DuplicateRules rules = LineOneRules(settings, family, exact);
  // Unlike line one, line two also limits TitleOnly to the keyword; UrlOnly stays table-wide.
  rules.exactLimitedToKeyword = exact != ExactTest::UrlOnly && settings.multiKey != kCollectOnce;
  rules.strictlyAbove = true;
  return rules;
}

namespace {

bool ExactDuplicate(store::Database& db, const NewItem& item, const std::string& bare,
                    const DuplicateRules& rules) {
  if (rules.exact == ExactTest::UrlOnly) {
    if (rules.exactLimitedToKeyword) {
      auto query = db.Prepare("SELECT id FROM newstab WHERE +keyword=? AND url=? AND newstype<>? LIMIT 1");
      // The keyword's microblog rows are left out of this url test.
      query.BindAll(item.keyword, item.url, kKindMicroblog);
      return query.Step();
    }
    auto query = db.Prepare("SELECT id FROM newstab WHERE url=? LIMIT 1");
    query.BindAll(item.url);
    return query.Step();
  }
  if (rules.exact == ExactTest::TitleOnly) {
    if (rules.exactLimitedToKeyword) {
      auto query = db.Prepare("SELECT id FROM newstab WHERE +keyword=? AND title=? LIMIT 1");
      query.BindAll(item.keyword, item.title);
      return query.Step();
    }
    auto query = db.Prepare("SELECT id FROM newstab WHERE title=? LIMIT 1");
    query.BindAll(item.title);
    return query.Step();
  }
  if (rules.exactLimitedToKeyword) {
    // "+keyword" keeps the planner on the url/title/bt indexes: one keyword may own most of the table.
    auto query = db.Prepare("SELECT id FROM newstab WHERE +keyword=? AND (url=? OR title=? OR bt=?) LIMIT 1");
    query.BindAll(item.keyword, item.url, item.title, bare);
    return query.Step();
  }
  auto query = db.Prepare("SELECT id FROM newstab WHERE (url=? OR title=? OR bt=?) LIMIT 1");
  query.BindAll(item.url, item.title, bare);
  return query.Step();
}

// Whether one of the last `count` titles of the list is as similar as simnum
// (or more similar, under the strict rule).
bool NearDuplicate(const RecentTitles& recent, std::size_t count, const text::TitleMatcher& matcher,
                   const DuplicateRules& rules) {
  const auto& titles = recent.Titles();
  // count is clamped to the list size, so an oversize count compares every title.
  count = std::min(count, titles.size());
  return std::any_of(titles.end() - static_cast<std::ptrdiff_t>(count), titles.end(),
                     [&](const text::StoredTitle& stored) {
                       return rules.strictlyAbove ? matcher.Above(stored, rules.simnum)
                                                  : matcher.AtLeast(stored, rules.simnum);
                     });
}

} // namespace

void AppendItem(store::Database& db, const NewItem& item) {
  db.Execute("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, nrzy, url, source, cjdate, "
             "userdefine) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             item.keyword, item.keyid, item.newstype, item.title, item.bt ? *item.bt : BareTitle(item.title),
             item.dtime, item.nrzy, item.url, item.source, item.cjdate, item.userdefine);
}

StoreOutcome StoreIfNew(store::Database& db, const NewItem& item, const DuplicateRules& rules,
                        RecentTitles& recent) {
  const std::string bare = BareTitle(item.title);
  // The title comparison is the costly part: it runs before the write lock,
  // so other collectors keep storing meanwhile; under the lock only the rows
  // stored since then are compared. An item stored before is a duplicate
  // even when it is near too: some services stop at a near-duplicate but only
  // skip a duplicate.
  std::optional<text::TitleMatcher> matcher;
  if (rules.similarity) {
    // The matcher is built once from the new title and reused for both scans of the list.
    matcher.emplace(item.title);
    // This first refresh brings the list up to date; its return value is not needed, since the
    // whole list is scanned.
    recent.Refresh(db, rules, item.keyword);
    // Nothing is stored either way, so telling which needs no write lock.
    if (NearDuplicate(recent, recent.Titles().size(), *matcher, rules))
      return ExactDuplicate(db, item, bare, rules) ? StoreOutcome::Duplicate : StoreOutcome::NearDuplicate;
  }
  store::Transaction transaction(db);
  // Repeated inside the transaction so a row another collector stored after the first check is
  // still caught.
  if (ExactDuplicate(db, item, bare, rules)) return StoreOutcome::Duplicate;
  // matcher is set only when similarity is on, so without it this second test is skipped.
  if (matcher && NearDuplicate(recent, recent.Refresh(db, rules, item.keyword), *matcher, rules))
    return StoreOutcome::NearDuplicate;
  AppendItem(db, item);
  transaction.Commit();
  return StoreOutcome::Stored;
}

} // namespace lanshan::collect
