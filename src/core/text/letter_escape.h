#pragma once
// One-letter backslash escapes (\n, \t, ...), the one table behind every
// reader of backslash-escaped strings.

#include <optional>
#include <string_view>

namespace lanshan::text {

// The character `\letter` stands for, when `letter` is one of `known`: each
// reader names the escapes of its own format among \s (a space), \n, \t, \r,
// \b, \f and \\. nullopt for any other letter.
std::optional<char> LetterEscape(char letter, std::string_view known);

} // namespace lanshan::text
