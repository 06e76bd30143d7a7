/*
 * Reads and writes single key values of an INI file, line by line. Both functions load the whole
 * file with ReadLines and track whether they are inside the wanted section through SectionName.
 * Keys are matched by KeyOf without regard to case. Writing edits the line list in memory and
 * saves it whole through a temporary file with CRLF endings.
 */
#include "core/settings/ini_file.h"

#include "core/store/database.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace lanshan::settings {

namespace {

// A line of only whitespace trims to empty.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Strips a trailing CR so CRLF files parse like LF ones; a missing file gives no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "[name]" gives name; anything else is not a section header.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = Trim(line.substr(1, line.size() - 2));
  return true;
}

// A line without '=' is not a key line. Both sides are trimmed, so " Host = a.b " matches the key
// "host" and gives the value "a.b".
bool KeyOf(std::string_view line, std::string_view key, std::string_view* value) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  if (!store::EqualsNoCase(Trim(line.substr(0, equals)), key)) return false;
  if (value) *value = Trim(line.substr(equals + 1));
  return true;
}

} // namespace

std::string ReadIniValue(const std::string& iniPath, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (const auto& line : ReadLines(iniPath)) {
    std::string_view name;
    if (SectionName(line, name)) {
      // A later header of the same name enters the section again, so repeated sections are all
      // searched and the first match wins.
      inSection = store::EqualsNoCase(name, section);
      continue;
    }
    std::string_view value;
    if (inSection && KeyOf(line, key, &value)) return std::string(value);
  }
  return {};
}

bool WriteIniValue(const std::string& iniPath, std::string_view section, std::string_view key,
                   std::string_view value) {
  auto lines = ReadLines(iniPath);
  const std::string entry = std::string(key) + "=" + std::string(value);

  bool inSection = false;
  bool written = false;
  // Points past the header or past the section's last non-blank line. For "[sys]", "a=1", "",
  // "[hosts]" it ends at 2, so a new entry goes before the blank line.
  std::size_t sectionEnd = std::string::npos; // line after the last line of the section
  // Stops at the first match, so later duplicates of the key keep their old values.
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    std::string_view name;
    if (SectionName(lines[i], name)) {
      inSection = store::EqualsNoCase(name, section);
      // A repeated section moves the insertion point to its later occurrence.
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (KeyOf(lines[i], key, nullptr)) {
      lines[i] = entry;
      written = true;
    } else if (!Trim(lines[i]).empty()) {
      sectionEnd = i + 1;
    }
  }
  if (!written) {
    if (sectionEnd == std::string::npos) {
      // A blank line separates the new section from earlier content, unless the file is empty or
      // already ends with a blank line.
      if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    }
  }

  const std::string temporary = iniPath + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
      out << line << "\r\n";
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  // On a failed rename the temporary file is removed; the file at `iniPath` is not replaced.
  if (std::rename(temporary.c_str(), iniPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

} // namespace lanshan::settings
