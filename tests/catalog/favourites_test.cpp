/*
 * Tests the favourites store against a catalog fixture database. The stored tree is read back
 * through LoadFavourites and the caption helpers, or by direct SQL on favorcls, favorpage and
 * sysset. Each test expects db_ to start with only the default folder, so every count and order
 * below counts from that one folder. Folder names are cleaned when a folder is added or renamed,
 * but not when a page is added under a typed folder name. A parameterised suite checks the rule
 * for keeping the browser window's size, and a separate test checks where that size is stored.
 */
#include "core/catalog/favourites.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "support/table_cases.h"

namespace lanshan::catalog {
namespace {

// Helpers that read state back, so tests check what was stored rather than what the calls
// returned.
class Favourites : public testing::CatalogFixture {
protected:
  // Keeps LoadFavourites' order: the default folder first, then the others in the order they were
  // created.
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& folder : LoadFavourites(*db_))
      names.push_back(folder.name);
    return names;
  }
  // Counts every favorpage row whatever its folder, so a deleted folder's pages show up as missing
  // here.
  std::int64_t PageCount() { return db_->QueryInt("select count(*) from favorpage"); }
};

TEST_F(Favourites, TreeHoldsFoldersWithTheirPagesOldestFirst) {
  // The delivered database starts with the default folder.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"默认分类"});
  ASSERT_TRUE(AddFavourite(*db_, "财经", "新浪财经", "https://finance.sina.com.cn/").ok);
  // An empty folder name files the page under the default folder, as the first folder's single
  // page shows below.
  ASSERT_TRUE(AddFavourite(*db_, "", "首页", "http://127.0.0.1/a").ok);
  // The padded name is trimmed and finds the existing folder, so there are still two folders and
  // the later page comes second.
  ASSERT_TRUE(AddFavourite(*db_, "  财经 ", "东方财富", "http://www.eastmoney.com/").ok);

  const auto folders = LoadFavourites(*db_);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].name, "默认分类");
  ASSERT_EQ(folders[0].pages.size(), 1u);
  // The node text joins title and address with an underscore.
  EXPECT_EQ(FavouriteNodeText(folders[0].pages[0]), "首页_http://127.0.0.1/a");
  EXPECT_EQ(folders[1].name, "财经");
  // A folder caption is its name plus '&'. A page caption is the title, then '&', two spaces and
  // the address.
  EXPECT_EQ(FavouriteFolderMenuCaption(folders[1]), "财经&");
  ASSERT_EQ(folders[1].pages.size(), 2u);
  EXPECT_EQ(FavouriteMenuCaption(folders[1].pages[0]), "新浪财经&  https://finance.sina.com.cn/");
  EXPECT_EQ(folders[1].pages[1].title, "东方财富");
  // Newest first reverses the tree's order, because the default folder is the older one.
  EXPECT_EQ(FavouriteFolderNamesNewestFirst(*db_), (std::vector<std::string>{"财经", "默认分类"}));
}

TEST_F(Favourites, TheSamePageTwiceMakesTwoFavourites) {
  AddFavourite(*db_, "", "页", "http://127.0.0.1/same");
  AddFavourite(*db_, "", "页", "http://127.0.0.1/same");
  // No address check is made, so the same page stored twice gives two rows.
  EXPECT_EQ(PageCount(), 2);
}

TEST_F(Favourites, OnlyPagesWithAnAddressAndANameCanBeKept) {
  EXPECT_FALSE(CanFavouriteAddress(""));
  EXPECT_FALSE(CanFavouriteAddress("about:blank"));
  EXPECT_TRUE(CanFavouriteAddress("http://127.0.0.1/"));
  // Spaces and tabs alone count as an empty name, while a padded real name passes.
  EXPECT_EQ(CheckFavouriteName(" \t ").message, "收藏名称不能为空!");
  EXPECT_TRUE(CheckFavouriteName(" 名 ").ok);
}

TEST_F(Favourites, FolderNamesLoseQuotesSpacesAndQuestionMarks) {
  const Outcome added = AddFavouriteFolder(*db_, " 我的 '收藏'? 夹 ");
  ASSERT_TRUE(added.ok) << added.message;
  // Quotes, question marks and every space, inner ones included, are removed: " 我的 '收藏'? 夹 " is
  // stored as "我的收藏夹".
  EXPECT_EQ(db_->QueryText("select clsname from favorcls where id=?", added.id), "我的收藏夹");
  // The duplicate check runs on the cleaned name.
  EXPECT_EQ(AddFavouriteFolder(*db_, "我的收藏夹").message, "收藏文件夹名[我的收藏夹]已经存在,不能重复!");
  // A name that cleans down to nothing is reported as empty rather than as a duplicate.
  EXPECT_EQ(AddFavouriteFolder(*db_, " '?' ").message, "收藏文件夹名不能为空!");
  EXPECT_EQ(RenameFavouriteFolder(*db_, added.id, "? ").message, "收藏文件夹名不能为空!");
}

TEST_F(Favourites, RenamingToATakenNameMakesTwinsAndAddingUsesTheOldest) {
  const std::int64_t first = AddFavouriteFolder(*db_, "甲").id;
  const std::int64_t second = AddFavouriteFolder(*db_, "乙").id;
  // Renaming skips the duplicate check that adding makes, which leaves two folders with the same
  // name.
  ASSERT_TRUE(RenameFavouriteFolder(*db_, second, "甲").ok);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"默认分类", "甲", "甲"}));
  const auto page = AddFavourite(*db_, "甲", "页", "http://127.0.0.1/p").id;
  // When names collide, AddFavourite files the page in the folder created first.
  EXPECT_EQ(FindFavouritePage(*db_, page)->folderId, first);
  // Renaming one twin leaves the other as it is.
  ASSERT_TRUE(RenameFavouriteFolder(*db_, first, "丙").ok);
  // A rename goes by id, so only the first twin changes.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"默认分类", "丙", "甲"}));
}

TEST_F(Favourites, DeletingAFolderTakesItsPages) {
  const std::int64_t folder = AddFavouriteFolder(*db_, "临时").id;
  AddFavourite(*db_, "临时", "一", "http://127.0.0.1/1");
  // This page is in the default folder and must survive the deletion.
  AddFavourite(*db_, "", "二", "http://127.0.0.1/2");
  ASSERT_TRUE(DeleteFavouriteFolder(*db_, folder).ok);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"默认分类"});
  EXPECT_EQ(PageCount(), 1);
}

TEST_F(Favourites, EditingMovesAndRenamesButKeepsTheAddress) {
  const std::int64_t id = AddFavourite(*db_, "", "旧名", "http://127.0.0.1/keep").id;
  // Both names are trimmed. "新夹" did not exist before, and the checks below expect the page to end
  // up in a folder with that name.
  ASSERT_TRUE(EditFavourite(*db_, id, " 新夹 ", " 新名 ").ok);
  const auto page = FindFavouritePage(*db_, id);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title, "新名");
  EXPECT_EQ(page->address, "http://127.0.0.1/keep");
  EXPECT_EQ(db_->QueryText("select clsname from favorcls where id=?", page->folderId), "新夹");

  ASSERT_TRUE(DeleteFavourite(*db_, id).ok);
  EXPECT_FALSE(FindFavouritePage(*db_, id));
}

TEST_F(Favourites, NamesWithQuotesAndPercentSignsAreStoredAsTyped) {
  const std::string title = "it's 100% _a_ \\ ' or 1=1 --";
  // The folder "x'y" is new, so it is the newest folder and comes last in FolderNames.
  const auto id = AddFavourite(*db_, "x'y", title, "http://127.0.0.1/?q='%'").id;
  const auto page = FindFavouritePage(*db_, id);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title, title);
  EXPECT_EQ(page->address, "http://127.0.0.1/?q='%'");
  EXPECT_EQ(FolderNames().back(), "x'y"); // typed in the dialog's list: not cleaned
}

// name labels the test instance, geometry is {left, top, width, height} as the settings test below
// shows, and kept is the expected answer.
struct GeometryCase {
  const char* name;
  BrowserGeometry geometry;
  bool kept;
};

// Prints only the label, so a failure shows the case name instead of the struct's bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.name;
}

class BrowserGeometryRule : public ::testing::TestWithParam<GeometryCase> {};

// Both width and height must exceed 100: 101 by 101 is kept, while 100 in either direction is
// refused.
TEST_P(BrowserGeometryRule, KeptOnlyAboveOneHundredBothWays) {
  EXPECT_EQ(ShouldKeepBrowserGeometry(GetParam().geometry), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserGeometryRule,
                         ::testing::Values(GeometryCase{"Large", {10, 20, 640, 480}, true},
                                           GeometryCase{"JustAbove", {0, 0, 101, 101}, true},
                                           GeometryCase{"NarrowAt100", {0, 0, 100, 480}, false},
                                           GeometryCase{"LowAt100", {0, 0, 640, 100}, false},
                                           GeometryCase{"Collapsed", {0, 0, 0, 0}, false}),
                         test_support::CaseName);

TEST_F(Favourites, GeometryGoesIntoTheSettingsRow) {
  ASSERT_TRUE(StoreBrowserGeometry(*db_, {12, 34, 640, 480}));
  // Reads the first sysset row, so the test assumes the settings table holds the row that was
  // written.
  auto row = db_->Prepare("select bleft, btop, bwidth, bheight from sysset");
  ASSERT_TRUE(row.Step());
  EXPECT_EQ(row.Int(0), 12);
  EXPECT_EQ(row.Int(1), 34);
  EXPECT_EQ(row.Int(2), 640);
  EXPECT_EQ(row.Int(3), 480);
}

} // namespace
} // namespace lanshan::catalog
