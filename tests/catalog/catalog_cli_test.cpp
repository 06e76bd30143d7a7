// Runs the real lanshan-cli binary for the list export and import commands.
#include "core/catalog/categories.h"
#include "core/catalog/info_sources.h"
#include "core/catalog/keyword_manager.h"
#include "core/catalog/keywords.h"
#include "core/store/startup_database.h"
#include "support/cli_child.h"

#include "catalog_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lanshan::catalog {
namespace {

using ::lanshan::testing::ShellQuote;

// Runs lanshan-cli from the fixture folder, which holds two program folders, from and to, each
// with a fresh delivered news.mdb. The fixture's own db_ is a separate file from both.
class CatalogCli : public testing::CatalogFixture, protected ::lanshan::testing::CliOutput {
protected:
  void SetUp() override {
    // The base SetUp must run first because it creates dir_.
    CatalogFixture::SetUp();
    for (const char* folder : {"from", "to"}) {
      std::filesystem::create_directories(dir_ / folder);
      // Each folder gets its own database, so an export from one and an import into the other go
      // between two program folders.
      store::CreateDeliveredDatabase(PathOf(std::string(folder) + "/news.mdb"));
    }
  }
  // Exit status of `lanshan-cli args...`; its output lands in out_ and err_.
  int Run(const std::string& args) { return RunIn(PathOf(""), args); }
};

TEST_F(CatalogCli, KeywordsMoveBetweenProgramFolders) {
  {
    // The database is opened inside a block so it is released before the CLI child opens the same
    // folder.
    auto opened = store::OpenNewsDatabase(PathOf("from/"));
    ASSERT_EQ(opened.kind, store::OpenOutcome::Kind::Opened) << opened.error;
    const auto clsid = AddCategory(*opened.db, "个股").id;
    // The keyword is enabled, takes every source and sits in the new category 个股.
    AddKeyword(*opened.db, Keyword{0, clsid, "茅台", kSourceAll, true}, kEveryWebsiteScope);
  }
  // The apostrophe and space in the file name exercise the shell quoting of the path.
  const std::string file = PathOf("it's keywords.xlsx");
  ASSERT_EQ(Run("export keywords " + ShellQuote(PathOf("from")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导出关键词完成，保存在文件:" + file + "\n");
  // A second export onto the existing file fails with status 1 unless --overwrite is given.
  EXPECT_EQ(Run("export keywords " + ShellQuote(PathOf("from")) + " " + ShellQuote(file)), 1);
  EXPECT_EQ(Run("export keywords " + ShellQuote(PathOf("from")) + " " + ShellQuote(file) + " --overwrite"), 0)
      << err_;

  ASSERT_EQ(Run("import keywords " + ShellQuote(PathOf("to")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导入关键词完成! \n");
  // Importing the same file again stores nothing new and names the skipped keyword.
  ASSERT_EQ(Run("import keywords " + ShellQuote(PathOf("to")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导入关键词完成，以下关键词因为已经存在而放弃导入:茅台\n");
  auto target = store::OpenNewsDatabase(PathOf("to/"));
  ASSERT_EQ(ListKeywords(*target.db, "全部").size(), 1u);
}

TEST_F(CatalogCli, InfoSourcesMoveBetweenProgramFolders) {
  {
    auto opened = store::OpenNewsDatabase(PathOf("from/"));
    ASSERT_EQ(opened.kind, store::OpenOutcome::Kind::Opened) << opened.error;
    // A forum source with depth 2 and a bare address, so kind, depth and address each go through
    // the round trip.
    AddInfoSource(*opened.db, CheckWebsiteInput("新浪", "sina.com"), kSourceKindForum, 2);
  }
  const std::string file = PathOf("sources.xlsx");
  ASSERT_EQ(Run("export sources " + ShellQuote(PathOf("from")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导出信息源网站完成，保存在文件:" + file + "\n");
  ASSERT_EQ(Run("import sources " + ShellQuote(PathOf("to")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导入信息源网站完成! \n");
  ASSERT_EQ(Run("import sources " + ShellQuote(PathOf("to")) + " " + ShellQuote(file)), 0) << err_;
  EXPECT_EQ(out_, "导入信息源网站完成，以下网站名它们的网址已存在，放弃导入:新浪\n");
  auto target = store::OpenNewsDatabase(PathOf("to/"));
  const auto sources = ListInfoSources(*target.db);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].address, "http://sina.com");
  EXPECT_EQ(sources[0].kind, "论坛");
  EXPECT_EQ(sources[0].depth, 2);

  // A plain text file is refused with status 1 and the reason on stderr.
  std::ofstream(PathOf("notes.txt")) << "plain text";
  EXPECT_EQ(Run("import sources " + ShellQuote(PathOf("to")) + " " + ShellQuote(PathOf("notes.txt"))), 1);
  EXPECT_EQ(err_, "导入信息源网站出错，请确认是否有效的信息源网站Excel文件!文件不是Excel工作簿\n");
}

TEST_F(CatalogCli, FailuresExitWithTheMessage) {
  const std::string file = PathOf("notes.txt");
  std::ofstream(file) << "plain text";
  // Status 1 marks a known command that ran and failed. Status 2 marks an unknown list name or a
  // missing argument.
  EXPECT_EQ(Run("import websites " + ShellQuote(PathOf("to")) + " " + ShellQuote(file)), 1);
  EXPECT_EQ(err_, "导入常用网址出错，请确认是否有效的常用网址Excel文件!文件不是Excel工作簿\n");
  // A program folder that does not exist is a failed run, status 1.
  EXPECT_EQ(Run("import favourites " + ShellQuote(PathOf("missing")) + " " + ShellQuote(file)), 1);
  EXPECT_EQ(Run("export bookmarks " + ShellQuote(PathOf("from")) + " " + ShellQuote(PathOf("x.xlsx"))), 2);
  EXPECT_EQ(Run("import keywords " + ShellQuote(PathOf("to"))), 2);
}

} // namespace
} // namespace lanshan::catalog
