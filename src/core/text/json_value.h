#pragma once
// A small, bounded JSON reader for the structured data pages carry
// (JSON-LD): enough to walk objects and read strings, never more.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::text {

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;              // a string's UTF-8 text, a number's or boolean's spelling
  std::vector<std::string> keys; // an object's member names, in order
  std::vector<JsonValue> items;  // an array's elements, or an object's member values

  // The first member named `key` of an object, or null.
  const JsonValue* Member(std::string_view key) const;
};

// Nesting deeper than this is refused, so a hostile page cannot exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

// The one value `text` holds (blanks around it allowed), or nothing when it
// is not JSON or nests deeper than kMaxJsonDepth.
std::optional<JsonValue> ParseJson(std::string_view text);

} // namespace lanshan::text
