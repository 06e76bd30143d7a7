// `lanshan-cli search`, run as users and scripts run it.
#include "core/store/upgrade.h"
#include "support/cli_child.h"

#include "store_test_support.h"
#include "support/table_cases.h"

#include <cstdlib>
#include <string>

namespace lanshan::store::testing {
namespace {

using ::lanshan::testing::ShellQuote;

class SearchCliTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_);
    CreateDeliveredDatabase(dir_ + "/news.mdb");
    Database db(dir_ + "/news.mdb");
    std::string error;
    ASSERT_TRUE(UpgradeDatabase(db, &error)) << error;
    db.Execute("INSERT INTO clstab(cls, iord) VALUES('财经', 1)");
    // The keyword is valid and belongs to the category inserted just above; items whose keyword is
    // not listed here are never shown.
    db.Execute("INSERT INTO keystrings(keyword, clsid, isvalid, source) VALUES('茅台', 1, 1, '全部')");
    // The title is written into both title and bt, so a search over bt finds the same words as the
    // titles show.
    const auto add = [&](const char* keyword, const char* title, const char* dtime, const char* source) {
      db.Execute(
          "INSERT INTO newstab(keyword, title, bt, dtime, source, newstype) VALUES(?, ?, ?, ?, ?, '新闻')",
          keyword, title, title, dtime, source);
    };
    add("茅台", "贵州<em>茅台</em>股价新高", "2024-06-10 08:00:00", "新浪");
    // The source contains a tab, which the output prints as a space so that each line keeps
    // exactly its tab-separated fields.
    add("茅台", "茅台股东大会 O'Neil", "2024-06-12 09:30:00", "第一\t财经");
    // Item 3's title lacks the search word, so only the source and date filters can find it.
    add("茅台", "五粮液", "2024-06-11 08:00:00", "新浪");
    add("已删除", "茅台股 已删除关键词的条目", "2024-06-13 08:00:00", "新浪"); // no page shows it
    add("茅台", "Moutai SHARES up", "2024-06-09 08:00:00", "Reuters");
    // A title that begins with an option name, for the end-of-options cases.
    add("茅台", "--source 开关说明", "2024-06-08 08:00:00", "Reuters");
  }

  // Exit status of `lanshan-cli search DIR args`; its output lands in out_ and err_.
  int Search(const std::string& args) {
    // The child runs in the temporary root, and DIR is quoted so spaces or quotes in the path stay
    // one argument.
    const ::lanshan::testing::CliResult result =
        ::lanshan::testing::RunCliCommand("search " + ShellQuote(dir_) + " " + args, work_.File(""));
    out_ = result.output;
    err_ = result.errors;
    return result.exitCode;
  }

  TempDir work_;
  std::string dir_ = work_.File("app");
  std::string out_;
  std::string err_;
};

TEST_F(SearchCliTest, PrintsTheItemsThePanelFindsNewestFirst) {
  ASSERT_EQ(Search("茅台"), 0) << err_;
  // Items 2 (June 12) and 1 (June 10) come newest first; item 3 lacks the word, item 4's keyword
  // is not listed, and items 5 and 6 have no matching title.
  EXPECT_EQ(out_, "2\t2024-06-12 09:30:00\t第一 财经\t茅台股东大会 O'Neil\n"
                  "1\t2024-06-10 08:00:00\t新浪\t贵州<em>茅台</em>股价新高\n");
  EXPECT_EQ(err_, "");
}

struct SearchCase {
  const char* name;
  std::string args;
  // The ids are space-terminated, so an empty string means no lines at all.
  std::string ids; // first field of each line
};

class SearchCliCaseTest : public SearchCliTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCliCaseTest, ListsTheMatchingIds) {
  ASSERT_EQ(Search(GetParam().args), 0) << err_;
  std::string ids;
  // Each output line ends with a newline, so the last find lands on the final character and at
  // becomes out_.size(), which ends the loop.
  for (std::size_t at = 0; at < out_.size(); at = out_.find('\n', at) + 1)
    ids += out_.substr(at, out_.find('\t', at) - at) + " ";
  EXPECT_EQ(ids, GetParam().ids) << out_;
}

// For example, Source yields "3 1" because item 3 (June 11) is newer than item 1, and To
// 2024-06-11 still includes item 1, so the end day is inclusive. Query-language syntax and SQL
// text are taken as plain words that match nothing, and after -- option names are searched as
// words.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchCliCaseTest,
    ::testing::Values(SearchCase{"IndexedWordWithoutCase", "'moutai shares'", "5 "},
                      SearchCase{"AllWordsMustMatch", "茅台 股东", "2 "},
                      SearchCase{"SpacedWordIsOneWord", "'SHARES up'", "5 "},
                      SearchCase{"WordsNotTogether", "'shares moutai'", ""},
                      SearchCase{"Source", "--source 新浪", "3 1 "},
                      SearchCase{"SourceAndWord", "茅台 --source 新浪", "1 "},
                      SearchCase{"From", "茅台 --from 2024-06-11", "2 "},
                      SearchCase{"To", "茅台 --to 2024-06-11", "1 "},
                      SearchCase{"OneDay", "--source 新浪 --from 2024-06-11 --to 2024-06-11", "3 "},
                      SearchCase{"QuoteInWord", "\"O'Neil\"", "2 "},
                      SearchCase{"QueryLanguage", "'\"NEAR(*' 'AND' '^:{bt}'", ""},
                      SearchCase{"SqlInWord", "\"'); drop table newstab; --\"", ""},
                      SearchCase{"WordsAfterTheOptionsEnd", "-- --source", "6 "},
                      SearchCase{"OptionBeforeTheEnd", "--from 2024-06-08 -- '--SOURCE 开关'", "6 "},
                      SearchCase{"OptionNamesAfterTheEndAreWords", "-- --source --to", ""}),
    test_support::CaseName);

struct BadCase {
  const char* name;
  std::string args;
};

class SearchCliBadArgumentsTest : public SearchCliTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SearchCliBadArgumentsTest, ShowTheUsage) {
  // DIR is unquoted and most cases give /tmp, which has no news.mdb; status 2 rather than 1 shows
  // the arguments are rejected before the folder is looked at.
  const ::lanshan::testing::CliResult result =
      ::lanshan::testing::RunCliCommand("search " + GetParam().args, work_.File(""));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.errors.find("usage: lanshan-cli search DIR WORDS"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchCliBadArgumentsTest,
                         ::testing::Values(BadCase{"Nothing", ""}, BadCase{"NoWords", "/tmp"},
                                           BadCase{"EmptyWord", "/tmp ''"},
                                           BadCase{"UnknownOption", "/tmp x --limit 3"},
                                           BadCase{"MissingValue", "/tmp x --source"},
                                           BadCase{"NotADay", "/tmp x --from 2024-6-1"},
                                           BadCase{"NoSuchDay", "/tmp x --to 2024-02-30"},
                                           BadCase{"DayWithTime", "/tmp x --from '2024-06-01 08:00:00'"},
                                           BadCase{"EmptySource", "/tmp --source ''"},
                                           BadCase{"BlankSource", "/tmp x --source '  '"},
                                           BadCase{"NothingAfterTheEnd", "/tmp --"},
                                           BadCase{"EmptyWordAfterTheEnd", "/tmp -- ''"}),
                         test_support::CaseName);

TEST_F(SearchCliTest, FolderWithoutDatabaseFails) {
  const std::string empty = work_.File("empty");
  std::filesystem::create_directories(empty);
  // With no news.mdb the search exits 1, and the message names the missing file.
  dir_ = empty;
  EXPECT_EQ(Search("茅台"), 1);
  EXPECT_NE(err_.find("news.mdb"), std::string::npos) << err_;
}

} // namespace
} // namespace lanshan::store::testing
