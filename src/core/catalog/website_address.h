#pragma once
// The checks of the common-website dialog, in the order it makes them.

#include <string>
#include <string_view>

namespace lanshan::catalog {

struct WebsiteInput {
  bool ok = false;
  std::string message; // the first check that failed
  std::string name;    // trimmed, without apostrophes
  std::string address; // with a scheme, in lower case
};

WebsiteInput CheckWebsiteInput(std::string_view typedName, std::string_view typedAddress);

} // namespace lanshan::catalog
