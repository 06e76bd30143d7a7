/*
 * Decodes UTF-8 one code point at a time, reading each malformed sequence as U+FFFD, and encodes
 * code points back to bytes. IsValidUtf8 and MakeValidUtf8 both walk the text with NextCodePoint.
 * They tell a genuine U+FFFD in the input from a bad sequence by comparing the bytes just consumed
 * with the three-byte encoding of U+FFFD.
 */
#include "core/text/utf8.h"

namespace lanshan::text {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

} // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  // pos must be below s.size(); every caller here loops while pos < s.size(), so a lead byte
  // always exists.
  const auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // Leads 0xC0 and 0xC1 can only start overlong two-byte forms, and leads from 0xF5 up only values
  // past U+10FFFF. They, like stray continuation bytes 0x80 to 0xBF, fall to the else branch as
  // one bad byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // A truncated sequence consumes only the bytes that belong to it.
  std::size_t i = 1;
  for (; i < length; ++i) {
    if (pos + i >= s.size() || !IsContinuation(static_cast<unsigned char>(s[pos + i]))) {
      // Example: E4 B8 41 stops at i = 2 and advances two bytes, so the 0x41 is read next as 'A'
      // rather than swallowed.
      pos += i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  }
  pos += length;
  // A complete sequence is consumed whole even when its value is rejected; minimum catches
  // overlong forms, e.g. E0 80 80 decodes to 0, below 0x800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementChar;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Values no decoder would accept are written as U+FFFD instead of being encoded.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

// A U+FFFD that was not written as such in the text marks a bad sequence.
bool IsBadSequence(char32_t cp, std::string_view bytes) {
  return cp == kReplacementChar && bytes != "\xEF\xBF\xBD";
}

} // namespace

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(s, pos);
    if (IsBadSequence(cp, s.substr(start, pos - start))) return false;
  }
  return true;
}

std::string MakeValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(s, pos);
    // Good sequences are copied byte for byte, so a genuine U+FFFD survives unchanged, while each
    // bad sequence, however long, becomes exactly one U+FFFD.
    if (IsBadSequence(cp, s.substr(start, pos - start)))
      AppendUtf8(out, kReplacementChar);
    else
      out.append(s.substr(start, pos - start));
  }
  return out;
}

} // namespace lanshan::text
