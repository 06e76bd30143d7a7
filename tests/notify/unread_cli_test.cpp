// Runs the real lanshan-cli binary, as users and scripts do.
#include "notify_fixture.h"
#include "support/cli_child.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace lanshan::notify {
namespace {

using ::lanshan::testing::ShellQuote;

class UnreadCliTest : public testing::NotifyFixture, protected ::lanshan::testing::CliOutput {
protected:
  int Run(const std::string& args) { return RunIn(AppDir(), args); }
  static std::string Now(int secondsAgo) {
    return text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::seconds(secondsAgo));
  }
};

TEST_F(UnreadCliTest, PrintsTheCountThenOneTabbedLinePerReminder) {
  db_->Execute("update sysset set days=15, bbs=0, tieba=0, weibo=0, blog=0");
  AddKeyword("茅台", AddCategory("宏观", 1));
  AddNews("茅台", "新闻", Now(60), 0);
  AddNews("茅台", "新闻", Now(120), 0);
  AddNews("茅台", "微博", Now(60), 0); // listed, not counted: microblogs are switched off
  AddNews("茅台", "论坛", Now(60), 1);
  AddSubscribed(AddPage("博客页", AddTop("财经")), Now(60), 0);

  ASSERT_EQ(Run("unread " + ShellQuote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "3\n"
                  "财经\t有1条订阅新闻您未阅读\n"
                  "茅台\t有2条新闻网页信息您未阅读\n"
                  "茅台\t有1条微博您未阅读\n");

  db_->Execute("update newstab set zt=1");
  db_->Execute("update blogstab set zt=1");
  ASSERT_EQ(Run("unread " + ShellQuote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "0\n");
}

TEST_F(UnreadCliTest, WrongArgumentsAndAFolderWithoutDatabase) {
  EXPECT_EQ(Run("unread"), 2);
  EXPECT_NE(err_.find("usage: lanshan-cli unread DIR"), std::string::npos) << err_;
  EXPECT_EQ(Run("unread " + ShellQuote(AppDir()) + " extra"), 2);
  const std::string empty = AppDir() + "empty";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(Run("unread " + ShellQuote(empty)), 1);
  EXPECT_NE(err_.find("news.mdb"), std::string::npos) << err_;
  EXPECT_FALSE(std::filesystem::exists(empty + "/news.mdb"));
}

} // namespace
} // namespace lanshan::notify
