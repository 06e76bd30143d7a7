#include "core/settings/quote_sites.h"

namespace lanshan::settings {

std::vector<std::string> LoadQuoteSiteNames(store::Database& db) {
  std::vector<std::string> names;
  auto query = db.Prepare("select hqweb from stockview order by id");
  while (query.Step())
    names.push_back(query.Text(0));
  return names;
}

} // namespace lanshan::settings
