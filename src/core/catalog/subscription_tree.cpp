/*
 * Builds the main window's tree by stepping through categories in position order. For each one, a
 * single prepared page query is rebound to that category's id, read to the end, and reset for the
 * next.
 */
#include "core/catalog/subscription_tree.h"

namespace lanshan::catalog {

SubscriptionTree LoadSubscriptionTree(store::Database& db) {
  SubscriptionTree tree;
  try {
    auto categories = db.Prepare("select id,topname from ordertop order by iord");
    auto pages = db.Prepare("select id,webname from orderpage where topid=? order by id desc");
    while (categories.Step()) {
      SubscriptionTreeCategory& category = tree.categories.emplace_back();
      category.id = categories.Int(0);
      category.name = categories.Text(1);
      pages.Bind(1, category.id);
      while (pages.Step())
        category.pages.push_back({pages.Int(0), pages.Text(1)});
      // Reset lets the same statement run again once the next category's id is bound.
      pages.Reset();
    }
  } catch (const store::DatabaseError& error) {
    tree.error = std::string("刷新订阅栏目列表出错:") + error.what();
  }
  return tree;
}

} // namespace lanshan::catalog
