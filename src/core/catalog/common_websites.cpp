#include "catalog/common_websites.h"

namespace lanshan::catalog {

std::vector<CommonWebsite> LoadCommonWebsites(store::Database& db) {
  std::vector<CommonWebsite> websites;
  auto query = db.Prepare("select id, webname, website from weblink order by id");
  while (query.Step())
    websites.push_back({query.Int(0), query.Text(1), query.Text(2)});
  return websites;
}

} // namespace lanshan::catalog
