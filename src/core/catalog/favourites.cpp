/*
 * Reads and changes the browser favourites and produces the texts the tree and menu show. Folders
 * and pages are separate tables linked by favorpage.clsid. Any write that touches both, such as
 * adding a page to a folder that does not exist yet, runs in one transaction, so the folder is not
 * left behind when the page fails. Database errors become refused outcomes, and the geometry store
 * reports failure as false.
 */
#include "core/catalog/favourites.h"

#include "core/catalog/catalog_text.h"
#include "core/text/text_search.h"

namespace lanshan::catalog {

namespace {

// The folder of that name (the oldest when two share it), made when missing.
std::int64_t FolderIdFor(store::Database& db, const std::string& name) {
  // A result of 0 is treated as no folder of that name.
  const std::int64_t id = db.QueryInt("select id from favorcls where clsname=? order by id limit 1", name);
  if (id != 0) return id;
  db.Execute("insert into favorcls(clsname) values(?)", name);
  return db.LastInsertId();
}

} // namespace

std::vector<FavouriteFolder> LoadFavourites(store::Database& db) {
  std::vector<FavouriteFolder> folders;
  auto folderQuery = db.Prepare("select id, clsname from favorcls order by id");
  while (folderQuery.Step())
    folders.push_back({folderQuery.Int(0), folderQuery.Text(1), {}});
  // One statement is prepared once and reused for each folder; Reset before each bind lets it run
  // again.
  auto pageQuery =
      db.Prepare("select id, clsid, pagetitle, pageurl from favorpage where clsid=? order by id");
  for (FavouriteFolder& folder : folders) {
    pageQuery.Reset();
    pageQuery.BindAll(folder.id);
    while (pageQuery.Step())
      folder.pages.push_back({pageQuery.Int(0), pageQuery.Int(1), pageQuery.Text(2), pageQuery.Text(3)});
  }
  return folders;
}

std::vector<std::string> FavouriteFolderNamesNewestFirst(store::Database& db) {
  std::vector<std::string> names;
  // Newest first by id, the reverse of LoadFavourites.
  auto query = db.Prepare("select clsname from favorcls order by id desc");
  while (query.Step())
    names.push_back(query.Text(0));
  return names;
}

std::optional<FavouritePage> FindFavouritePage(store::Database& db, std::int64_t id) {
  auto query = db.Prepare("select id, clsid, pagetitle, pageurl from favorpage where id=?");
  query.BindAll(id);
  if (!query.Step()) return std::nullopt;
  return FavouritePage{query.Int(0), query.Int(1), query.Text(2), query.Text(3)};
}

std::string FavouriteNodeText(const FavouritePage& page) {
  return page.title + "_" + page.address;
}

std::string FavouriteMenuCaption(const FavouritePage& page) {
  return page.title + "&  " + page.address;
}

std::string FavouriteFolderMenuCaption(const FavouriteFolder& folder) {
  return folder.name + "&";
}

// The name is only trimmed, not cleaned like a category name. So a folder reached through here can
// keep apostrophes or inner spaces that AddFavouriteFolder would remove.
std::string FavouriteFolderName(std::string_view typed) {
  const std::string_view name = text::TrimBlanks(typed);
  return name.empty() ? std::string(messages::kDefaultFolder) : std::string(name);
}

bool CanFavouriteAddress(std::string_view address) {
  return !address.empty() && address != "about:blank";
}

Outcome CheckFavouriteName(std::string_view typed) {
  if (text::TrimBlanks(typed).empty()) return Outcome::Refused(messages::kFavouriteNameEmpty);
  return Outcome::Unchanged();
}

Outcome AddFavouriteFolder(store::Database& db, std::string_view typed) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(messages::kFolderNameEmpty);
  try {
    store::Transaction transaction(db);
    // The match is exact on the cleaned name, and the check and the insert share the transaction.
    if (db.QueryInt("select count(*) from favorcls where clsname=?", name) > 0)
      return Outcome::Refused("收藏文件夹名[" + name + "]已经存在,不能重复!");
    db.Execute("insert into favorcls(clsname) values(?)", name);
    // Read before Commit, so it is this insert's id.
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome RenameFavouriteFolder(store::Database& db, std::int64_t id, std::string_view typed) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(messages::kFolderNameEmpty);
  try {
    // By key: once two folders share a name, renaming one leaves the other alone.
    db.Execute("update favorcls set clsname=? where id=?", name, id);
    // There is no row check, so an unknown id still reports Done.
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kRenameFolderError + std::string(e.what()));
  }
}

Outcome DeleteFavouriteFolder(store::Database& db, std::int64_t id) {
  try {
    store::Transaction transaction(db);
    // Pages go first, then the folder, in one transaction, so a failure leaves both in place.
    db.Execute("delete from favorpage where clsid=?", id);
    db.Execute("delete from favorcls where id=?", id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kDeleteFolderError + std::string(e.what()));
  }
}

Outcome AddFavourite(store::Database& db, std::string_view folderTyped, std::string_view title,
                     std::string_view address) {
  try {
    store::Transaction transaction(db);
    // The folder lookup or creation is inside the transaction, so a folder made here is undone
    // when the page insert fails.
    const std::int64_t folderId = FolderIdFor(db, FavouriteFolderName(folderTyped));
    db.Execute("insert into favorpage(clsid, pagetitle, pageurl) values(?, ?, ?)", folderId,
               text::TrimBlanks(title), address);
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome EditFavourite(store::Database& db, std::int64_t id, std::string_view folderTyped,
                      std::string_view title) {
  try {
    store::Transaction transaction(db);
    const std::int64_t folderId = FolderIdFor(db, FavouriteFolderName(folderTyped));
    // Example: editing page 12 with folder text " News " moves it to the oldest folder named News,
    // creating one if none exists.
    db.Execute("update favorpage set clsid=?, pagetitle=? where id=?", folderId, text::TrimBlanks(title), id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome DeleteFavourite(store::Database& db, std::int64_t id) {
  try {
    db.Execute("delete from favorpage where id=?", id);
    // Like the other single deletes, this does not check that the row existed.
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kDeleteFavouriteError + std::string(e.what()));
  }
}

bool ShouldKeepBrowserGeometry(const BrowserGeometry& geometry) {
  // The test is strictly greater, so a window exactly 100 pixels wide is not kept.
  return geometry.width > 100 && geometry.height > 100;
}

bool StoreBrowserGeometry(store::Database& db, const BrowserGeometry& geometry) {
  try {
    // There is no where clause, so every sysset row receives the geometry.
    db.Execute("update sysset set bleft=?, btop=?, bwidth=?, bheight=?", geometry.left, geometry.top,
               geometry.width, geometry.height);
    return true;
  } catch (const store::DatabaseError&) {
    return false;
  }
}

} // namespace lanshan::catalog
