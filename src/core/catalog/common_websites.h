#pragma once
// The user's common websites (table weblink), in the order they were added.
// Names are unique and so are addresses.

#include "core/catalog/outcome.h"
#include "core/catalog/website_address.h"
#include "core/store/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

struct CommonWebsite {
  std::int64_t id = 0;
  std::string name;
  std::string address;
};

std::vector<CommonWebsite> LoadCommonWebsites(store::Database& db);
std::optional<CommonWebsite> FindCommonWebsite(store::Database& db, std::string_view name);

// `input` has passed CheckWebsiteInput. The outcome's id is the new row's.
Outcome AddCommonWebsite(store::Database& db, const WebsiteInput& input);
Outcome EditCommonWebsite(store::Database& db, std::int64_t id, const WebsiteInput& input);
Outcome DeleteCommonWebsite(store::Database& db, std::int64_t id);

// The list's style for the next start (sysset.st1: 1 a plain list, 0 large
// icons). A failure is left unreported: the list has switched already.
void SaveCommonWebsiteListStyle(store::Database& db, bool plainList) noexcept;

} // namespace lanshan::catalog
