#pragma once
// Cuts the result-page parsers share.

#include "core/text/text_search.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lanshan::collect {

// Nothing but blanks.
inline bool Blank(std::string_view text) {
  return text::TrimBlanks(text).empty();
}

// The pages count positions from 1 with 0 for "absent": drops the first
// (position of marker) + extra bytes, never more than there are.
inline void DropCounted(std::string_view& text, std::string_view marker, std::size_t extra) {
  const std::size_t at = text.find(marker);
  const std::size_t count = (at == std::string_view::npos ? 0 : at + 1) + extra;
  text.remove_prefix(std::min(count, text.size()));
}

} // namespace lanshan::collect
