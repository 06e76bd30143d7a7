#pragma once
// The built-in browser's favourites: folders (table favorcls) holding pages
// (table favorpage), shown as a tree and as a menu, and the browser window's
// stored geometry.

#include "core/catalog/outcome.h"
#include "core/store/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

namespace messages {

inline constexpr char kNewFolderCaption[] = "新增收藏文件夹　";
inline constexpr char kNewFolderPrompt[] = "请输入收藏文件夹名:　";
inline constexpr char kRenameFolderCaption[] = "编辑收藏文件夹名　 ";
inline constexpr char kRenameFolderPrompt[] = "请输入新的收藏文件夹名:　 ";
inline constexpr char kFolderNameEmpty[] = "收藏文件夹名不能为空!";
inline constexpr char kRenameFolderError[] = "编辑收藏文件夹名出错:";
inline constexpr char kDeleteFolderError[] = "删除收藏文件夹出错:";
inline constexpr char kDeleteFolderConfirmCaption[] = "删除收藏文件夹确认";
inline constexpr char kSelectFolderToRename[] = "请先选中要编辑的收藏文件夹名!";
inline constexpr char kSelectFolderToDelete[] = "请先选中要删除的收藏文件夹!";
inline constexpr char kLoadFavouritesError[] = "刷新收藏夹列表出错:";

inline constexpr char kFavouriteNameEmpty[] = "收藏名称不能为空!";
inline constexpr char kCannotFavourite[] = "不能收藏单条微博或空白地址的页面";
inline constexpr char kSelectFavouriteToEdit[] = "请选择要编辑的收藏!";
inline constexpr char kSelectFavouriteToDelete[] = "请选择要删除的收藏!";
inline constexpr char kDeleteFavouriteError[] = "删除收藏出错:";
inline constexpr char kDeleteFavouriteConfirmCaption[] = "删除收藏确认";
inline constexpr char kDefaultFolder[] = "默认分类";

} // namespace messages

struct FavouritePage {
  std::int64_t id = 0;
  std::int64_t folderId = 0;
  std::string title;
  std::string address;
};

struct FavouriteFolder {
  std::int64_t id = 0;
  std::string name;
  std::vector<FavouritePage> pages; // oldest first
};

// Every folder, oldest first, with its pages.
std::vector<FavouriteFolder> LoadFavourites(store::Database& db);
// Folder names for the add dialog's list, newest first.
std::vector<std::string> FavouriteFolderNamesNewestFirst(store::Database& db);
std::optional<FavouritePage> FindFavouritePage(store::Database& db, std::int64_t id);

// Texts the tree and the menu show.
std::string FavouriteNodeText(const FavouritePage& page);    // title "_" address
std::string FavouriteMenuCaption(const FavouritePage& page); // title "&  " address
std::string FavouriteFolderMenuCaption(const FavouriteFolder& folder);

// The folder a typed folder name means: trimmed, "默认分类" when empty.
std::string FavouriteFolderName(std::string_view typed);
// Only a page with an address can be kept.
bool CanFavouriteAddress(std::string_view address);
// The dialog's check of the name; refused with the message when empty.
Outcome CheckFavouriteName(std::string_view typed);

// Folders: the typed name is cleaned like a category name. Adding refuses a
// name that is taken; renaming does not check (two folders may share a name).
Outcome AddFavouriteFolder(store::Database& db, std::string_view typed);
Outcome RenameFavouriteFolder(store::Database& db, std::int64_t id, std::string_view typed);
// Removes the folder and every page in it.
Outcome DeleteFavouriteFolder(store::Database& db, std::int64_t id);

// Pages: the folder is found by name (the oldest of that name) or made. No
// duplicate check; the outcome's id is the page's.
Outcome AddFavourite(store::Database& db, std::string_view folderTyped, std::string_view title,
                     std::string_view address);
// Moves and renames; the address stays.
Outcome EditFavourite(store::Database& db, std::int64_t id, std::string_view folderTyped,
                      std::string_view title);
Outcome DeleteFavourite(store::Database& db, std::int64_t id);

// The browser window's place on the screen, kept in sysset.
struct BrowserGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A window shrunk to 100 pixels or less in either direction is not kept.
bool ShouldKeepBrowserGeometry(const BrowserGeometry& geometry);
// Failures are ignored (the window is closing); true when stored.
bool StoreBrowserGeometry(store::Database& db, const BrowserGeometry& geometry);

} // namespace lanshan::catalog
