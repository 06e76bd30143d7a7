#pragma once
// The news items a search filter lets through, for a listing outside the
// pages (lanshan-cli search).

#include "core/pages/view_state.h"
#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::pages {

struct FoundItem {
  std::int64_t id = 0;
  std::string dtime;
  std::string source;
  std::string title;
};

// Items of the catalogue's keywords (those the pages can show), newest first.
std::vector<FoundItem> FindItems(store::Database& db, const SearchFilter& filter);

} // namespace lanshan::pages
