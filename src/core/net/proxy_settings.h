#pragma once
// The proxy part of the settings, copied by the caller for each request.

#include <string>

namespace lanshan::net {

struct ProxySettings {
  bool enabled = false;
  std::string host;
  int port = 0;
};

} // namespace lanshan::net
