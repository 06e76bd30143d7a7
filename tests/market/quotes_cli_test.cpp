// Runs the real lanshan-cli binary, as users and scripts do.
#include "quote_fixture.h"
#include "support/cli_child.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lanshan::market {
namespace {

using ::lanshan::testing::ShellQuote;

// Run executes the command inside the fixture's app folder and returns its exit status, while
// CliOutput captures the output in out_ and err_.
class QuotesCliTest : public testing::QuoteFixture, protected ::lanshan::testing::CliOutput {
protected:
  int Run(const std::string& args) { return RunIn(AppDir(), args); }
};

TEST_F(QuotesCliTest, ListsTheSitesMarksTheChosenOneAndNamesThePageOpened) {
  // The "* " prefix marks the site whose name equals sysset.stockweb. The last line names the page
  // that is opened: the chosen http address, about:blank for the javascript: address, and a
  // default finance page when stockweb names no listed site.
  ReplaceSites({{"甲", "http://127.0.0.1:9/a"}, {"乙", "javascript:alert(1)"}});
  db_->Execute("update sysset set stockweb='甲'");
  ASSERT_EQ(Run("quotes " + ShellQuote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "* 甲\thttp://127.0.0.1:9/a\n"
                  "  乙\tjavascript:alert(1)\n"
                  "opens\thttp://127.0.0.1:9/a\n");

  db_->Execute("update sysset set stockweb='乙'");
  ASSERT_EQ(Run("quotes " + ShellQuote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "  甲\thttp://127.0.0.1:9/a\n"
                  "* 乙\tjavascript:alert(1)\n"
                  "opens\tabout:blank\n");

  db_->Execute("update sysset set stockweb='丙'");
  ASSERT_EQ(Run("quotes " + ShellQuote(AppDir())), 0) << err_;
  EXPECT_NE(out_.find("opens\thttps://finance.sina.com.cn/stock/\n"), std::string::npos) << out_;
}

// A wrong argument count exits with 2 and prints the usage. A folder with no database exits with
// 1, and the failed run must not create news.mdb there.
TEST_F(QuotesCliTest, WrongArgumentsAndAFolderWithoutDatabase) {
  EXPECT_EQ(Run("quotes"), 2);
  EXPECT_NE(err_.find("usage: lanshan-cli quotes DIR"), std::string::npos) << err_;
  EXPECT_EQ(Run("quotes " + ShellQuote(AppDir()) + " extra"), 2);
  const std::string empty = AppDir() + "empty";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(Run("quotes " + ShellQuote(empty)), 1);
  EXPECT_FALSE(std::filesystem::exists(empty + "/news.mdb"));
}

} // namespace
} // namespace lanshan::market
