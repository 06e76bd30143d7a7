#pragma once
// A result page read from front to back: the parsers of line two drop what
// they have read by moving an offset, never by copying the rest of the page,
// so a page costs time in proportion to its length.

#include "core/collect/page_cuts.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lanshan::collect {

class PageWalk {
public:
  explicit PageWalk(std::string_view page) : rest_(page) {}

  std::string_view Rest() const { return rest_; }
  bool Holds(std::string_view marker) const { return rest_.find(marker) != std::string_view::npos; }

  // Drops the first (position of marker, counted from 1) + extra bytes; an
  // absent marker counts as position 0.
  void DropCounted(std::string_view marker, std::size_t extra) { collect::DropCounted(rest_, marker, extra); }

  // As DropCounted, after a block has been read; without the marker nothing
  // more is read (the block just read was the last one).
  void DropPastBlock(std::string_view marker, std::size_t extra) {
    if (!Holds(marker)) {
      rest_ = {};
      return;
    }
    DropCounted(marker, extra);
  }

  // CutBetween of the rest, except that a rest without the start marker gives
  // no block.
  std::string Block(std::string_view start, std::string_view end) const {
    if (!Holds(start)) return {};
    return text::CutBetween(rest_, start, end);
  }

private:
  std::string_view rest_;
};

// Drops the first (position of marker, counted from 1) + extra bytes of a
// block; an absent marker counts as position 0.
inline void DropCountedFrom(std::string& block, std::string_view marker, std::size_t extra) {
  const std::size_t at = block.find(marker);
  const std::size_t count = (at == std::string::npos ? 0 : at + 1) + extra;
  block.erase(0, std::min(count, block.size()));
}

// Everything before the marker goes; an absent marker leaves the text alone.
inline void DropBeforeIn(std::string& block, std::string_view marker) {
  const std::size_t at = block.find(marker);
  if (at != std::string::npos) block.erase(0, at);
}

} // namespace lanshan::collect
