#include "core/pages/search_filter.h"

#include "core/store/text_index.h"
#include "core/text/text_search.h"

namespace lanshan::pages {

namespace {

// A case-blind literal containment; instr() takes the word as it is, with no
// wildcard or escape characters.
std::string Contains(std::string_view column) {
  return "instr(lower(" + std::string(column) + "),lower(?))>0";
}

constexpr std::string_view kDateRange = " and dtime>=? and dtime<?";
constexpr std::string_view kDateRangeUnindexed = " and +dtime>=? and +dtime<?";

// The index's query for the words it can find, all of them required. It also
// folds non-ASCII case, which lower() does not: the literal conditions decide.
class IndexQuery {
public:
  void Add(std::string_view word) {
    const std::string_view term = store::TextIndexTerm(word);
    if (term.empty()) return;
    if (!query_.empty()) query_ += " AND ";
    query_ += store::TextIndexQuery(term);
  }

  // The index holds the summaries of microblogs only, so a word that may
  // match any row's summary cannot be looked up there.
  void MatchesSummaries() { usable_ = false; }

  // The query, or "" when the index cannot name every candidate.
  std::string text() const { return usable_ ? query_ : std::string(); }

private:
  std::string query_;
  bool usable_ = true;
};

bool IsSeparator(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::vector<std::string> SplitSearchWords(std::string_view text) {
  std::string spaced = text::ReplaceAll(text, "　", " ");
  spaced = text::ReplaceAll(spaced, "  ", " ");

  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < spaced.size()) {
    if (IsSeparator(spaced[at])) {
      ++at;
      continue;
    }
    std::string word;
    if (spaced[at] == '"') {
      // A quoted phrase runs to the closing quote (or the end); a doubled
      // quote inside stands for one quote.
      ++at;
      while (at < spaced.size()) {
        if (spaced[at] == '"') {
          if (at + 1 < spaced.size() && spaced[at + 1] == '"') {
            word += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        word += spaced[at++];
      }
    } else {
      while (at < spaced.size() && !IsSeparator(spaced[at]))
        word += spaced[at++];
    }
    // "" names no word and would match every title.
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

SearchPlan PlanSearch(const SearchRequest& request) {
  SearchPlan plan;
  SearchFilter& filter = plan.filter;

  filter.conditions = kDateRange;
  filter.parameters.push_back(text::FormatDate(request.firstDay));
  filter.parameters.push_back(text::FormatDate(text::AddDays(request.lastDay, 1)));

  if (request.items == HighlightedTitles) filter.conditions += " and instr(lower(title),'<em>')>0";
  filter.unreadOnly = request.items == UnreadItems;

  const bool subscriptions = request.scope == ScopeSubscriptions;
  IndexQuery indexQuery;
  // Subscription items have no origin. Any non-zero flag counts as set (older
  // databases store true as -1), and an unset one as not set.
  if (!subscriptions && request.origin == UserWebsites) filter.conditions += " and userdefine<>0";
  if (!subscriptions && request.origin == OtherWebsites) filter.conditions += " and coalesce(userdefine,0)=0";

  plan.sourceText = std::string(text::TrimBlanks(request.source));
  if (!plan.sourceText.empty()) {
    filter.conditions += " and " + Contains("source");
    filter.parameters.push_back(plan.sourceText);
    indexQuery.Add(plan.sourceText);
  }

  plan.titleWordsText = std::string(text::TrimBlanks(request.titleWords));
  for (const std::string& word : SplitSearchWords(plan.titleWordsText)) {
    if (subscriptions) {
      filter.conditions += " and " + Contains("title");
      filter.parameters.push_back(word);
      indexQuery.Add(word);
      continue;
    }
    // Microblogs keep their text in the summary; news match headline or title.
    const std::string_view second = request.weiboMode ? "nrzy" : "title";
    filter.conditions += " and (" + Contains("bt") + " or " + Contains(second) + ")";
    filter.parameters.push_back(word);
    filter.parameters.push_back(word);
    indexQuery.Add(word);
    if (request.weiboMode) indexQuery.MatchesSummaries();
  }
  if (request.useTextIndex && !indexQuery.text().empty()) {
    plan.textIndex = TextIndexLookup{
        .table = subscriptions ? "blogstab" : "newstab",
        .index = subscriptions ? store::kSubscriptionTextIndex : store::kNewsTextIndex,
        .pending = subscriptions ? store::kSubscriptionTextIndexPending : store::kNewsTextIndexPending,
        .query = indexQuery.text(),
        .from = filter.parameters[0],
        .until = filter.parameters[1]};
  }
  return plan;
}

SearchFilter IndexLedFilter(const SearchPlan& plan) {
  SearchFilter filter = plan.filter;
  if (!plan.textIndex) return filter;
  const TextIndexLookup& lookup = *plan.textIndex;
  // With the date range usable the planner may walk the whole range rather
  // than the candidates. The unary plus keeps the column's collation.
  filter.conditions.replace(0, kDateRange.size(), kDateRangeUnindexed);
  filter.conditions += " and id in (select rowid from " + lookup.index + " where " + lookup.index +
                       " match ? union all select id from " + lookup.pending + ")";
  filter.parameters.push_back(lookup.query);
  return filter;
}

store::SqlText FilterSql(const SearchFilter& filter) {
  store::SqlText sql;
  sql.AddWithValues(filter.conditions, filter.parameters);
  if (filter.unreadOnly) sql.Add(" and zt=0");
  return sql;
}

int ScopeForTreeTab(int tab, bool weiboMode) {
  if (tab == 0) return weiboMode ? ScopeWeibo : ScopeNews;
  if (tab == 1) return ScopeSubscriptions;
  return -1;
}

} // namespace lanshan::pages
