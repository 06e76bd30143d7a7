#pragma once
// Reading the start tags of a page and their attributes, as browsers do:
// names in any case, values double-quoted, single-quoted or bare.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::text {

struct TagAttribute {
  std::string name;  // ASCII lower case
  std::string value; // quotes removed, character references decoded
};

// The start tags named `name` (any case) in `page`, each from its "<" to its
// closing ">" (a ">" inside a quoted value does not close it), in page
// order, at most `limit` of them. An unclosed last tag runs to the end.
std::vector<std::string_view> FindStartTags(std::string_view page, std::string_view name, std::size_t limit);

// The attributes of one start tag as FindStartTags gives it.
std::vector<TagAttribute> ReadTagAttributes(std::string_view tag);

// The value of the first attribute named `name` (lower case), if any.
std::optional<std::string> AttributeValue(const std::vector<TagAttribute>& attributes, std::string_view name);

} // namespace lanshan::text
