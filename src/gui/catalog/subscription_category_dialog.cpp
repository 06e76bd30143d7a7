/*
 * Builds the OrderedList that lets the shared ordered-list dialog edit subscription categories,
 * with each operation mapped to a core call on the same database.
 */
#include "gui/catalog/subscription_category_dialog.h"

#include "core/catalog/subscription_categories.h"

namespace lanshan::gui {

namespace {

namespace msg = catalog::subscription_messages;

// Every lambda holds db by reference, so the database must outlive the dialog. No positionColumn
// is given, so the grid shows names only, while each row still carries its iord as its position.
OrderedList SubscriptionCategories(store::Database& db) {
  return {
      .objectName = QStringLiteral("frmOrderCls"),
      .title = QStringLiteral("订阅栏目管理"),
      .column = QStringLiteral("订阅栏目"),
      .fixedSize = true,
      .addPrompt = msg::kAddCategoryPrompt,
      .addCaption = msg::kAddCategoryCaption,
      .renamePrompt = msg::kRenameCategoryPrompt,
      .renameCaption = msg::kRenameCategoryCaption,
      .load =
          [&db] {
            // The core's categories become OrderedListRow values of id, name and iord, kept in the
            // order the core returns them.
            std::vector<OrderedListRow> rows;
            for (const catalog::SubscriptionCategory& category : catalog::LoadSubscriptionCategories(db))
              rows.push_back({category.id, category.name, category.iord});
            return rows;
          },
      .add = [&db](const std::string& name) { return catalog::AddSubscriptionCategory(db, name); },
      .rename = [&db](std::int64_t id,
                      const std::string& name) { return catalog::RenameSubscriptionCategory(db, id, name); },
      .remove = [&db](std::int64_t id) { return catalog::DeleteSubscriptionCategory(db, id); },
      .move =
          [&db](std::int64_t id, bool up) {
            // The dialog's up flag becomes the core's MoveDirection.
            return catalog::MoveSubscriptionCategory(
                db, id, up ? catalog::MoveDirection::Up : catalog::MoveDirection::Down);
          },
  };
}

} // namespace

TfrmOrderCls::TfrmOrderCls(store::Database& db, UserPrompts& prompts, QWidget* parent)
    : OrderedListDialog(SubscriptionCategories(db), prompts, parent) {}

} // namespace lanshan::gui
