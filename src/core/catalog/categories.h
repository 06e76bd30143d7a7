#pragma once
// Categories (table clstab): add, rename, delete and reorder. The tree's
// pop-up menu and the category dialog differ only in some message texts.

#include "core/catalog/move_direction.h"
#include "core/catalog/outcome.h"
#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

struct Category {
  std::int64_t clsid = 0;
  std::string name;
  std::int64_t iord = 0;
};

enum class CategoryWindow { Tree, Dialog };

std::vector<Category> LoadCategories(store::Database& db);               // by position
std::vector<Category> LoadCategoriesByClsid(store::Database& db);        // oldest first
std::int64_t FindCategoryId(store::Database& db, std::string_view name); // 0 when absent

// The position a new category gets: the largest so far + 1, where an empty
// table counts as 1 (so the first category gets 2).
std::int64_t NextCategoryPosition(store::Database& db);

// The typed name is cleaned first; the outcome's id is the new clsid.
Outcome AddCategory(store::Database& db, std::string_view typed);
Outcome RenameCategory(store::Database& db, std::int64_t clsid, std::string_view typed,
                       CategoryWindow window);
// The tree refuses while enabled keywords hang below the category (its
// disabled keywords go with the start-up clean-up); the dialog refuses while
// any keyword belongs to it.
Outcome DeleteCategory(store::Database& db, std::int64_t clsid, CategoryWindow window);
// Swaps the positions with the neighbour; refused (without a message) at the ends.
Outcome MoveCategory(store::Database& db, std::int64_t clsid, MoveDirection direction);

} // namespace lanshan::catalog
