// The common-website list in workbooks: name, address.
#include "core/catalog/excel_lists.h"

namespace lanshan::catalog {

namespace {

SheetRows WebsiteRows(store::Database& db) {
  SheetRows rows;
  auto query = db.Prepare("select webname, website from weblink order by id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1)});
  return rows;
}

// Only addresses are compared, and they are stored as they stand.
RowImport StartWebsiteImport(store::Database& db) {
  return [&db](const SheetRow& cells) -> std::optional<std::string> {
    const std::string& name = cells[0];
    const std::string& address = cells[1];
    if (address.empty()) return std::nullopt; // nothing to open
    if (db.QueryInt("select count(*) from weblink where website=?", address) > 0) return name;
    db.Execute("insert into weblink(webname, website) values(?, ?)", name, address);
    return std::nullopt;
  };
}

} // namespace

const ExcelList& CommonWebsiteExcelList() {
  static const ExcelList list{
      "导出常用网址保存为...", "请选择常用网址EXCEL文件...",
      {"网站名", "网址"},      "导出常用网站完成，保存在文件:",
      "导出常用网站出错：",    "导入常用网址出错，请确认是否有效的常用网址Excel文件!",
      "导入常用网站完成! ",    "导入常用网站完成，以下网站名它们的网址已存在，放弃导入:",
      "导入常用网站出错:",     WebsiteRows,
      StartWebsiteImport,
  };
  return list;
}

} // namespace lanshan::catalog
