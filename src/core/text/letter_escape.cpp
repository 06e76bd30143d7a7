/*
 * Looks `letter` up in one fixed table, but only when the caller lists it in `known`; any other
 * letter gives nullopt.
 */
#include "core/text/letter_escape.h"

#include <utility>

namespace lanshan::text {

std::optional<char> LetterEscape(char letter, std::string_view known) {
  static constexpr std::pair<char, char> kEscapes[] = {{'s', ' '},  {'n', '\n'}, {'t', '\t'}, {'r', '\r'},
                                                       {'b', '\b'}, {'f', '\f'}, {'\\', '\\'}};
  if (known.find(letter) == std::string_view::npos) return std::nullopt;
  for (const auto& [escape, meaning] : kEscapes) {
    if (escape == letter) return meaning;
  }
  return std::nullopt;
}

} // namespace lanshan::text
