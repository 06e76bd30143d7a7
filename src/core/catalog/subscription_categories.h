#pragma once
// Subscription categories (table OrderTop): add, rename, delete and reorder,
// with the checks and messages of the subscription category window.

#include "core/catalog/move_direction.h"
#include "core/catalog/outcome.h"
#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

namespace subscription_messages {
inline constexpr char kAddCategoryCaption[] = "新增订阅栏目 ";
inline constexpr char kAddCategoryPrompt[] = "请输入订阅栏目名:  ";
inline constexpr char kRenameCategoryCaption[] = "修改订阅栏目  ";
inline constexpr char kRenameCategoryPrompt[] = "请输入新的订阅栏目名:  ";
inline constexpr char kCategoryNameEmpty[] = "订阅栏目名不能为空!";
inline constexpr char kRenameCategoryError[] = "修改订阅栏目名出错:";
} // namespace subscription_messages

struct SubscriptionCategory {
  std::int64_t id = 0;
  std::string name;
  std::int64_t iord = 0;
};

std::vector<SubscriptionCategory> LoadSubscriptionCategories(store::Database& db); // by position
// 0 when no category has that name.
std::int64_t FindSubscriptionCategoryId(store::Database& db, std::string_view name);

// The largest position so far + 1; 2 for the first category (or when the
// largest cannot be read).
std::int64_t NextSubscriptionCategoryPosition(store::Database& db);

// The typed name loses its apostrophes, spaces and question marks first; the
// outcome's id is the new category's.
Outcome AddSubscriptionCategory(store::Database& db, std::string_view typed);
Outcome RenameSubscriptionCategory(store::Database& db, std::int64_t id, std::string_view typed);
// Refused while a subscribed page still belongs to the category.
Outcome DeleteSubscriptionCategory(store::Database& db, std::int64_t id);
// Swaps the positions with the neighbour; nothing happens at either end.
Outcome MoveSubscriptionCategory(store::Database& db, std::int64_t id, MoveDirection direction);

} // namespace lanshan::catalog
