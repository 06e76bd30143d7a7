#pragma once
// The stock-quote sites the user may choose from.

#include "core/store/database.h"

#include <optional>
#include <string>
#include <vector>

namespace lanshan::settings {

struct QuoteSite {
  std::string name;    // stockview.hqweb
  std::string address; // stockview.hqsite, as stored
};

// Every site in id order.
std::vector<QuoteSite> LoadQuoteSites(store::Database& db);

// stockview.hqweb in id order.
std::vector<std::string> LoadQuoteSiteNames(store::Database& db);

// The first site of that name, if any.
std::optional<QuoteSite> FindQuoteSite(store::Database& db, const std::string& name);

} // namespace lanshan::settings
