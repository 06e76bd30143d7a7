// The text index only narrows a search: with it and without it the filter
// lets exactly the same rows through, and the cheaper side leads the reads.
#include "core/pages/environment_builders.h"
#include "core/pages/item_search.h"
#include "core/pages/search_filter.h"
#include "core/pages/search_lead.h"
#include "core/store/text_index.h"

#include "page_fixture.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lanshan::pages {
namespace {

using Ids = std::vector<std::int64_t>;
// The shortest range the index may lead, for fixtures of a few hundred rows.
constexpr std::int64_t kShortRangeOfFewRows = 64;

class SearchIndexTest : public testing::PageFixture {
protected:
  static SearchRequest Request() {
    SearchRequest request;
    request.firstDay = {2024, 1, 1};
    request.lastDay = {2024, 12, 31};
    return request;
  }

  Ids Matching(const SearchFilter& filter, int scope) {
    const bool subscriptions = scope == ScopeSubscriptions;
    auto query = store::SqlText(std::string("select id from ") + (subscriptions ? "blogstab" : "newstab") +
                                " where 1=1")
                     .Add(FilterSql(filter))
                     .Add(" order by id")
                     .Prepare(*db_);
    Ids ids;
    while (query.Step())
      ids.push_back(query.Int(0));
    return ids;
  }

  // The literal scan, the index-led filter and the one chosen, which must
  // agree; the rows found.
  Ids MatchingBothWays(SearchRequest request) {
    const SearchPlan plan = PlanSearch(request);
    const Ids literal = Matching(plan.filter, request.scope);
    const auto context = [&] {
      return "words: " + request.titleWords + " source: " + request.source +
             " scope: " + std::to_string(request.scope) + " weibo: " + std::to_string(request.weiboMode);
    };
    EXPECT_EQ(Matching(IndexLedFilter(plan), request.scope), literal) << context();
    // A few hundred rows: either side may lead only if short ranges are shorter.
    const SearchFilter chosen = ChooseSearchFilter(*db_, plan, kShortRangeOfFewRows);
    EXPECT_EQ(Matching(chosen, request.scope), literal) << context();
    ++(chosen.conditions == plan.filter.conditions ? rangeLed_ : indexLed_);
    return literal;
  }

  void AddNews(const std::string& title, const std::string& bt, const std::string& nrzy,
               const std::string& source, const std::string& dtime = "2024-06-10 08:00:00") {
    db_->Execute("insert into newstab(keyword, title, bt, nrzy, dtime, source, newstype) "
                 "values('k', ?, ?, ?, ?, ?, '新闻')",
                 title, bt, nrzy, dtime, source);
  }

  int rangeLed_ = 0;
  int indexLed_ = 0;
};

// Pieces of random text: Chinese, ASCII of both cases, letters whose case
// only the index folds, query-language and SQL characters, emoji, and bytes
// that are not UTF-8 (a stray continuation, one the index would fold, a lone
// lead byte, a byte never in UTF-8).
const std::vector<std::string> kPieces = {"茅", "台", "股", "涨",   "停",   "跌",   "市",  "a", "A",  "b",
                                          "B",  "c",  "C",  "x",    "É",    "é",    "Σ",   "σ", " ",  "\"",
                                          "*",  "^",  ":",  "(",    ")",    "'",    "%",   "_", "\\", "-",
                                          "😀",  "1",  "2",  "\x80", "\xB5", "\xE8", "\xFF"};

std::string RandomText(std::mt19937& random, int minimum, int maximum) {
  std::uniform_int_distribution<int> length(minimum, maximum);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (int i = length(random); i > 0; --i)
    text += kPieces[piece(random)];
  return text;
}

// Characters of a text, as separate strings (the pieces are whole characters).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0xC0 || lead > 0xF4 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A lone lead byte is a piece of its own.
    for (std::size_t i = 1; i < length; ++i)
      if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) length = i;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// A word of 1 to 5 characters: mostly cut from a stored text with letters
// flipped in case, so that searches find something; sometimes made up.
std::string RandomWord(std::mt19937& random, const std::vector<std::string>& texts) {
  std::uniform_int_distribution<int> length(1, 5);
  const int wanted = length(random);
  if (random() % 4 == 0) return RandomText(random, wanted, wanted);
  const auto characters = Characters(texts[random() % texts.size()]);
  if (characters.empty()) return "茅台股";
  const std::size_t start = random() % characters.size();
  std::string word;
  for (std::size_t i = start; i < characters.size() && i < start + static_cast<std::size_t>(wanted); ++i) {
    std::string c = characters[i];
    if (c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0])) && random() % 2 == 0)
      c[0] = static_cast<char>(c[0] ^ 0x20);
    if (c == "É" && random() % 2 == 0) c = "é";
    word += c;
  }
  return word;
}

// In the title box's own syntax: each word quoted, so spaces and quotes in it stay.
std::string BoxText(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += '"';
    for (const char c : word)
      text += c == '"' ? std::string("\"\"") : std::string(1, c);
    text += "\" ";
  }
  return text;
}

TEST_F(SearchIndexTest, IndexedAndLiteralSearchesFindTheSameRows) {
  std::mt19937 random(20240615);
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    const std::string title = RandomText(random, 4, 16);
    const std::string bt = random() % 3 == 0 ? RandomText(random, 4, 12) : title;
    const std::string nrzy = RandomText(random, 0, 20);
    const std::string source = RandomText(random, 2, 6);
    const std::string dtime = "2024-06-" + std::to_string(10 + random() % 20) + " 08:00:00";
    AddNews(title, bt, nrzy, source, dtime);
    db_->Execute("insert into blogstab(title, dtime, source) values(?, ?, ?)", title, dtime, source);
    texts.insert(texts.end(), {title, bt, nrzy, source});
    // Most rows in the index, the newest still waiting for it.
    if (i == 279) store::FlushTextIndexes(*db_);
  }

  int searches = 0;
  int found = 0;
  for (int i = 0; i < 400; ++i) {
    SearchRequest request = Request();
    // One day to the whole year: either side may lead.
    if (random() % 2 == 0)
      request.firstDay = request.lastDay = {2024, 6, 10 + static_cast<int>(random() % 20)};
    std::vector<std::string> words;
    for (int n = static_cast<int>(random() % 3) + (i % 5 == 0 ? 0 : 1); n > 0; --n)
      words.push_back(RandomWord(random, texts));
    request.titleWords = BoxText(words);
    if (random() % 3 == 0) request.source = RandomWord(random, texts);
    request.scope = static_cast<int>(random() % 3);
    request.weiboMode = random() % 2 == 0;
    const Ids ids = MatchingBothWays(request);
    ++searches;
    if (!ids.empty()) ++found;
  }
  // The cases must exercise both outcomes, and both sides leading.
  EXPECT_GT(found, searches / 5);
  EXPECT_LT(found, searches);
  EXPECT_GT(indexLed_, searches / 10);
  EXPECT_GT(rangeLed_, searches / 10);
}

TEST_F(SearchIndexTest, TextWithStrayBytesIsFoundBothWays) {
  // Stray bytes right after a word, inside it, before it; the word at the
  // start and at the end of the text.
  const std::vector<std::string> texts = {
      "前贵州茅\x80台后",      "贵州茅\xB5",  "\xE8贵州茅台", "贵州\xFF茅台",
      "x\xC3贵州茅台\x80\x80", "abc\x80\x80", "贵州茅台"};
  for (const std::string& text : texts) {
    AddNews(text, text, text, text);
    db_->Execute("insert into blogstab(title, dtime, source) values(?, '2024-06-10 08:00:00', ?)", text,
                 text);
  }
  store::FlushTextIndexes(*db_);
  for (const char* word : {"贵州茅", "贵州茅台", "州茅台", "ABC", "茅台后"}) {
    for (const int scope : {ScopeNews, ScopeWeibo, ScopeSubscriptions}) {
      SearchRequest request = Request();
      request.titleWords = word;
      request.scope = scope;
      request.weiboMode = scope == ScopeWeibo;
      MatchingBothWays(request);
      request.titleWords.clear();
      request.source = word;
      MatchingBothWays(request);
    }
  }
  SearchRequest request = Request();
  request.titleWords = "贵州茅";
  EXPECT_EQ(MatchingBothWays(request), (Ids{1, 2, 3, 5, 7}));
}

TEST_F(SearchIndexTest, ShortWordsAreLeftToTheLiteralScan) {
  struct Case {
    std::string words;
    bool indexed;
  };
  for (const Case& c : {Case{"茅台", false}, Case{"ab 茅", false}, Case{"贵州茅", false},
                        Case{"贵州茅台", true}, Case{"ab abc", true}, Case{"😀😀", false}}) {
    SearchRequest request = Request();
    request.titleWords = c.words;
    EXPECT_EQ(PlanSearch(request).textIndex.has_value(), c.indexed) << c.words;
  }
}

struct HostileCase {
  const char* name;
  std::string word;
};

class HostileWordTest : public SearchIndexTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileWordTest, IsFoundLiterallyInEveryScope) {
  const std::string& word = GetParam().word;
  AddNews("前" + word + "后", "前" + word + "后", "", "来源");
  AddNews("plain title", "plain title", "前" + word + "后", "来源" + word);
  AddNews("nothing here", "nothing here", "", "来源");
  store::FlushTextIndexes(*db_); // the news in the index, the subscription waiting
  db_->Execute("insert into blogstab(title, dtime, source) values(?, '2024-06-10 08:00:00', '来源')",
               "订阅" + word);

  SearchRequest request = Request();
  request.titleWords = BoxText({word});
  EXPECT_EQ(MatchingBothWays(request), Ids{1});
  request.weiboMode = true;
  EXPECT_EQ(MatchingBothWays(request), (Ids{1, 2}));
  request.scope = ScopeSubscriptions;
  EXPECT_EQ(MatchingBothWays(request), Ids{1});

  request = Request();
  request.source = word;
  EXPECT_EQ(MatchingBothWays(request), Ids{2});
}

INSTANTIATE_TEST_SUITE_P(
    Words, HostileWordTest,
    ::testing::Values(HostileCase{"Quote", "\""}, HostileCase{"QuotedWord", "a\"b\"c"},
                      HostileCase{"Star", "abc*"}, HostileCase{"Caret", "^abc"}, HostileCase{"Colon", "bt:x"},
                      HostileCase{"Column", "{bt title}:abc"}, HostileCase{"Paren", "(abc"},
                      HostileCase{"Near", "NEAR(a b)"}, HostileCase{"NearAlone", "NEAR"},
                      HostileCase{"And", "x AND y"}, HostileCase{"Or", "OR"}, HostileCase{"Not", "NOT x"},
                      HostileCase{"Minus", "-abc"}, HostileCase{"Plus", "a + b"},
                      HostileCase{"SingleQuote", "O'Neil"}, HostileCase{"Percent", "10%"},
                      HostileCase{"Underscore", "a_b"}, HostileCase{"Backslash", "c:\\temp\\"},
                      HostileCase{"Semicolon", "'); drop table newstab; --"},
                      HostileCase{"Long", test_support::Repeat("长", 1000)},
                      HostileCase{"LongAscii", test_support::Repeat("ab", 500)}, HostileCase{"Emoji", "😀📈🚀"},
                      HostileCase{"OneEmoji", "😀"}),
    test_support::CaseName);

// Statistics of a large table whose times are all distinct: the time index
// looks attractive for the date range and the order.
void FakeLargeTableStatistics(store::Database& db) {
  db.ExecuteScript(
      "analyze;"
      "delete from sqlite_stat1 where tbl in ('newstab', 'keystrings', 'clstab');"
      "insert into sqlite_stat1(tbl, idx, stat) values"
      "('newstab', 'newstabdtime', '10000 1'), ('newstab', 'newstabkeynewest', '10000 20 1 1'),"
      "('newstab', 'newstabkeyid', '10000 20 20 1'), ('newstab', 'newstabkeytype', '10000 20 20 1'),"
      "('keystrings', 'keystringsclsid', '500 10'), ('keystrings', 'keystringskeyword', '500 1'),"
      "('clstab', NULL, '50');"
      "analyze sqlite_schema;");
}

struct ListingPlan {
  std::string steps;    // every step, one a line
  std::string itemStep; // the step that reads newstab
};

// The plan of the search listing, with `tail` after its order.
ListingPlan PlanOfListing(store::Database& db, const SearchFilter& filter, const std::string& tail) {
  auto plan = store::SqlText("explain query plan select id from clsnewstab where 1=1")
                  .Add(FilterSql(filter))
                  .Add(" order by dtime desc,id desc" + tail)
                  .Prepare(db);
  ListingPlan found;
  while (plan.Step()) {
    const std::string step = plan.Text("detail");
    found.steps += step + "\n";
    if (step.find(" newstab ") != std::string::npos) found.itemStep = step;
  }
  return found;
}

TEST_F(SearchIndexTest, ItemListingUsesTheIndex) {
  AddCategory("财经", 1);
  AddKeyword("k", 1);
  AddNews("贵州茅台涨停", "贵州茅台涨停", "", "新浪");
  AddNews("五粮液", "五粮液", "", "新浪");
  SearchRequest request = Request();
  request.titleWords = "茅台涨停";
  request.source = "新浪";
  const SearchFilter filter = IndexLedFilter(PlanSearch(request));
  const auto items = FindItems(*db_, filter);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, "贵州茅台涨停");

  FakeLargeTableStatistics(*db_);
  for (const char* tail : {"", " limit 20"}) {
    const ListingPlan plan = PlanOfListing(*db_, filter, tail);
    // Items are read by the candidates' ids, never by walking a range.
    EXPECT_NE(plan.steps.find("SCAN " + std::string(store::kNewsTextIndex) + " VIRTUAL TABLE"),
              std::string::npos)
        << plan.steps;
    EXPECT_TRUE(plan.itemStep.starts_with("SEARCH newstab ") && plan.itemStep.ends_with("id=?)"))
        << plan.steps;
  }
}

// Thirty days of 150 items each, every title with a common word, one also
// with a rare word; `pending` more items on the first day wait for the index.
// One day is a range read directly, the thirty are not.
class SearchLeadTest : public SearchIndexTest {
protected:
  void AddItems(int pending) {
    AddCategory("财经", 1);
    AddKeyword("k", 1);
    store::Transaction items(*db_);
    for (int day = 1; day <= 30; ++day) {
      const std::string dtime =
          "2024-06-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 08:00:00";
      for (int i = 0; i < 150; ++i) {
        const std::string title =
            "常见词语" + std::string(day == 15 && i == 0 ? "稀有词语" : "") + std::to_string(i);
        AddNews(title, title, "", "来源", dtime);
      }
    }
    items.Commit();
    store::FlushTextIndexes(*db_);
    store::Transaction waiting(*db_);
    for (int i = 0; i < pending; ++i)
      AddNews("新到的" + std::to_string(i), "新到的", "", "来源", "2024-06-01 09:00:00");
    waiting.Commit();
  }

  static SearchRequest Over(const std::string& words, int firstDay, int lastDay) {
    SearchRequest request = Request();
    request.titleWords = words;
    request.firstDay = {2024, 6, firstDay};
    request.lastDay = {2024, 6, lastDay};
    return request;
  }
};

struct LeadCase {
  const char* name;
  std::string words;
  int firstDay;
  int lastDay;
  int pending;
  bool indexLeads;
};

class SearchLeadCaseTest : public SearchLeadTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(SearchLeadCaseTest, TheSmallerSideLeads) {
  const LeadCase& c = GetParam();
  AddItems(c.pending);
  const SearchPlan plan = PlanSearch(Over(c.words, c.firstDay, c.lastDay));
  const SearchFilter chosen = ChooseSearchFilter(*db_, plan);
  EXPECT_EQ(chosen.conditions, (c.indexLeads ? IndexLedFilter(plan) : plan.filter).conditions);
  EXPECT_EQ(Matching(chosen, ScopeNews), Matching(plan.filter, ScopeNews));

  // With the statistics of a large table the literal filter walks the date
  // index, never the text index.
  FakeLargeTableStatistics(*db_);
  const ListingPlan listing = PlanOfListing(*db_, chosen, " limit 20");
  EXPECT_EQ(listing.steps.find(store::kNewsTextIndex) != std::string::npos, c.indexLeads) << listing.steps;
  if (!c.indexLeads) {
    EXPECT_NE(listing.itemStep.find("USING INDEX newstabdtime"), std::string::npos) << listing.steps;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SearchLeadCaseTest,
    ::testing::Values(LeadCase{"CommonWordOneDay", "常见词语", 15, 15, 0, false},
                      LeadCase{"CommonWordWholeRange", "常见词语", 1, 30, 0, false},
                      // A range this short is read directly.
                      LeadCase{"RareWordOneDay", "稀有词语", 15, 15, 0, false},
                      LeadCase{"RareWordWholeRange", "稀有词语", 1, 30, 0, true},
                      LeadCase{"RareWordWholeRangeFewPending", "稀有词语", 1, 30, 40, true},
                      // Pending rows never stretch a short range into a long read.
                      LeadCase{"RareWordOneDayFewPending", "稀有词语", 15, 15, 40, false},
                      LeadCase{"RareWordWholeRangeManyPending", "稀有词语", 1, 30, 2000, false}),
    test_support::CaseName);

TEST_F(SearchLeadTest, TheNavigatorsPagesGetTheChosenFilter) {
  AddItems(0);
  EnvironmentBuilders builders(
      [this](const std::function<void(PageEnvironment&)>& build) {
        PageEnvironment env = Environment();
        build(env);
      },
      nullptr);
  for (const char* words : {"常见词语", "稀有词语"}) {
    const SearchPlan plan = PlanSearch(Over(words, 1, 30));
    EXPECT_EQ(builders.SearchFilterFor(plan).conditions, ChooseSearchFilter(*db_, plan).conditions) << words;
  }
}

} // namespace
} // namespace lanshan::pages
