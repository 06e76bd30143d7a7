// The text index only narrows a search: with it and without it the filter
// lets exactly the same rows through.
#include "core/pages/item_search.h"
#include "core/pages/search_filter.h"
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

class SearchIndexTest : public testing::PageFixture {
protected:
  static SearchRequest Request() {
    SearchRequest request;
    request.firstDay = {2024, 1, 1};
    request.lastDay = {2024, 12, 31};
    return request;
  }

  Ids Matching(const SearchRequest& request) {
    const bool subscriptions = request.scope == ScopeSubscriptions;
    auto query = store::SqlText(std::string("select id from ") + (subscriptions ? "blogstab" : "newstab") +
                                " where 1=1")
                     .Add(FilterSql(PlanSearch(request).filter))
                     .Add(" order by id")
                     .Prepare(*db_);
    Ids ids;
    while (query.Step())
      ids.push_back(query.Int(0));
    return ids;
  }

  // Both paths, which must agree; the rows found.
  Ids MatchingBothWays(SearchRequest request) {
    request.useTextIndex = true;
    const Ids indexed = Matching(request);
    request.useTextIndex = false;
    const Ids literal = Matching(request);
    EXPECT_EQ(indexed, literal) << "words: " << request.titleWords << " source: " << request.source
                                << " scope: " << request.scope << " weibo: " << request.weiboMode;
    return literal;
  }

  void AddNews(const std::string& title, const std::string& bt, const std::string& nrzy,
               const std::string& source) {
    db_->Execute("insert into newstab(keyword, title, bt, nrzy, dtime, source, newstype) "
                 "values('k', ?, ?, ?, '2024-06-10 08:00:00', ?, '新闻')",
                 title, bt, nrzy, source);
  }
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
    AddNews(title, bt, nrzy, source);
    db_->Execute("insert into blogstab(title, dtime, source) values(?, '2024-06-10 08:00:00', ?)", title,
                 source);
    texts.insert(texts.end(), {title, bt, nrzy, source});
    // Most rows in the index, the newest still waiting for it.
    if (i == 199) store::FlushTextIndexes(*db_);
  }

  int searches = 0;
  int found = 0;
  for (int i = 0; i < 400; ++i) {
    SearchRequest request = Request();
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
  // The cases must exercise both outcomes.
  EXPECT_GT(found, searches / 4);
  EXPECT_LT(found, searches);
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
    const SearchFilter filter = PlanSearch(request).filter;
    EXPECT_EQ(filter.conditions.find(" match ?") != std::string::npos, c.indexed) << c.words;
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

TEST_F(SearchIndexTest, ItemListingUsesTheIndex) {
  AddCategory("财经", 1);
  AddKeyword("k", 1);
  AddNews("贵州茅台涨停", "贵州茅台涨停", "", "新浪");
  AddNews("五粮液", "五粮液", "", "新浪");
  SearchRequest request = Request();
  request.titleWords = "茅台涨停";
  request.source = "新浪";
  const SearchFilter filter = PlanSearch(request).filter;
  const auto items = FindItems(*db_, filter);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, "贵州茅台涨停");

  // Statistics of a large table whose times are all distinct: the time
  // index looks attractive for the date range and the order.
  db_->ExecuteScript(
      "analyze;"
      "delete from sqlite_stat1 where tbl in ('newstab', 'keystrings', 'clstab');"
      "insert into sqlite_stat1(tbl, idx, stat) values"
      "('newstab', 'newstabdtime', '10000 1'), ('newstab', 'newstabkeynewest', '10000 20 1 1'),"
      "('newstab', 'newstabkeyid', '10000 20 20 1'), ('newstab', 'newstabkeytype', '10000 20 20 1'),"
      "('keystrings', 'keystringsclsid', '500 10'), ('keystrings', 'keystringskeyword', '500 1'),"
      "('clstab', NULL, '50');"
      "analyze sqlite_schema;");
  for (const char* tail : {"", " limit 20"}) {
    auto plan = store::SqlText("explain query plan select id from clsnewstab where 1=1")
                    .Add(FilterSql(filter))
                    .Add(std::string(" order by dtime desc,id desc") + tail)
                    .Prepare(*db_);
    std::string steps;
    std::string itemStep;
    while (plan.Step()) {
      const std::string step = plan.Text("detail");
      steps += step + "\n";
      if (step.find(" newstab ") != std::string::npos) itemStep = step;
    }
    // Items are read by the candidates' ids, never by walking a range.
    EXPECT_NE(steps.find("SCAN newstabfts VIRTUAL TABLE"), std::string::npos) << steps;
    EXPECT_TRUE(itemStep.starts_with("SEARCH newstab ") && itemStep.ends_with("id=?)")) << steps;
  }
}

} // namespace
} // namespace lanshan::pages
