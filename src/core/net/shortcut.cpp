#include "core/net/shortcut.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "core/net/charset.h"
#include "core/text/letter_escape.h"

namespace lanshan::net {
namespace {

// Shortcut files are tiny; anything bigger is not one.
constexpr std::uintmax_t kMaxShortcutBytes = 1u << 20;

constexpr std::size_t kIdListSizeOffset = 76;
constexpr std::size_t kIdListOffset = 78;
constexpr std::size_t kLocalBasePathField = 16;

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxShortcutBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

std::optional<std::uint32_t> ReadLe(std::string_view b, std::size_t at, std::size_t width) {
  if (at > b.size() || b.size() - at < width) return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < width; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// The NUL-terminated text at `at`; nullopt when it starts outside the data or
// its terminator is missing.
std::optional<std::string_view> CString(std::string_view b, std::size_t at) {
  if (at >= b.size()) return std::nullopt;
  const std::size_t end = b.find('\0', at);
  if (end == std::string_view::npos) return std::nullopt;
  return b.substr(at, end - at);
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  s = s.substr(s.size() - suffix.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The desktop-entry string escapes (\s \n \t \r \\).
std::string UnescapeValue(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\' || i + 1 >= v.size()) {
      out.push_back(v[i]);
      continue;
    }
    const char n = v[++i];
    if (const auto meant = text::LetterEscape(n, "sntr\\")) {
      out.push_back(*meant);
    } else {
      out.push_back('\\');
      out.push_back(n);
    }
  }
  return out;
}

// First word of an Exec command line: a quoted word may hold blanks and uses
// backslash to escape ", `, $ and \.
std::string FirstExecWord(std::string_view cmd) {
  std::size_t i = 0;
  while (i < cmd.size() && (cmd[i] == ' ' || cmd[i] == '\t'))
    ++i;
  std::string word;
  if (i < cmd.size() && cmd[i] == '"') {
    for (++i; i < cmd.size(); ++i) {
      const char c = cmd[i];
      if (c == '"') return word;
      if (c == '\\' && i + 1 < cmd.size()) {
        word.push_back(cmd[++i]);
        continue;
      }
      word.push_back(c);
    }
    return {}; // no closing quote: not a usable command line
  }
  while (i < cmd.size() && cmd[i] != ' ' && cmd[i] != '\t')
    word.push_back(cmd[i++]);
  return word;
}

bool IsExecutableFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

std::string LnkTargetPath(std::string_view b) {
  const auto idListSize = ReadLe(b, kIdListSizeOffset, 2);
  if (!idListSize) return {};
  const std::size_t linkInfo = kIdListOffset + *idListSize;
  const auto pathOffset = ReadLe(b, linkInfo + kLocalBasePathField, 4);
  if (!pathOffset) return {};
  const std::size_t pathStart = linkInfo + *pathOffset;
  const auto base = CString(b, pathStart);
  if (!base) return {};
  std::string target(*base);
  const std::size_t terminator = pathStart + base->size();
  if (terminator + 1 >= b.size()) return {}; // the byte after the path is missing
  const auto n = static_cast<unsigned char>(b[terminator + 1]);
  if (n != 0) {
    const auto suffix = CString(b, terminator + n + 1);
    if (!suffix) return {};
    target.append(*suffix);
  }
  // Paths in shell links are in the Windows code page (GBK here).
  return DecodePageText(target);
}

std::string DesktopExecProgram(std::string_view text) {
  bool inEntry = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = TrimBlanks(text.substr(pos, eol - pos));
    pos = eol + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || TrimBlanks(line.substr(0, eq)) != "Exec") continue;
    const std::string program = FirstExecWord(UnescapeValue(TrimBlanks(line.substr(eq + 1))));
    // A field code in place of the program leaves nothing to start.
    if (program.empty() || program.front() == '%') return {};
    return program;
  }
  return {};
}

std::string ResolveProgram(const std::string& program, std::string_view searchPath) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return program;
  std::size_t pos = 0;
  while (pos <= searchPath.size()) {
    std::size_t colon = searchPath.find(':', pos);
    if (colon == std::string_view::npos) colon = searchPath.size();
    const std::string_view dir = searchPath.substr(pos, colon - pos);
    pos = colon + 1;
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (IsExecutableFile(candidate)) return candidate.string();
  }
  return {};
}

std::string ShortcutTargetPath(const std::string& path) {
  const auto data = ReadSmallFile(path);
  if (!data) return {};
  if (EndsWithNoCase(path, ".desktop")) {
    const char* searchPath = std::getenv("PATH");
    return ResolveProgram(DesktopExecProgram(*data), searchPath ? searchPath : "");
  }
  return LnkTargetPath(*data);
}

} // namespace lanshan::net
