// The information-source list without windows: duplicate checks, single and
// batch changes, deletion and the workbook round trip.
#include "core/catalog/info_sources.h"

#include "catalog_fixture.h"
#include "core/catalog/excel_lists.h"

#include <tuple>

namespace lanshan::catalog {
namespace {

using SourceRow = std::tuple<std::string, std::string, std::string, std::int64_t>;

class InfoSources : public testing::CatalogFixture {
protected:
  // The input goes through CheckWebsiteInput first, so names and addresses are normalised as the
  // screen would do it. A failed check is only a non-fatal expectation failure, and the add still
  // runs.
  Outcome Add(const std::string& name, const std::string& address, const char* kind = kSourceKindNews,
              std::int64_t depth = 1) {
    const WebsiteInput input = CheckWebsiteInput(name, address);
    EXPECT_TRUE(input.ok) << input.message;
    return AddInfoSource(*db_, input, kind, depth);
  }
  // The check's result is handed over whether or not it passed, so EditInfoSource itself must
  // handle a failed check.
  Outcome Edit(std::int64_t id, const std::string& name, const std::string& address,
               const char* kind = kSourceKindNews, std::int64_t depth = 1) {
    return EditInfoSource(*db_, id, CheckWebsiteInput(name, address), kind, depth);
  }
  // Ordered by id, meaning insertion order, unlike ListInfoSources, which puts the newest first.
  // This lets two databases be compared row by row.
  static std::vector<SourceRow> RowsOf(store::Database& db) {
    std::vector<SourceRow> rows;
    auto query = db.Prepare("select webname, website, newstype, idepth from websource order by id");
    while (query.Step())
      rows.emplace_back(query.Text(0), query.Text(1), query.Text(2), query.Int(3));
    return rows;
  }
};

// ModeText maps 2, 1 and 0 to their own texts, and any other value, such as 3 or -1, gets the text
// for 0. ModeValue needs the exact text: empty, partial or space-led texts give 1.
TEST(InfoSourceModes, TextsAndValuesMapAsTheListsAndWorkbooksExpect) {
  const std::vector<std::pair<std::int64_t, const char*>> texts{
      {2, "深度采集"}, {1, "快速采集"}, {0, "极速采集"}, {3, "极速采集"}, {-1, "极速采集"}};
  for (const auto& [value, text] : texts)
    EXPECT_EQ(ModeText(value), text) << value;
  const std::vector<std::pair<const char*, std::int64_t>> values{
      {"极速采集", 0}, {"深度采集", 2}, {"快速采集", 1}, {"", 1}, {"深度", 1}, {" 极速采集", 1}};
  for (const auto& [text, value] : values)
    EXPECT_EQ(ModeValue(text), value) << text;
  // The lists' positions give back their own texts.
  for (const char* text : kModeTexts)
    EXPECT_EQ(ModeText(ModeValue(text)), text);
  // The preset list position holds the text whose value is 1.
  EXPECT_STREQ(kModeTexts[kPresetModePosition], "快速采集");
}

TEST_F(InfoSources, ANewSourceIsListedFirstWithoutACrawlTime) {
  ASSERT_TRUE(Add("新浪财经", "FINANCE.sina.com.cn", kSourceKindForum, 2).ok);
  // Only one row exists yet, so only the first source gets a crawl time.
  db_->Execute("update websource set cjdt='2026-01-01 00:00:00'");
  const Outcome added = Add("东方财富", "https://www.eastmoney.com");
  ASSERT_TRUE(added.changed);
  const auto sources = ListInfoSources(*db_);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].id, added.id);
  // An address that already has a scheme is kept as typed.
  EXPECT_EQ(sources[0].address, "https://www.eastmoney.com");
  // A source never crawled lists its time as an empty string.
  EXPECT_TRUE(sources[0].crawled.empty());
  EXPECT_EQ(sources[1].name, "新浪财经");
  EXPECT_EQ(sources[1].address, "http://finance.sina.com.cn");
  EXPECT_EQ(sources[1].kind, "论坛");
  EXPECT_EQ(sources[1].depth, 2);
  EXPECT_EQ(sources[1].crawled, "2026-01-01 00:00:00");
}

TEST_F(InfoSources, EveryChangeClearsTheCrawlStampSoTheSourceIsCrawledAtOnce) {
  const std::int64_t id = Add("新浪财经", "finance.sina.com.cn").id;
  // Stamps every row and returns true so that it can sit inside ASSERT_TRUE between the changes.
  const auto stamped = [&] {
    db_->Execute("UPDATE websource SET cjdt='2026-03-10 12:00:00'");
    return true;
  };
  // The fixture holds a single source, so one NULL stamp means the change cleared it.
  const auto unstamped = [&] {
    return db_->QueryInt("SELECT count(*) FROM websource WHERE cjdt IS NULL") == 1;
  };
  ASSERT_TRUE(stamped());
  ASSERT_TRUE(Edit(id, "新浪财经", "finance.sina.com.cn", kSourceKindNews, 2).ok);
  EXPECT_TRUE(unstamped());
  ASSERT_TRUE(stamped());
  SetInfoSourcesMode(*db_, {id}, 0);
  EXPECT_TRUE(unstamped());
  ASSERT_TRUE(stamped());
  SetInfoSourcesKind(*db_, {id}, kSourceKindForum);
  EXPECT_TRUE(unstamped());
}

TEST_F(InfoSources, NamesAndAddressesAreUniqueWhenAdding) {
  ASSERT_TRUE(Add("新浪", "sina.com").ok);
  const std::vector<std::tuple<std::string, std::string, std::string>> refused{
      {"新浪", "other.com", "网站:新浪 或网址:http://other.com已经存在,不能重复添加!"},
      {"Sina", "SINA.COM", "网站:Sina 或网址:http://sina.com已经存在,不能重复添加!"},
      {"it's", "http://sina.com", "网站:its 或网址:http://sina.com已经存在,不能重复添加!"},
  };
  for (const auto& [name, address, message] : refused) {
    const Outcome outcome = Add(name, address);
    EXPECT_FALSE(outcome.ok) << name;
    // A refused add reports no change, and the count below confirms that nothing was stored.
    EXPECT_FALSE(outcome.changed) << name;
    EXPECT_EQ(outcome.message, message);
  }
  EXPECT_EQ(ListInfoSources(*db_).size(), 1u);
}

TEST_F(InfoSources, EditingChecksEveryOtherRowAndStoresTheNormalisedAddress) {
  const std::int64_t sina = Add("新浪", "sina.com").id;
  Add("搜狐", "sohu.com");
  // Editing checks every other row. Another row's address refuses the edit, and so does another
  // row's name, and the message ends differently from the one for adding.
  EXPECT_EQ(Edit(sina, "新浪", "SOHU.com").message, "网站:新浪 或网址:http://sohu.com已经存在,不能重复!");
  EXPECT_EQ(Edit(sina, "搜狐", "sina.com").message, "网站:搜狐 或网址:http://sina.com已经存在,不能重复!");
  // The row's own name and address do not count as duplicates.
  EXPECT_TRUE(Edit(sina, "新浪", "sina.com").changed); // its own name and address
  ASSERT_TRUE(Edit(sina, "新浪财经", "Finance.SINA.com", kSourceKindForum, 0).changed);
  // The edited address is stored normalised and in lower case, together with the new kind and a
  // depth of 0.
  EXPECT_EQ(RowsOf(*db_).front(), (SourceRow{"新浪财经", "http://finance.sina.com", "论坛", 0}));
}

TEST_F(InfoSources, AFailedEditIsReportedWithItsPrefix) {
  const std::int64_t id = Add("新浪", "sina.com").id;
  // The trigger aborts any update, so the database error reaches the Outcome.
  db_->ExecuteScript("CREATE TRIGGER refuse BEFORE UPDATE ON websource "
                     "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;");
  const Outcome outcome = Edit(id, "新浪财经", "sina.com");
  EXPECT_FALSE(outcome.changed);
  // The message is a fixed prefix followed by the database's own error text.
  EXPECT_EQ(outcome.message, "修改自定义信息源网站出错:refused by trigger");
  EXPECT_EQ(std::get<0>(RowsOf(*db_).front()), "新浪");
}

TEST_F(InfoSources, DeletingKeepsTheCollectedItems) {
  const std::int64_t id = Add("新浪", "sina.com").id;
  // The collected item is tied to the source only by its name, and deleting the source leaves it
  // in place.
  db_->Execute("insert into newstab(title, url, source, userdefine, zt) values('t', 'http://sina.com/1', "
               "'新浪', 1, 0)");
  EXPECT_EQ(DeleteInfoSourceQuestion("新浪"), "您确定要删除网站：新浪吗?");
  ASSERT_TRUE(DeleteInfoSource(*db_, id).changed);
  EXPECT_TRUE(ListInfoSources(*db_).empty());
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where source='新浪'"), 1);
}

TEST_F(InfoSources, BatchChangesTouchOnlyTheTickedRows) {
  const std::int64_t a = Add("甲", "aa.com").id;
  const std::int64_t b = Add("乙", "bb.com").id;
  Add("丙", "cc.com");
  // Only a and b get mode 2, and the third row keeps the default of 1.
  ASSERT_TRUE(SetInfoSourcesMode(*db_, {a, b}, 2).changed);
  ASSERT_TRUE(SetInfoSourcesKind(*db_, {b}, kSourceKindForum).changed);
  EXPECT_EQ(RowsOf(*db_), (std::vector<SourceRow>{{"甲", "http://aa.com", "新闻", 2},
                                                  {"乙", "http://bb.com", "论坛", 2},
                                                  {"丙", "http://cc.com", "新闻", 1}}));

  // An empty tick list is refused with a reminder, and each batch kind has its own reminder.
  const Outcome none = SetInfoSourcesMode(*db_, {}, 0);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "请先勾选需要批量修改采集方式的网站!");
  EXPECT_EQ(SetInfoSourcesKind(*db_, {}, kSourceKindNews).message, "请先勾选需要批量修改类别的网站!");
}

TEST_F(InfoSources, ABatchThatFailsHalfWayChangesNothing) {
  const std::int64_t a = Add("甲", "aa.com").id;
  const std::int64_t b = Add("乙", "bb.com").id;
  // Only the row named '乙' is refused, so a's update would succeed alone. The expected untouched
  // rows show that each batch runs as a whole or not at all.
  db_->ExecuteScript("CREATE TRIGGER refuse BEFORE UPDATE ON websource WHEN old.webname='乙' "
                     "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;");
  for (const Outcome& outcome :
       {SetInfoSourcesMode(*db_, {a, b}, 0), SetInfoSourcesKind(*db_, {a, b}, "论坛")}) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.changed);
    EXPECT_TRUE(outcome.message.empty()); // batches end silently
  }
  EXPECT_EQ(RowsOf(*db_),
            (std::vector<SourceRow>{{"甲", "http://aa.com", "新闻", 1}, {"乙", "http://bb.com", "新闻", 1}}));
}

TEST_F(InfoSources, WorkbooksRoundTripIntoAFreshDatabase) {
  Add("新浪", "sina.com", kSourceKindNews, 2);
  // Quotes, markup and a percent sign test the export's escaping. Only the quote is lost, by the
  // input check on adding.
  Add("it's <b>%</b>", "x.com/?a=1&b=2", kSourceKindForum, 1);
  Add("表情😀", "emoji.example.com", kSourceKindNews, 0);
  const std::string file = PathOf("sources.xlsx");
  const Outcome exported = ExportList(*db_, InfoSourceExcelList(), file);
  ASSERT_TRUE(exported.ok) << exported.message;
  EXPECT_EQ(exported.message, "导出信息源网站完成，保存在文件:" + file);
  const SheetRows sheet = ReadWorkbook(file);
  // A header row followed by one row per source.
  ASSERT_EQ(sheet.size(), 4u);
  EXPECT_EQ(sheet[0], (SheetRow{"网站名", "网址", "分类栏目", "采集方式"}));
  // Depth 2 is written as its mode text, not as the number.
  EXPECT_EQ(sheet[1], (SheetRow{"新浪", "http://sina.com", "新闻", "深度采集"}));

  auto target = OpenFresh("target.mdb");
  EXPECT_EQ(ImportList(*target, InfoSourceExcelList(), file).message, "导入信息源网站完成! ");
  // Every field round-trips in the same order.
  EXPECT_EQ(RowsOf(*target), RowsOf(*db_));
  // Crawl stamps are not exported, so every imported source is due for a crawl.
  EXPECT_EQ(target->QueryInt("select count(*) from websource where cjdt is not null and cjdt<>''"), 0);
  // Importing again refuses all three rows because their addresses exist. Their names are joined
  // by commas after a fixed prefix.
  EXPECT_EQ(ImportList(*target, InfoSourceExcelList(), file).message,
            "导入信息源网站完成，以下网站名它们的网址已存在，放弃导入:新浪,its <b>%</b>,表情😀");
  EXPECT_EQ(RowsOf(*target).size(), 3u);
}

TEST_F(InfoSources, ImportedRowsAreTakenAsTheyStand) {
  Add("新浪", "sina.com");
  const std::string file = PathOf("typed.xlsx");
  // Columns are found by their header text, so their order does not matter. Each row is stored as
  // typed: the address keeps its case and gets no scheme check, and a kind like "自选" is kept. An
  // empty or unknown mode becomes 1.
  WriteXlsx(file, {{"采集方式", "网址", "网站名", "分类栏目"},
                   {"极速采集", "HTTP://Upper.COM/Path", "大写", "论坛"},
                   {"", "http://empty-mode.com", "无方式", "新闻"},
                   {"随便", "http://other-mode.com", "其他方式", "自选"},
                   {"深度采集", "http://noname.com", "", "新闻"},
                   {"深度采集", "", "无地址", "新闻"},
                   {"极速采集", "http://sina.com", "重复", "新闻"},
                   {"极速采集", "HTTP://SINA.COM", "大写重复", "新闻"},
                   {"极速采集", "http://sina.com/", "斜线不同", "新闻"}});
  EXPECT_EQ(ImportList(*db_, InfoSourceExcelList(), file).message,
            "导入信息源网站完成，以下网站名它们的网址已存在，放弃导入:重复,大写重复");
  EXPECT_EQ(RowsOf(*db_), (std::vector<SourceRow>{{"新浪", "http://sina.com", "新闻", 1},
                                                  {"大写", "HTTP://Upper.COM/Path", "论坛", 0},
                                                  {"无方式", "http://empty-mode.com", "新闻", 1},
                                                  {"其他方式", "http://other-mode.com", "自选", 1},
                                                  {"斜线不同", "http://sina.com/", "新闻", 0}}));
}

// Each imported row asks whether its address is listed: an index answers,
// so a workbook of 100,000 rows no longer reads the whole list per row.
TEST_F(InfoSources, TheImportFindsAListedAddressThroughAnIndex) {
  // Column 3 of SQLite's EXPLAIN QUERY PLAN output holds each step's detail text.
  auto plan = db_->Prepare(std::string("explain query plan ") + kListedAddressSql);
  std::string steps;
  while (plan.Step())
    steps += plan.Text(3) + "\n";
  EXPECT_NE(steps.find("SEARCH websource USING COVERING INDEX websourcewebsite (website=?)"),
            std::string::npos)
      << steps;
}

TEST_F(InfoSources, AFileThatIsNoSourceListIsRefused) {
  const std::string file = PathOf("websites.xlsx");
  // The sheet has no kind column and no mode column, and the message names the kind column.
  WriteXlsx(file, {{"网站名", "网址"}, {"新浪", "http://sina.com"}});
  const Outcome outcome = ImportList(*db_, InfoSourceExcelList(), file);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "导入信息源网站出错，请确认是否有效的信息源网站Excel文件!找不到列:分类栏目");
  // A refused file imports no rows at all.
  EXPECT_TRUE(ListInfoSources(*db_).empty());
}

} // namespace
} // namespace lanshan::catalog
