// The keyword list in workbooks: category, keyword, source, state.
#include "core/catalog/categories.h"
#include "core/catalog/excel_lists.h"

#include <memory>

namespace lanshan::catalog {

namespace {

constexpr char kEnabled[] = "启用";
constexpr char kDisabled[] = "未启用";

SheetRows KeywordRows(store::Database& db) {
  SheetRows rows;
  // Keywords whose category is gone are left out.
  auto query = db.Prepare("select b.cls, a.keyword, a.source, a.isvalid from keystrings a, clstab b "
                          "where a.clsid=b.clsid order by a.id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1), query.Text(2), query.Bool(3) ? kEnabled : kDisabled});
  return rows;
}

// Categories and keywords are taken as they stand in the sheet; new
// categories follow the largest position, one after another.
RowImport StartKeywordImport(store::Database& db) {
  // Statements are prepared once: a list may hold many thousands of rows.
  struct Statements {
    explicit Statements(store::Database& d)
        : findCategory(d.Prepare("select clsid from clstab where cls=? order by clsid limit 1")),
          addCategory(d.Prepare("insert into clstab(cls, iord) values(?, ?)")),
          keywordExists(d.Prepare("select 1 from keystrings where keyword=? limit 1")),
          addKeyword(
              d.Prepare("insert into keystrings(clsid, keyword, source, isvalid) values(?, ?, ?, ?)")) {}
    store::Statement findCategory, addCategory, keywordExists, addKeyword;
    std::int64_t nextPosition = 0;
  };
  auto s = std::make_shared<Statements>(db);
  s->nextPosition = NextCategoryPosition(db);
  return [&db, s](const SheetRow& cells) -> std::optional<std::string> {
    const std::string& category = cells[0];
    const std::string& keyword = cells[1];
    if (keyword.empty()) return std::nullopt; // nothing to collect
    s->findCategory.BindAll(category);
    std::int64_t clsid = s->findCategory.Step() ? s->findCategory.Int(0) : 0;
    s->findCategory.Reset();
    if (clsid == 0) {
      s->addCategory.BindAll(category, s->nextPosition++).Run();
      clsid = db.LastInsertId();
    }
    s->keywordExists.BindAll(keyword);
    const bool present = s->keywordExists.Step();
    s->keywordExists.Reset();
    if (present) return keyword;
    s->addKeyword.BindAll(clsid, keyword, cells[2], cells[3] != kDisabled).Run();
    return std::nullopt;
  };
}

} // namespace

const ExcelList& KeywordExcelList() {
  static const ExcelList list{
      "导出关键词保存为...",
      "请选择关键词EXCEL文件...",
      {"分类栏目", "关键词", "采集来源", "启用状态"},
      "导出关键词完成，保存在文件:",
      "导出关键词出错：",
      "导入关键词出错，请确认是否有效的关键词Excel文件!",
      "导入关键词完成! ",
      "导入关键词完成，以下关键词因为已经存在而放弃导入:",
      "导入关键词出错:",
      KeywordRows,
      StartKeywordImport,
  };
  return list;
}

} // namespace lanshan::catalog
