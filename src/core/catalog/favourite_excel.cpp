// The browser favourites in workbooks: folder, name, address.
#include "core/catalog/excel_lists.h"

namespace lanshan::catalog {

namespace {

SheetRows FavouriteRows(store::Database& db) {
  SheetRows rows;
  auto query = db.Prepare("select clsname, pagetitle, pageurl from clsfavorpage order by id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1), query.Text(2)});
  return rows;
}

// Folders are found by name (the first one when renaming made two) or made;
// a page is left out when its address is stored already.
RowImport StartFavouriteImport(store::Database& db) {
  return [&db](const SheetRow& cells) -> std::optional<std::string> {
    const std::string& folder = cells[0];
    const std::string& title = cells[1];
    const std::string& address = cells[2];
    if (address.empty()) return std::nullopt; // nothing to open
    std::int64_t folderId =
        db.QueryInt("select id from favorcls where clsname=? order by id limit 1", folder);
    if (folderId == 0) {
      db.Execute("insert into favorcls(clsname) values(?)", folder);
      folderId = db.LastInsertId();
    }
    if (db.QueryInt("select count(*) from favorpage where pageurl=?", address) > 0) return title;
    db.Execute("insert into favorpage(clsid, pagetitle, pageurl) values(?, ?, ?)", folderId, title, address);
    return std::nullopt;
  };
}

} // namespace

const ExcelList& FavouriteExcelList() {
  static const ExcelList list{
      "导出收藏夹保存为...",      "请选择收藏夹EXCEL文件...",
      {"收藏夹", "名称", "网址"}, "导出收藏夹完成，保存在文件:",
      "导出收藏夹出错：",         "导入收藏夹出错，请确认是否有效的收藏夹Excel文件!",
      "导入收藏夹完成! ",         "导入收藏夹完成，以下页面因为已经网址已存在于收藏夹中而放弃导入:",
      "导入收藏夹出错:",          FavouriteRows,
      StartFavouriteImport,
  };
  return list;
}

} // namespace lanshan::catalog
