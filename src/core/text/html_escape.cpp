/*
 * Turns arbitrary UTF-8 into HTML-safe text and attribute values by walking it code point by code
 * point. It also guards link addresses: DecodeAttributeReferences undoes the references a scheme
 * could hide behind, and SafeHttpUrl then admits only http(s). The result still needs
 * EscapeAttribute, which is the order the sanitizer uses.
 */
#include "core/text/html_escape.h"

#include "core/text/utf8.h"

#include <array>
#include <cctype>

namespace lanshan::text {

namespace {

// DEL and C0 controls go; tab, LF and CR survive only when keepWhitespace is set. C1 controls
// (U+0080–U+009F) are kept.
bool IsDroppedControl(char32_t cp, bool keepWhitespace) {
  if (cp == 0x7F) return true;
  if (cp >= 0x20) return false;
  return !(keepWhitespace && (cp == '\t' || cp == '\n' || cp == '\r'));
}

template <class Emit> void ForEachCodePoint(std::string_view value, Emit emit) {
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(value, pos);
    // Passes the original bytes as well, so a valid character is copied without re-encoding.
    emit(cp, value.substr(start, pos - start));
  }
}

// Only `text` is lowered, so `prefix` must be written in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

} // namespace

namespace {

// Text content keeps its line breaks; an attribute value also needs its quotes escaped.
std::string Escape(std::string_view value, bool attribute) {
  std::string out;
  out.reserve(value.size());
  ForEachCodePoint(value, [&](char32_t cp, std::string_view bytes) {
    if (IsDroppedControl(cp, !attribute)) return;
    switch (cp) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      if (attribute) {
        out += "&quot;";
        return;
      }
      // In text content, quotes are copied as they are.
      break;
    case '\'':
      if (attribute) {
        out += "&#39;";
        return;
      }
      break;
    // A U+FFFD, whether real or reported for bytes that do not decode, is written as its own
    // encoding, so those bytes are never copied through.
    case kReplacementChar:
      AppendUtf8(out, cp);
      return;
    }
    out.append(bytes);
  });
  return out;
}

} // namespace

std::string EscapeText(std::string_view value) {
  return Escape(value, false);
}

std::string EscapeAttribute(std::string_view value) {
  return Escape(value, true);
}

std::string DecodeAttributeReferences(std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, char32_t>, 8> kNamed{{{"amp", '&'},
                                                                                {"lt", '<'},
                                                                                {"gt", '>'},
                                                                                {"quot", '"'},
                                                                                {"apos", '\''},
                                                                                {"colon", ':'},
                                                                                {"tab", '\t'},
                                                                                {"newline", '\n'}}};
  std::string out;
  out.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    if (value[i] != '&') {
      out.push_back(value[i++]);
      continue;
    }
    std::size_t j = i + 1;
    if (j < value.size() && value[j] == '#') {
      ++j;
      const bool hex = j < value.size() && (value[j] == 'x' || value[j] == 'X');
      if (hex) ++j;
      const std::size_t digitsStart = j;
      char32_t cp = 0;
      while (j < value.size() && (hex ? std::isxdigit(static_cast<unsigned char>(value[j]))
                                      : std::isdigit(static_cast<unsigned char>(value[j])))) {
        const int digit = std::isdigit(static_cast<unsigned char>(value[j]))
                              ? value[j] - '0'
                              : std::tolower(static_cast<unsigned char>(value[j])) - 'a' + 10;
        // Accumulation stops once the value is past U+10FFFF, so a long digit run cannot overflow
        // char32_t; the digits are still consumed.
        if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        ++j;
      }
      // With no digits, as in "&#;" or "&#xg", the '&' is kept as a literal byte.
      if (j > digitsStart) {
        if (j < value.size() && value[j] == ';') ++j;
        // Code point 0 is replaced, never emitted as NUL.
        AppendUtf8(out, cp == 0 ? kReplacementChar : cp);
        i = j;
        continue;
      }
    } else {
      bool matched = false;
      for (const auto& [name, cp] : kNamed) {
        // Names match case-insensitively and need no ';', so "javascript&colon;" and
        // "javascript&COLON" both become "javascript:".
        if (StartsWithNoCase(value.substr(j), name)) {
          j += name.size();
          if (j < value.size() && value[j] == ';') ++j;
          AppendUtf8(out, cp);
          i = j;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    // Output is not rescanned: "&amp;colon;" decodes only to "&colon;".
    out.push_back(value[i++]);
  }
  return out;
}

std::string SafeHttpUrl(std::string_view url, std::string_view fallback) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!url.empty() && isSpace(url.front()))
    url.remove_prefix(1);
  while (!url.empty() && isSpace(url.back()))
    url.remove_suffix(1);
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return std::string(fallback);
  }
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else
    return std::string(fallback);
  if (url.size() == rest) return std::string(fallback);
  return MakeValidUtf8(url);
}

} // namespace lanshan::text
