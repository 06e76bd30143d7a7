// Runs the real lanshan-cli binary, as users and scripts do.
#include "quote_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lanshan::market {
namespace {

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class QuotesCliTest : public testing::QuoteFixture {
protected:
  int Run(const std::string& args) {
    const std::string out = AppDir() + "out.txt";
    const std::string err = AppDir() + "err.txt";
    const std::string command = Quote(LANSHAN_CLI_PATH) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
    const int status = std::system(command.c_str());
    out_ = ReadAll(out);
    err_ = ReadAll(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string out_;
  std::string err_;
};

TEST_F(QuotesCliTest, ListsTheSitesMarksTheChosenOneAndNamesThePageOpened) {
  ReplaceSites({{"甲", "http://127.0.0.1:9/a"}, {"乙", "javascript:alert(1)"}});
  db_->Execute("update sysset set stockweb='甲'");
  ASSERT_EQ(Run("quotes " + Quote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "* 甲\thttp://127.0.0.1:9/a\n"
                  "  乙\tjavascript:alert(1)\n"
                  "opens\thttp://127.0.0.1:9/a\n");

  db_->Execute("update sysset set stockweb='乙'");
  ASSERT_EQ(Run("quotes " + Quote(AppDir())), 0) << err_;
  EXPECT_EQ(out_, "  甲\thttp://127.0.0.1:9/a\n"
                  "* 乙\tjavascript:alert(1)\n"
                  "opens\tabout:blank\n");

  db_->Execute("update sysset set stockweb='丙'");
  ASSERT_EQ(Run("quotes " + Quote(AppDir())), 0) << err_;
  EXPECT_NE(out_.find("opens\thttps://finance.sina.com.cn/stock/\n"), std::string::npos) << out_;
}

TEST_F(QuotesCliTest, WrongArgumentsAndAFolderWithoutDatabase) {
  EXPECT_EQ(Run("quotes"), 2);
  EXPECT_NE(err_.find("usage: lanshan-cli quotes DIR"), std::string::npos) << err_;
  EXPECT_EQ(Run("quotes " + Quote(AppDir()) + " extra"), 2);
  const std::string empty = AppDir() + "empty";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(Run("quotes " + Quote(empty)), 1);
  EXPECT_FALSE(std::filesystem::exists(empty + "/news.mdb"));
}

} // namespace
} // namespace lanshan::market
