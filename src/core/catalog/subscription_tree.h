#pragma once
// The subscription tree of the main window: subscription categories
// (ordertop) with their subscribed pages (orderpage).

#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::catalog {

struct SubscriptionTreeCategory {
  std::int64_t id = 0;
  std::string name;
  struct Page {
    std::int64_t id = 0;
    std::string name;
  };
  std::vector<Page> pages; // newest first
};

struct SubscriptionTree {
  std::vector<SubscriptionTreeCategory> categories; // by position
  std::string error; // "刷新订阅栏目列表出错:" + text; the rows read so far stay
};

SubscriptionTree LoadSubscriptionTree(store::Database& db);

} // namespace lanshan::catalog
