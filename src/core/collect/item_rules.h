#pragma once
// The rules every search collector applies to a result entry: the query text
// sent for a keyword, the match filter, the age limit, the duplicate tests
// and the stored row. The duplicate tests and the append share one immediate
// transaction, so two collectors never store the same item twice.

#include "core/settings/settings.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lanshan::collect {

inline constexpr char kKindNews[] = "新闻";
inline constexpr char kKindBlog[] = "博客";
inline constexpr char kKindTieba[] = "贴吧";
inline constexpr char kKindMicroblog[] = "微博";
inline constexpr char kExactMatch[] = "精准匹配";
inline constexpr char kTitleMatch[] = "标题匹配";
inline constexpr char kFullTextMatch[] = "全文匹配";
inline constexpr char kCollectOnce[] = "只采集一次";

// The passes read the time through this, so tests can fix it.
using Clock = std::function<std::chrono::system_clock::time_point()>;
Clock SystemClock();

// One entry as cut from a result page.
struct ResultEntry {
  std::string url;
  std::string title; // highlight tags kept
  std::string source;
  std::string date;    // as written on the page
  std::string summary; // raw fragment
};

// The title without any "<em>" or "</em>" (ASCII case ignored).
std::string BareTitle(std::string_view title);

// The keyword as line one queries it: quotes removed, blank -> nothing; exact
// mode quotes each word. UTF-8, query-encoded.
std::optional<std::string> PrepareQueryKeyword(std::string_view keyword, const settings::Settings& settings);
// The new-keyword collector's variant: trimmed only, never nothing.
std::string PrepareQueryKeywordKeepQuotes(std::string_view keyword, const settings::Settings& settings);

// Title-region mode wants a highlight in the title; exact mode wants every
// keyword word in the title (title region) or in title and summary.
bool PassesMatchFilter(const settings::Settings& settings, std::string_view keyword, std::string_view title,
                       std::string_view summary, bool highlightCaseIgnored = false);

// "yyyy-m-d", "yyyy-m-d h:m" or "yyyy-m-d h:m:s" naming a real time.
std::optional<text::LocalDateTime> ConvertDateText(std::string_view text);
// now − days is later than the date.
bool OlderThanLimit(const text::LocalDateTime& date, const text::LocalDateTime& now, int days);
// "hh:mm:ss" of the monitor lines.
std::string TimeText(const text::LocalDateTime& now);

// Which stored rows a new item is compared with.
enum class ExactTest {
  UrlTitleOrBareTitle, // url, title or bt equal
  UrlOnly,             // limited to the keyword: among its rows other than microblogs
  TitleOnly,           // title equal
};
enum class SimilarityFamily {
  News,                   // newstype = 新闻
  BlogLike,               // newstype neither 新闻 nor 微博
  EverythingButNews,      // newstype <> 新闻
  EverythingButMicroblog, // newstype <> 微博
  Microblog,              // newstype = 微博
};
struct DuplicateRules {
  ExactTest exact = ExactTest::UrlTitleOrBareTitle;
  bool exactLimitedToKeyword = false;
  bool similarity = true;
  SimilarityFamily family = SimilarityFamily::News;
  bool similarityLimitedToKeyword = true;
  int simnum = 75;
  // Near-duplicate only when the similarity is strictly above simnum (the
  // second line's rule); otherwise equality counts too.
  bool strictlyAbove = false;
};
// Line one's rules for a setting snapshot: multiKey widens both tests,
// simnum >= 98 turns the similarity test off.
DuplicateRules LineOneRules(const settings::Settings& settings, SimilarityFamily family, ExactTest exact);
// Line two's: the same, but equal to simnum is not near.
DuplicateRules LineTwoRules(const settings::Settings& settings, SimilarityFamily family, ExactTest exact);

struct NewItem {
  std::int64_t keyid = 0;
  std::string keyword;
  std::string newstype;
  std::string title;
  std::string dtime; // "yyyy-mm-dd hh:mm:ss"
  std::string nrzy;
  std::string url;
  std::string source;
  std::string cjdate;      // "yyyy-mm-dd"
  bool userdefine = false; // found by the site search of an information source
  // bt when it is not the bare title.
  std::optional<std::string> bt;
};

// Appends the row as it is, its bt the bare title; no duplicate test and no
// transaction of its own.
void AppendItem(store::Database& db, const NewItem& item);

enum class StoreOutcome { Stored, Duplicate, NearDuplicate };

class RecentTitles;

// Tests and appends in one immediate transaction; `recent` is the pass's list
// of the newest comparable titles. Throws store::DatabaseError (nothing
// stored) when the engine fails.
StoreOutcome StoreIfNew(store::Database& db, const NewItem& item, const DuplicateRules& rules,
                        RecentTitles& recent);

} // namespace lanshan::collect
