#pragma once
// news.ini: a small INI file with sections "sys" and "hosts". Section and key
// names are matched without regard to ASCII case, as the old format was.

#include <string>
#include <string_view>

namespace lanshan::settings {

inline constexpr char kIniFile[] = "news.ini";

// A missing file, section or key reads as empty text.
std::string ReadIniValue(const std::string& iniPath, std::string_view section, std::string_view key);

// Replaces or adds the key, keeping every other line; the file is replaced
// whole through a temporary file, so a crash never leaves half of it.
// Returns false when the file cannot be written.
bool WriteIniValue(const std::string& iniPath, std::string_view section, std::string_view key,
                   std::string_view value);

} // namespace lanshan::settings
