#pragma once
// The addresses one crawler run has already handled. An address counts as
// visited only when it equals a marked one, ignoring ASCII case; an address
// that merely appears inside a longer marked one is not visited.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace lanshan::collect {

class VisitedList {
public:
  // True when the address was not marked before.
  bool Mark(std::string_view url);
  bool Contains(std::string_view url) const;
  std::size_t Size() const { return urls_.size(); }

private:
  std::unordered_set<std::string> urls_; // ASCII-lowered
};

} // namespace lanshan::collect
