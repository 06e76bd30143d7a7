#pragma once
// UTF-8 walking that never trusts its input: a bad sequence reads as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it (at least one
// byte). Overlong forms, surrogates and values above U+10FFFF read as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t cp);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// The text with every invalid sequence replaced by U+FFFD.
std::string MakeValidUtf8(std::string_view s);

} // namespace lanshan::text
