/*
 * Finds start tags by a case-insensitive search for "<name", accepting a match only when a
 * name-ending character follows. Each tag is cut to its closing ">" by a scan that skips quoted
 * values. ReadTagAttributes then walks one such slice, lowering names and decoding values, and
 * AttributeValue picks the first attribute with a given name.
 */
#include "core/text/tag_attributes.h"

#include "core/text/html_escape.h"
#include "core/text/text_search.h"

namespace lanshan::text {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool EndsName(char c) {
  return IsBlank(c) || c == '=' || c == '>' || c == '/';
}

// The end of the tag that starts at `from`: just past its ">", or the end.
std::size_t TagEnd(std::string_view page, std::size_t from) {
  // `quote` holds the open quote character, or 0 outside a value: in `<a title="x>y">` the first
  // ">" lies inside the value, so the tag ends at the last one.
  char quote = 0;
  for (std::size_t i = from; i < page.size(); ++i) {
    const char c = page[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      // Only a quote that opens a value quotes; a stray one in a name does not.
      if (i > 0 && (page[i - 1] == '=' || IsBlank(page[i - 1]))) quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return page.size();
}

} // namespace

std::vector<std::string_view> FindStartTags(std::string_view page, std::string_view name, std::size_t limit) {
  std::vector<std::string_view> tags;
  const std::string opening = "<" + std::string(name);
  std::size_t at = FindTextNoCase(opening, page);
  while (at != kNotFound && tags.size() < limit) {
    const std::size_t after = at + opening.size();
    // A character must follow the name, so "<abbr" does not match "a", and a "<a" at the very end
    // of the page is skipped.
    if (after < page.size() && EndsName(page[after])) {
      const std::size_t end = TagEnd(page, after);
      tags.push_back(page.substr(at, end - at));
      // The next search starts after this tag, so a "<name" inside its quoted value is not
      // returned.
      at = FindTextNoCase(opening, page, end);
    } else {
      at = FindTextNoCase(opening, page, after);
    }
  }
  return tags;
}

std::vector<TagAttribute> ReadTagAttributes(std::string_view tag) {
  std::vector<TagAttribute> attributes;
  std::size_t pos = 1;
  while (pos < tag.size() && !EndsName(tag[pos]))
    ++pos; // the tag's own name
  while (pos < tag.size()) {
    while (pos < tag.size() && (IsBlank(tag[pos]) || tag[pos] == '/'))
      ++pos;
    if (pos >= tag.size() || tag[pos] == '>') break;
    const std::size_t nameStart = pos;
    while (pos < tag.size() && !EndsName(tag[pos]))
      ++pos;
    // Only "=" can end a name at its first character here, since blanks and "/" were skipped and
    // ">" stopped the loop. It becomes a one-character name, which is dropped below.
    if (pos == nameStart) ++pos; // a stray "=": skip it
    TagAttribute attribute{AsciiLower(tag.substr(nameStart, pos - nameStart)), {}};
    while (pos < tag.size() && IsBlank(tag[pos]))
      ++pos;
    if (pos < tag.size() && tag[pos] == '=') {
      ++pos;
      while (pos < tag.size() && IsBlank(tag[pos]))
        ++pos;
      std::size_t valueStart = pos;
      std::size_t valueEnd = pos;
      if (pos < tag.size() && (tag[pos] == '"' || tag[pos] == '\'')) {
        const std::size_t close = tag.find(tag[pos], pos + 1);
        valueStart = pos + 1;
        // An unclosed quote makes the value run to the end of the tag slice.
        valueEnd = close == std::string_view::npos ? tag.size() : close;
        pos = close == std::string_view::npos ? tag.size() : close + 1;
      } else {
        while (pos < tag.size() && !IsBlank(tag[pos]) && tag[pos] != '>')
          ++pos;
        valueEnd = pos;
      }
      attribute.value = DecodeAttributeReferences(tag.substr(valueStart, valueEnd - valueStart));
    }
    if (!attribute.name.empty() && attribute.name != "=") attributes.push_back(std::move(attribute));
  }
  return attributes;
}

std::optional<std::string> AttributeValue(const std::vector<TagAttribute>& attributes,
                                          std::string_view name) {
  for (const TagAttribute& a : attributes) {
    if (a.name == name) return a.value;
  }
  return std::nullopt;
}

} // namespace lanshan::text
