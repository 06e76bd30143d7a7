#pragma once
// The user's common websites (table weblink), in the order they were added.

#include "store/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::catalog {

struct CommonWebsite {
  std::int64_t id = 0;
  std::string name;
  std::string address;
};

std::vector<CommonWebsite> LoadCommonWebsites(store::Database& db);

} // namespace lanshan::catalog
