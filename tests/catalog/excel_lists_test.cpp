/*
 * Tests exporting and importing the keyword, common-website and favourite lists as Excel files
 * through ExportList and ImportList. Each list is an ExcelList that supplies the rows to write and
 * a per-row importer. Most tests export from db_, import into target_, a second fresh database in
 * the same folder, and compare the two by reading rows back. Others build a workbook by hand with
 * WriteXlsx, libxlsxwriter or XlsBuilder to feed odd cells, headers and formats. Each call returns
 * an Outcome with ok, changed and the message the user sees.
 */
#include "core/catalog/excel_lists.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "core/catalog/categories.h"
#include "core/catalog/common_websites.h"
#include "core/catalog/keyword_manager.h"
#include "core/catalog/keywords.h"
#include "support/table_cases.h"
#include "xls_fixture.h"

#include <xlsxwriter.h>

#include <fstream>
#include <new>
#include <optional>
#include <tuple>

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

// A thousand-character string for long names and addresses.
const std::string kLong = test_support::Repeat("长", 1000);

class ExcelLists : public testing::CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    // The import target lives in the fixture folder, so the base TearDown removes its file.
    target_ = OpenFresh("target.mdb");
  }
  void TearDown() override {
    // target_ is closed before the base TearDown deletes the folder.
    target_.reset();
    CatalogFixture::TearDown();
  }
  void AddKeyword(const std::string& category, const std::string& text, bool enabled, const char* source) {
    // Reuses a category by name, creating it when FindCategoryId returns 0.
    std::int64_t clsid = FindCategoryId(*db_, category);
    if (clsid == 0) clsid = AddCategory(*db_, category).id;
    const auto added =
        catalog::AddKeyword(*db_, Keyword{0, clsid, text, source, enabled}, kEveryWebsiteScope);
    ASSERT_TRUE(added.ok) << added.message;
  }
  static auto KeywordsOf(store::Database& db) {
    std::vector<std::tuple<std::string, std::string, std::string, bool>> keywords;
    // Keywords as tuples of category, text, source and flag, so two databases compare with one ==.
    for (const auto& row : ListKeywords(db, "全部"))
      keywords.emplace_back(row.category, row.keyword, row.source, row.enabled);
    return keywords;
  }
  static auto CategoriesOf(store::Database& db) {
    std::vector<std::pair<std::string, std::int64_t>> categories;
    for (const auto& category : LoadCategories(db))
      categories.emplace_back(category.name, category.iord);
    return categories;
  }
  static auto FavouritesOf(store::Database& db) {
    std::vector<std::tuple<std::string, std::string, std::string>> favourites;
    // Reads the clsfavorpage rows in id order, each page with its folder name.
    auto query = db.Prepare("select clsname, pagetitle, pageurl from clsfavorpage order by id");
    while (query.Step())
      favourites.emplace_back(query.Text(0), query.Text(1), query.Text(2));
    return favourites;
  }
  static auto WebsitesOf(store::Database& db) {
    std::vector<std::pair<std::string, std::string>> websites;
    for (const auto& website : LoadCommonWebsites(db))
      websites.emplace_back(website.name, website.address);
    return websites;
  }
  void AddFavourite(const std::string& folder, const std::string& title, const std::string& url) {
    // A folder id of 0 means none exists yet, so the folder is inserted and its new id used.
    std::int64_t id = db_->QueryInt("select id from favorcls where clsname=?", folder);
    if (id == 0) {
      db_->Execute("insert into favorcls(clsname) values(?)", folder);
      id = db_->LastInsertId();
    }
    db_->Execute("insert into favorpage(clsid, pagetitle, pageurl) values(?, ?, ?)", id, title, url);
  }

  std::unique_ptr<store::Database> target_;
};

TEST_F(ExcelLists, KeywordsRoundTripIntoAFreshDatabase) {
  AddKeyword("个股", "贵州茅台", true, kSourceAll);
  // 宏观 经济 is cleaned to 宏观经济 when the category is added, which the target's categories repeat.
  AddKeyword("宏观 经济", "降准 CPI", false, kSourceWebsites);
  AddKeyword("个股", "100% _x\\y", true, kSourceWebsites);
  AddKeyword("<script>", "<script>alert(1)</script>", true, kSourceAll);
  AddKeyword("表情😀", kLong, false, kSourceAll);
  const std::string file = PathOf("keywords.xlsx");

  const Outcome exported = ExportList(*db_, KeywordExcelList(), file);
  ASSERT_TRUE(exported.ok) << exported.message;
  EXPECT_EQ(exported.message, "导出关键词完成，保存在文件:" + file);
  // The header row is fixed in this order.
  EXPECT_EQ(ReadWorkbook(file).front(), (SheetRow{"分类栏目", "关键词", "采集来源", "启用状态"}));

  const Outcome imported = ImportList(*target_, KeywordExcelList(), file);
  ASSERT_TRUE(imported.ok) << imported.message;
  EXPECT_EQ(imported.message, "导入关键词完成! ");
  // Every keyword, with its category, source and enabled flag, matches the source database.
  EXPECT_EQ(KeywordsOf(*target_), KeywordsOf(*db_));
  // Categories in first-seen order, positions counting on from 2.
  EXPECT_EQ(CategoriesOf(*target_), (std::vector<std::pair<std::string, std::int64_t>>{
                                        {"个股", 2}, {"宏观经济", 3}, {"<script>", 4}, {"表情😀", 5}}));
}

TEST_F(ExcelLists, ImportingTheSameKeywordsAgainListsThemAsSkipped) {
  AddKeyword("个股", "茅台", true, kSourceAll);
  AddKeyword("个股", "宁德", true, kSourceAll);
  const std::string file = PathOf("keywords.xlsx");
  ASSERT_TRUE(ExportList(*db_, KeywordExcelList(), file).ok);
  ASSERT_TRUE(ImportList(*target_, KeywordExcelList(), file).ok);
  // A second import of the same file is ok but changes nothing, and it lists the skipped keywords
  // in file order, comma-separated.
  const Outcome again = ImportList(*target_, KeywordExcelList(), file);
  EXPECT_TRUE(again.ok);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.message, "导入关键词完成，以下关键词因为已经存在而放弃导入:茅台,宁德");
  EXPECT_EQ(KeywordsOf(*target_).size(), 2u);
}

TEST_F(ExcelLists, KeywordRowsAreTakenAsTheyStand) {
  const std::string file = PathOf("typed.xlsx");
  // Columns are found by their title, not their place. 未启用 disables, while an empty or unknown
  // status enables. The empty row and rows with no category or no keyword are dropped without
  // mention. cpi is skipped as a duplicate of CPI even though it is in another category.
  WriteXlsx(file, {{"启用状态", "关键词", "分类栏目", "采集来源"},
                   {"未启用", "停用词", "宏观", "全部"},
                   {"", "空状态", "宏观", "全部"},
                   {"随便", "other", "宏观", "自定义信息源网站"},
                   {"未启用", "无分类", "", "全部"},
                   {},
                   {"启用", "", "宏观", "全部"},
                   {"启用", "CPI", "个股", "全部"},
                   {"启用", "cpi", "宏观", "全部"}});
  const Outcome imported = ImportList(*target_, KeywordExcelList(), file);
  EXPECT_EQ(imported.message, "导入关键词完成，以下关键词因为已经存在而放弃导入:cpi");
  EXPECT_EQ(KeywordsOf(*target_), (std::vector<std::tuple<std::string, std::string, std::string, bool>>{
                                      {"宏观", "停用词", "全部", false},
                                      {"宏观", "空状态", "全部", true},
                                      {"宏观", "other", "自定义信息源网站", true},
                                      {"个股", "CPI", "全部", true}}));
}

TEST_F(ExcelLists, AFailureDuringTheWalkKeepsTheRowsStoredBeforeIt) {
  // A trigger refuses the row 坏, so the import fails part way.
  target_->ExecuteScript("CREATE TRIGGER refuse BEFORE INSERT ON keystrings WHEN new.keyword='坏' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;");
  const std::string file = PathOf("walk.xlsx");
  WriteXlsx(file, {{"分类栏目", "关键词", "采集来源", "启用状态"},
                   {"宏观", "好", "全部", "启用"},
                   {"宏观", "坏", "全部", "启用"},
                   {"宏观", "后", "全部", "启用"}});
  const Outcome outcome = ImportList(*target_, KeywordExcelList(), file);
  // The import stops at the failing row with ok false but changed true, and the message carries
  // the database's error text. 好 stays stored and 后 is not stored.
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(outcome.message, "导入关键词出错:refused by trigger");
  EXPECT_EQ(KeywordsOf(*target_), (std::vector<std::tuple<std::string, std::string, std::string, bool>>{
                                      {"宏观", "好", "全部", true}}));
}

TEST_F(ExcelLists, NumbersAndFormulaResultsImportAsText) {
  const std::string file = PathOf("numbers.xlsx");
  lxw_workbook* workbook = workbook_new(file.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
  const char* titles[] = {"分类栏目", "关键词", "采集来源", "启用状态"};
  for (lxw_col_t c = 0; c < 4; ++c)
    worksheet_write_string(sheet, 0, c, titles[c], nullptr);
  // Numeric cells import as text with no fractional part, and a formula cell imports as its cached
  // result.
  worksheet_write_number(sheet, 1, 0, 2026, nullptr);
  worksheet_write_number(sheet, 1, 1, 600519, nullptr);
  worksheet_write_string(sheet, 1, 2, "全部", nullptr);
  worksheet_write_string(sheet, 2, 0, "个股", nullptr);
  worksheet_write_formula_str(sheet, 2, 1, "=\"宁德\"&\"时代\"", nullptr, "宁德时代");
  worksheet_write_string(sheet, 2, 2, "全部", nullptr);
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  ASSERT_TRUE(ImportList(*target_, KeywordExcelList(), file).ok);
  // Neither row has a status cell, and both import as enabled.
  EXPECT_EQ(KeywordsOf(*target_), (std::vector<std::tuple<std::string, std::string, std::string, bool>>{
                                      {"2026", "600519", "全部", true}, {"个股", "宁德时代", "全部", true}}));
}

struct InvalidCase {
  const char* name;
  SheetRows rows; // empty: the file is not a workbook
  const char* message;
};

class InvalidKeywordFiles : public ExcelLists, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidKeywordFiles, AreRefusedWithTheReason) {
  const std::string file = PathOf("invalid.xlsx");
  // An empty rows list means the file is plain text under an .xlsx name.
  if (GetParam().rows.empty())
    std::ofstream(file) << "分类栏目,关键词\n";
  else
    WriteXlsx(file, GetParam().rows);
  const Outcome outcome = ImportList(*target_, KeywordExcelList(), file);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message,
            std::string("导入关键词出错，请确认是否有效的关键词Excel文件!") + GetParam().message);
  // A refused file stores no keyword.
  EXPECT_TRUE(KeywordsOf(*target_).empty());
}

// The message names the missing column; a website sheet has no 分类栏目.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidKeywordFiles,
    ::testing::Values(InvalidCase{"NotAWorkbook", {}, "文件不是Excel工作簿"},
                      InvalidCase{"ColumnMissing",
                                  {{"分类栏目", "关键词", "启用状态"}, {"a", "b", "启用"}},
                                  "找不到列:采集来源"},
                      InvalidCase{"WebsiteSheet", {{"网站名", "网址"}}, "找不到列:分类栏目"}),
    test_support::CaseName);

TEST_F(ExcelLists, AProtectedWorkbookIsNamedAfterTheListsPrefix) {
  const std::string file = PathOf("protected.xls");
  // The builder's last argument gives an older .xls workbook that the import reports with
  // kProtectedWorkbook.
  std::ofstream(file, std::ios::binary)
      << testing::XlsBuilder::Build("Sheet1", {{std::string("分类栏目")}, {std::string("个股")}}, true);
  EXPECT_EQ(ImportList(*target_, KeywordExcelList(), file).message,
            std::string("导入关键词出错，请确认是否有效的关键词Excel文件!") + kProtectedWorkbook);
}

// Running out of memory anywhere in an export or an import is the list's
// error, never the end of the program.
TEST_F(ExcelLists, RunningOutOfMemoryBecomesTheListsError) {
  ExcelList list = CommonWebsiteExcelList();
  // exportRows and startImport are the list's hooks, replaced here so each step throws bad_alloc.
  list.exportRows = [](store::Database&) -> SheetRows { throw std::bad_alloc(); };
  // The export message uses a full-width colon and the import message an ASCII one.
  EXPECT_EQ(ExportList(*db_, list, PathOf("oom.xlsx")).message, "导出常用网站出错：内存不足");

  WriteXlsx(PathOf("websites.xlsx"), {{"网站名", "网址"}, {"a", "http://a.com"}});
  list.startImport = [](store::Database&) -> RowImport {
    // Making the importer succeeds; only the call on a row throws.
    return [](const SheetRow&) -> std::optional<std::string> { throw std::bad_alloc(); };
  };
  const Outcome imported = ImportList(*target_, list, PathOf("websites.xlsx"));
  EXPECT_FALSE(imported.ok);
  EXPECT_EQ(imported.message, "导入常用网站出错:内存不足");
}

TEST_F(ExcelLists, LongSkippedNamesAreShortenedInTheCompletionText) {
  const std::string longName = test_support::Repeat("长", 5000);
  const std::string file = PathOf("websites.xlsx");
  WriteXlsx(file, {{"网站名", "网址"}, {longName, "http://a.com"}, {"短名", "http://b.com"}});
  ASSERT_EQ(ImportList(*target_, CommonWebsiteExcelList(), file).message, "导入常用网站完成! ");
  // The second import skips both rows because their addresses exist. Names in the text are cut to
  // 40 characters plus an ellipsis.
  EXPECT_EQ(ImportList(*target_, CommonWebsiteExcelList(), file).message,
            "导入常用网站完成，以下网站名它们的网址已存在，放弃导入:" + test_support::Repeat("长", 40) +
                "…,短名");
}

TEST(ExportFileNames, EndInXlsxBecauseThatIsWhatIsWritten) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/t/a.xlsx", "/t/a.xlsx"}, {"/t/a.XLSX", "/t/a.XLSX"}, {"/t/a.xls", "/t/a.xlsx"},
      {"/t/a.XLS", "/t/a.xlsx"},  {"/t/a", "/t/a.xlsx"},      {"/t/a.csv", "/t/a.csv.xlsx"}};
  // .xlsx in any case is kept. .xls in any case and a missing extension become .xlsx, and any
  // other extension has .xlsx appended.
  for (const auto& [typed, written] : cases)
    EXPECT_EQ(ExportFileName(typed), written) << typed;
}

TEST_F(ExcelLists, ExportIntoAMissingFolderReportsTheError) {
  // Writing into a folder that does not exist fails, and the message starts with the export error
  // prefix.
  const Outcome outcome = ExportList(*db_, CommonWebsiteExcelList(), PathOf("missing/websites.xlsx"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.message.starts_with("导出常用网站出错：")) << outcome.message;
}

TEST_F(ExcelLists, WebsitesRoundTripAndAreComparedByAddressOnly) {
  // Inserted with raw SQL, so the quote, markup, % and upper-case address go through no input
  // check.
  db_->Execute("insert into weblink(webname, website) values('新浪', 'http://sina.com'), "
               "('it''s <b>%</b>', 'http://x.com/?a=1&b=2'), ('表情😀', 'HTTP://Upper.COM')");
  const std::string file = PathOf("websites.xlsx");
  ASSERT_EQ(ExportList(*db_, CommonWebsiteExcelList(), file).message, "导出常用网站完成，保存在文件:" + file);
  const Outcome imported = ImportList(*target_, CommonWebsiteExcelList(), file);
  EXPECT_EQ(imported.message, "导入常用网站完成! ");
  EXPECT_EQ(WebsitesOf(*target_), WebsitesOf(*db_));

  // Only the address decides a duplicate, in any letter case: 新浪 with a new address is added,
  // while 新浪二 and 表情 are skipped. Rows with no name or no address are dropped without mention,
  // leaving 3 + 1 rows.
  WriteXlsx(file, {{"网站名", "网址"},
                   {"新浪", "http://other.com"},
                   {"新浪二", "http://SINA.com"},
                   {"", "http://noname.com"},
                   {"无地址", ""},
                   {"表情", "HTTP://Upper.COM"}});
  EXPECT_EQ(ImportList(*target_, CommonWebsiteExcelList(), file).message,
            "导入常用网站完成，以下网站名它们的网址已存在，放弃导入:新浪二,表情");
  EXPECT_EQ(WebsitesOf(*target_).back(), (std::pair<std::string, std::string>{"新浪", "http://other.com"}));
  EXPECT_EQ(WebsitesOf(*target_).size(), 4u);
}

TEST_F(ExcelLists, WebsitesImportFromAnOlderExcelFile) {
  const std::string file = PathOf("websites.xls");
  // An .xls file with the columns in reverse order and a numeric name; 2026.0 imports as 2026.
  std::ofstream(file, std::ios::binary)
      << testing::XlsBuilder::Build("Sheet1", {{std::string("网址"), std::string("网站名")},
                                               {std::string("http://sina.com"), std::string("新浪")},
                                               {std::string("http://10.0.0.1"), 2026.0}});
  EXPECT_EQ(ImportList(*target_, CommonWebsiteExcelList(), file).message, "导入常用网站完成! ");
  EXPECT_EQ(WebsitesOf(*target_), (std::vector<std::pair<std::string, std::string>>{
                                      {"新浪", "http://sina.com"}, {"2026", "http://10.0.0.1"}}));
}

TEST_F(ExcelLists, FavouritesRoundTripAndSkipStoredAddresses) {
  AddFavourite("财经", "新浪财经", "http://finance.sina.com.cn");
  AddFavourite("财经", "it's 100%", "http://x.com/?q='%'");
  // Quotes, % and a long address check that folder, title and URL come through unchanged.
  AddFavourite("<script>", "表情😀", "http://emoji.example.com/" + kLong);
  const std::string file = PathOf("favourites.xlsx");
  ASSERT_EQ(ExportList(*db_, FavouriteExcelList(), file).message, "导出收藏夹完成，保存在文件:" + file);
  EXPECT_EQ(ReadWorkbook(file).front(), (SheetRow{"收藏夹", "名称", "网址"}));
  EXPECT_EQ(ImportList(*target_, FavouriteExcelList(), file).message, "导入收藏夹完成! ");
  EXPECT_EQ(FavouritesOf(*target_), FavouritesOf(*db_));
  // The folder count is kept to show that the second import adds no folders.
  const auto folders = target_->QueryInt("select count(*) from favorcls");

  const Outcome again = ImportList(*target_, FavouriteExcelList(), file);
  // Pages whose address is already among the favourites are skipped and listed by title.
  EXPECT_EQ(again.message,
            "导入收藏夹完成，以下页面因为已经网址已存在于收藏夹中而放弃导入:新浪财经,it's 100%,表情😀");
  EXPECT_EQ(FavouritesOf(*target_).size(), 3u);
  EXPECT_EQ(target_->QueryInt("select count(*) from favorcls"), folders);
}

TEST_F(ExcelLists, AHundredThousandKeywordsImport) {
  SheetRows rows{{"分类栏目", "关键词", "采集来源", "启用状态"}};
  for (int i = 0; i < 100000; ++i)
    rows.push_back(
        {"分类" + std::to_string(i % 20), "关键词" + std::to_string(i), "全部", i % 3 ? "启用" : "未启用"});
  const std::string file = PathOf("big.xlsx");
  WriteXlsx(file, rows);
  const Outcome imported = ImportList(*target_, KeywordExcelList(), file);
  EXPECT_EQ(imported.message, "导入关键词完成! ");
  EXPECT_EQ(target_->QueryInt("select count(*) from keystrings"), 100000);
  // Rows with i % 3 == 0 are disabled: 0, 3, ..., 99999 gives 33334. i % 20 gives twenty
  // categories.
  EXPECT_EQ(target_->QueryInt("select count(*) from keystrings where isvalid=0"), 33334);
  EXPECT_EQ(target_->QueryInt("select count(*) from clstab"), 20);
}

} // namespace
} // namespace lanshan::catalog
