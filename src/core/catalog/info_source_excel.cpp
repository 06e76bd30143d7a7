// The information-source websites in workbooks: name, address, kind, mode.
#include "core/catalog/excel_lists.h"
#include "core/catalog/info_sources.h"

namespace lanshan::catalog {

namespace {

SheetRows InfoSourceRows(store::Database& db) {
  SheetRows rows;
  auto query = db.Prepare("select webname, website, newstype, idepth from websource order by id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1), query.Text(2), ModeText(query.Int(3))});
  return rows;
}

// Only addresses are compared; the address and the kind are stored as they
// stand in the sheet, and an unknown mode text means the preset.
RowImport StartInfoSourceImport(store::Database& db) {
  return [&db](const SheetRow& cells) -> std::optional<std::string> {
    const std::string& name = cells[0];
    const std::string& address = cells[1];
    if (address.empty()) return std::nullopt; // nothing to crawl
    if (db.QueryInt(kListedAddressSql, address) > 0) return name;
    db.Execute("insert into websource(webname, website, newstype, idepth) values(?, ?, ?, ?)", name, address,
               cells[2], ModeValue(cells[3]));
    return std::nullopt;
  };
}

} // namespace

const ExcelList& InfoSourceExcelList() {
  static const ExcelList list{
      "导出信息源网站保存为...",
      "请选择信息源网站EXCEL文件...",
      {"网站名", "网址", "分类栏目", "采集方式"},
      "导出信息源网站完成，保存在文件:",
      "导出信息源网站出错：",
      "导入信息源网站出错，请确认是否有效的信息源网站Excel文件!",
      "导入信息源网站完成! ",
      "导入信息源网站完成，以下网站名它们的网址已存在，放弃导入:",
      "导入信息源网站出错:",
      InfoSourceRows,
      StartInfoSourceImport,
  };
  return list;
}

} // namespace lanshan::catalog
