/*
 * Keeps marked addresses ASCII-lowered in a hash set, so marking and lookup both ignore ASCII
 * case.
 */
#include "core/collect/visited_list.h"

#include "core/text/text_search.h"

namespace lanshan::collect {

bool VisitedList::Mark(std::string_view url) {
  return urls_.insert(text::AsciiLower(url)).second;
}

bool VisitedList::Contains(std::string_view url) const {
  return urls_.contains(text::AsciiLower(url));
}

} // namespace lanshan::collect
