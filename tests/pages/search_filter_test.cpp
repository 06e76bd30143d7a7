/*
 * Tests how a search request becomes a database filter. SplitSearchWords breaks the title box into
 * words, ScopeForTreeTab maps the tree's tab to a scope, and PlanSearch turns a request into a
 * SearchFilter plus the trimmed box texts. Matching appends FilterSql's text to a select over a
 * fixture table and returns titles in insertion order. The tests check that quotes, percent signs,
 * underscores and backslashes match only themselves. They also check case-insensitive matching,
 * inclusive day bounds, and the item and origin choices.
 */
#include "core/pages/search_filter.h"

#include "page_fixture.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::pages {
namespace {

using test_support::CaseName;
using testing::NewItem;
using Titles = std::vector<std::string>;

// ---- Words of the title box ----

struct WordsCase {
  const char* name;
  std::string text;
  std::vector<std::string> words;
};

class SplitSearchWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitSearchWordsTest, Splits) {
  EXPECT_EQ(SplitSearchWords(GetParam().text), GetParam().words);
}

// Full-width spaces separate words like ASCII ones. A quote opens a phrase only at the start of a
// word, a doubled quote inside a phrase is one quote, an unclosed phrase runs to the end, and
// empty quotes give no word.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSearchWordsTest,
    ::testing::Values(WordsCase{"OneWord", "茅台", {"茅台"}},
                      WordsCase{"Space", "茅台 涨停", {"茅台", "涨停"}},
                      WordsCase{"FullWidthSpace", "茅台　涨停", {"茅台", "涨停"}},
                      WordsCase{"RunsOfSpaces", "a   　　b ", {"a", "b"}},
                      WordsCase{"QuotedPhrase", "\"贵州 茅台\" 涨停", {"贵州 茅台", "涨停"}},
                      WordsCase{"QuoteInsideAWord", "O\"Neil x", {"O\"Neil", "x"}},
                      WordsCase{"DoubledQuoteInPhrase", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
                      WordsCase{"UnclosedQuote", "\"a b", {"a b"}}, WordsCase{"EmptyQuotes", "\"\" a", {"a"}},
                      WordsCase{"Blank", "  ", {}}),
    CaseName);

// Tab 0 is news or microblogs depending on the flag, tab 1 is subscriptions, and an unknown tab
// gives -1.
TEST(SearchScope, FollowsTheTreeTab) {
  EXPECT_EQ(ScopeForTreeTab(0, false), ScopeNews);
  EXPECT_EQ(ScopeForTreeTab(0, true), ScopeWeibo);
  EXPECT_EQ(ScopeForTreeTab(1, true), ScopeSubscriptions);
  EXPECT_EQ(ScopeForTreeTab(2, false), -1);
}

// ---- The filter run by the database ----

class SearchFilterTest : public testing::PageFixture {
protected:
  // June 1 to 15 holds the default item time of June 10, so day bounds filter nothing unless a
  // test moves them.
  static SearchRequest Request() {
    SearchRequest request;
    request.firstDay = {2024, 6, 1};
    request.lastDay = {2024, 6, 15};
    return request;
  }

  void Add(const std::string& title, const std::string& source = "新浪财经",
           const std::string& dtime = "2024-06-10 08:00:00") {
    AddItem({.keyword = "k", .title = title, .dtime = dtime, .source = source});
  }

  // Titles of the items the filter lets through, as a page builder appends it.
  Titles Matching(const SearchFilter& filter, const std::string& table = "newstab") {
    // The "1=1" lets the filter's text be appended unchanged, and ordering by id keeps titles in
    // the order they were added.
    auto query = store::SqlText("select title from " + table + " where 1=1")
                     .Add(FilterSql(filter))
                     .Add(" order by id")
                     .Prepare(*db_);
    Titles titles;
    while (query.Step())
      titles.push_back(query.Text(0));
    return titles;
  }

  Titles MatchingWords(const std::string& words) {
    SearchRequest request = Request();
    request.titleWords = words;
    return Matching(PlanSearch(request).filter);
  }
};

TEST_F(SearchFilterTest, WordsMatchLiterally) {
  const Titles titles = {"O'Brien's pick",
                         "OBrien",
                         "涨幅10%",
                         "涨幅100",
                         "a_b",
                         "axb",
                         "c:\\temp\\x",
                         "say \"hi\"",
                         "x' or '1'='1",
                         "-- comment",
                         "drop table newstab",
                         "abc%"};
  for (const std::string& title : titles)
    Add(title);

  struct Case {
    std::string words;
    Titles expected;
  };
  // If % or _ acted as LIKE wildcards, "10%" would also match "涨幅100" and "_" would match "axb".
  // Each case expects only the literal hit, and the injection-shaped text matches nothing.
  for (const Case& c :
       {Case{"O'Brien", {"O'Brien's pick"}}, Case{"10%", {"涨幅10%"}}, Case{"%", {"涨幅10%", "abc%"}},
        Case{"a_b", {"a_b"}}, Case{"_", {"a_b"}}, Case{"c:\\temp", {"c:\\temp\\x"}},
        Case{"\"say \"\"hi\"\"\"", {"say \"hi\""}}, Case{"' or '1'='1", {"x' or '1'='1"}},
        Case{"--", {"-- comment"}}, Case{"\"drop table\"", {"drop table newstab"}},
        Case{"'); drop table newstab; --", {}}}) {
    EXPECT_EQ(MatchingWords(c.words), c.expected) << c.words;
  }
  // The row count is unchanged, so no search text ran as a statement against the table.
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab"), static_cast<std::int64_t>(titles.size()));
}

TEST_F(SearchFilterTest, AllWordsMatchWithoutCaseInHeadlineOrTitle) {
  Add("贵州茅台 ABC 涨停");
  Add("贵州茅台 跌停");
  Add("abc 涨停");
  // The full-width space splits the text into two words, and a row must contain both. "abc" then
  // finds "ABC" too.
  EXPECT_EQ(MatchingWords("茅台　涨停"), Titles{"贵州茅台 ABC 涨停"});
  EXPECT_EQ(MatchingWords("abc"), (Titles{"贵州茅台 ABC 涨停", "abc 涨停"}));
  // Once the bt column differs from title, a word found only in bt still matches.
  db_->Execute("update newstab set bt='另一个标题' where title='贵州茅台 跌停'");
  EXPECT_EQ(MatchingWords("另一个"), Titles{"贵州茅台 跌停"});
}

TEST_F(SearchFilterTest, MicroblogWordsMatchHeadlineOrSummary) {
  Add("微博一");
  Add("微博二");
  // In microblog mode the nrzy text is searched, so only 微博二 matches 茅台.
  db_->Execute("update newstab set nrzy='正文提到茅台' where title='微博二'");
  SearchRequest request = Request();
  request.titleWords = "茅台";
  request.weiboMode = true;
  EXPECT_EQ(Matching(PlanSearch(request).filter), Titles{"微博二"});
}

TEST_F(SearchFilterTest, SourceMatchesLiterallyWithoutCase) {
  Add("a", "O'Reilly %_ Media");
  Add("b", "OReilly Media");
  Add("c", "reuters");
  struct Case {
    std::string source;
    Titles expected;
  };
  // The source is trimmed, then matched case-insensitively and literally. An empty source adds no
  // condition, so all three rows pass.
  for (const Case& c : {Case{"  o'reilly  ", {"a"}}, Case{"%_", {"a"}}, Case{"REUTERS", {"c"}},
                        Case{"' or 1=1 --", {}}, Case{"", {"a", "b", "c"}}}) {
    SearchRequest request = Request();
    request.source = c.source;
    EXPECT_EQ(Matching(PlanSearch(request).filter), c.expected) << c.source;
  }
}

TEST_F(SearchFilterTest, DaysAreInclusive) {
  Add("before", "s", "2024-06-14 23:59:59");
  Add("start", "s", "2024-06-15 00:00:00");
  Add("end", "s", "2024-06-15 23:59:59");
  Add("after", "s", "2024-06-16 00:00:00");
  SearchRequest request = Request();
  request.firstDay = request.lastDay = {2024, 6, 15};
  // With both days set to June 15, the range runs from 00:00:00 to 23:59:59 of that day. The 14th
  // and the 16th are outside it.
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"start", "end"}));

  request.firstDay = {2024, 6, 14};
  request.lastDay = {2024, 6, 15};
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"before", "start", "end"}));
}

TEST_F(SearchFilterTest, HighlightedUnreadAndOrigin) {
  AddItem({.keyword = "k", .title = "<em>茅台</em>涨", .dtime = "2024-06-10 08:00:00", .zt = 1});
  AddItem({.keyword = "k",
           .title = "<EM>茅台</EM>跌",
           .dtime = "2024-06-10 08:00:00",
           .zt = 0,
           .userdefine = true});
  AddItem({.keyword = "k", .title = "plain", .dtime = "2024-06-10 08:00:00", .zt = 0});

  SearchRequest request = Request();
  // The em tag is matched in any case. zt 1 marks an item read, so the unread choice keeps the two
  // rows with zt 0.
  request.items = HighlightedTitles;
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"<em>茅台</em>涨", "<EM>茅台</EM>跌"}));

  request.items = UnreadItems;
  const SearchFilter unread = PlanSearch(request).filter;
  EXPECT_TRUE(unread.unreadOnly);
  EXPECT_EQ(Matching(unread), (Titles{"<EM>茅台</EM>跌", "plain"}));

  request.items = AllItems;
  request.origin = UserWebsites;
  EXPECT_EQ(Matching(PlanSearch(request).filter), Titles{"<EM>茅台</EM>跌"});
  request.origin = OtherWebsites;
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"<em>茅台</em>涨", "plain"}));
}

TEST_F(SearchFilterTest, OriginTakesAnyNonZeroFlagAsSet) {
  struct Case {
    const char* title;
    const char* flag; // stored as written, as other programs may have left it
  };
  for (const Case& c : {Case{"minus_one", "-1"}, Case{"one", "1"}, Case{"two", "2"}, Case{"zero", "0"},
                        Case{"unset", "null"}}) {
    // The flag is spliced in as SQL text, so -1, 2 and null are stored as written rather than
    // bound.
    db_->Execute(std::string("insert into newstab(keyword, title, dtime, source, zt, newstype, userdefine) "
                             "values('k', ?, '2024-06-10 08:00:00', 's', 0, '新闻', ") +
                     c.flag + ")",
                 c.title);
  }
  SearchRequest request = Request();
  request.origin = UserWebsites;
  // Any non-zero flag counts as a user website. Both 0 and null count as other websites.
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"minus_one", "one", "two"}));
  request.origin = OtherWebsites;
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"zero", "unset"}));
}

TEST_F(SearchFilterTest, SubscriptionsMatchTitlesAndHaveNoOrigin) {
  db_->Execute("insert into blogstab(title, dtime, source, zt) values(?, ?, ?, 0)", "订阅 O'Neil 茅台",
               "2024-06-10 08:00:00", "博客");
  db_->Execute("insert into blogstab(title, dtime, source, zt) values(?, ?, ?, 0)", "订阅 其他",
               "2024-06-10 08:00:00", "博客");
  SearchRequest request = Request();
  request.scope = ScopeSubscriptions;
  request.origin = UserWebsites;
  request.titleWords = "o'neil　茅台";
  const SearchFilter filter = PlanSearch(request).filter;
  // For subscriptions the origin choice adds no userdefine condition, while the words still match
  // case-insensitively in blogstab titles.
  EXPECT_EQ(filter.conditions.find("userdefine"), std::string::npos);
  EXPECT_EQ(Matching(filter, "blogstab"), Titles{"订阅 O'Neil 茅台"});
}

TEST_F(SearchFilterTest, TrimmedTextsGoBackToTheBoxes) {
  SearchRequest request = Request();
  request.titleWords = " \t茅台  涨停 ";
  request.source = "  新浪 ";
  const SearchPlan plan = PlanSearch(request);
  // Only the ends are trimmed, including the tab. The double space between words stays.
  EXPECT_EQ(plan.titleWordsText, "茅台  涨停");
  EXPECT_EQ(plan.sourceText, "新浪");
}

TEST_F(SearchFilterTest, DefaultChoicesKeepEverythingUpToToday) {
  Add("old", "s", "2024-05-01 00:00:00");
  Add("today", "s", "2024-06-15 12:00:00");
  Add("tomorrow", "s", "2024-06-16 00:00:01");
  SearchRequest request = Request();
  request.firstDay = {2024, 4, 1};
  // April 1 admits the May item and June 15 ends at midnight, so the item one second into June 16
  // is dropped.
  EXPECT_EQ(Matching(PlanSearch(request).filter), (Titles{"old", "today"}));
}

} // namespace
} // namespace lanshan::pages
