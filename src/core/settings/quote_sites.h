#pragma once
// The stock-quote sites the user may choose from.

#include "core/store/database.h"

#include <string>
#include <vector>

namespace lanshan::settings {

// stockview.hqweb in id order.
std::vector<std::string> LoadQuoteSiteNames(store::Database& db);

} // namespace lanshan::settings
