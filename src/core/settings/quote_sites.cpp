/*
 * Reads the stockview table into name and address pairs. Each call prepares its own query, and the
 * lists follow id order.
 */
#include "core/settings/quote_sites.h"

namespace lanshan::settings {

std::vector<QuoteSite> LoadQuoteSites(store::Database& db) {
  std::vector<QuoteSite> sites;
  auto query = db.Prepare("select hqweb, hqsite from stockview order by id");
  while (query.Step())
    sites.push_back({query.Text(0), query.Text(1)});
  return sites;
}

std::vector<std::string> LoadQuoteSiteNames(store::Database& db) {
  std::vector<std::string> names;
  for (QuoteSite& site : LoadQuoteSites(db))
    names.push_back(std::move(site.name));
  return names;
}

std::optional<QuoteSite> FindQuoteSite(store::Database& db, const std::string& name) {
  // When names repeat, order by id with limit 1 keeps only the site with the lowest id.
  auto query = db.Prepare("select hqweb, hqsite from stockview where hqweb = ? order by id limit 1");
  query.BindAll(name);
  if (!query.Step()) return std::nullopt;
  return QuoteSite{query.Text(0), query.Text(1)};
}

} // namespace lanshan::settings
