/*
 * TfrmCls is an OrderedListDialog configured by Categories. Categories names the window and
 * columns, chooses the dialog's prompt texts, and binds each list operation to the catalogue's
 * category functions on the given database. Rows are loaded as clsid, name and iord. Rename and
 * delete pass CategoryWindow::Dialog where the keyword tree passes Tree. Every lambda captures db
 * by reference, so the database must outlive the dialog.
 */
#include "gui/catalog/category_dialog.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/categories.h"

namespace lanshan::gui {

namespace {

namespace msg = catalog::messages;

OrderedList Categories(store::Database& db) {
  return {
      .objectName = QStringLiteral("frmCls"),
      .title = QStringLiteral("管理分类栏目"),
      .column = QStringLiteral("分类栏目"),
      .positionColumn = QStringLiteral("顺序号"),
      .addPrompt = msg::kDialogAddCategoryPrompt,
      .addCaption = msg::kDialogAddCategoryCaption,
      .renamePrompt = msg::kDialogRenameCategoryPrompt,
      .renameCaption = msg::kDialogRenameCategoryCaption,
      .load =
          [&db] {
            std::vector<OrderedListRow> rows;
            for (const catalog::Category& category : catalog::LoadCategories(db))
              rows.push_back({category.clsid, category.name, category.iord});
            return rows;
          },
      .add = [&db](const std::string& name) { return catalog::AddCategory(db, name); },
      .rename =
          [&db](std::int64_t id, const std::string& name) {
            return catalog::RenameCategory(db, id, name, catalog::CategoryWindow::Dialog);
          },
      .remove =
          [&db](std::int64_t id) { return catalog::DeleteCategory(db, id, catalog::CategoryWindow::Dialog); },
      .move =
          [&db](std::int64_t id, bool up) {
            // `up` true maps to MoveDirection::Up and false to Down.
            return catalog::MoveCategory(db, id,
                                         up ? catalog::MoveDirection::Up : catalog::MoveDirection::Down);
          },
  };
}

} // namespace

TfrmCls::TfrmCls(store::Database& db, UserPrompts& prompts, QWidget* parent)
    : OrderedListDialog(Categories(db), prompts, parent) {}

} // namespace lanshan::gui
