/*
 * Measures HTML character references in text and gives the code point each one shows.
 * CharacterReferenceLength finds a whole reference, semicolon included, and the two value
 * functions expect exactly that span. Unknown names and bad numbers show as kReplacementChar.
 */
#include "core/text/character_reference.h"

#include "core/text/utf8.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace lanshan::text {

namespace {

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
  return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}

} // namespace

// pos must index the '&'. Returns 0 when no semicolon closes the reference. Digits stop at 8, so
// "&#123456789;" gives 0: the ninth digit is not ';'.
std::size_t CharacterReferenceLength(std::string_view s, std::size_t pos) {
  std::size_t i = pos + 1;
  if (i < s.size() && s[i] == '#') {
    ++i;
    const bool hex = i < s.size() && (s[i] == 'x' || s[i] == 'X');
    if (hex) ++i;
    const std::size_t start = i;
    while (i < s.size() && i - start < 8 &&
           (hex ? std::isxdigit(static_cast<unsigned char>(s[i]))
                : std::isdigit(static_cast<unsigned char>(s[i]))))
      ++i;
    // "&#;" and "&#x;" carry no digits.
    if (i == start) return 0;
  } else {
    const std::size_t start = i;
    // A name must start with a letter, so "&1a;" gives 0.
    if (i >= s.size() || !IsAsciiAlpha(s[i])) return 0;
    while (i < s.size() && i - start < 32 && IsAsciiAlnum(s[i]))
      ++i;
  }
  return i < s.size() && s[i] == ';' ? i + 1 - pos : 0;
}

char32_t NumericReferenceValue(std::string_view reference) {
  // 0 means failure, so "&#0;" reads the same as a malformed reference.
  if (reference.size() < 4 || reference[0] != '&' || reference[1] != '#') return 0;
  std::size_t i = 2;
  const bool hex = reference[i] == 'x' || reference[i] == 'X';
  if (hex) ++i;
  std::uint32_t value = 0;
  for (; i < reference.size() && reference[i] != ';'; ++i) {
    const auto c = static_cast<unsigned char>(reference[i]);
    std::uint32_t digit = 0;
    if (std::isdigit(c)) {
      digit = c - '0';
    } else if (hex && std::isxdigit(c)) {
      // For example, 'F' lowers to 'f', and 'f' minus 'a' plus 10 gives 15.
      digit = static_cast<std::uint32_t>(std::tolower(c) - 'a' + 10);
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + digit;
    // Checked after every digit, so the value cannot overflow: "&#x110000;" gives 0.
    if (value > 0x10FFFF) return 0;
  }
  return static_cast<char32_t>(value);
}

char32_t ShownCodePoint(std::string_view reference) {
  if (reference.size() > 1 && reference[1] == '#') {
    const char32_t value = NumericReferenceValue(reference);
    return value == 0 ? kReplacementChar : value;
  }
  // Names compare after lower-casing, so "&AMP;" gives '&'.
  static constexpr std::array<std::pair<std::string_view, char32_t>, 6> kCommon{
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}}};
  if (reference.size() < 3) return kReplacementChar;
  // Drops the '&' and the final ';'.
  const std::string_view name = reference.substr(1, reference.size() - 2);
  for (const auto& [common, cp] : kCommon) {
    if (name.size() != common.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == common[i];
    if (same) return cp;
  }
  return kReplacementChar;
}

} // namespace lanshan::text
