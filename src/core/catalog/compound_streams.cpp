#include "core/catalog/compound_streams.h"

#include "core/text/utf8.h"

#include <cstdint>

namespace lanshan::catalog {

namespace {

constexpr std::size_t kEntrySize = 128;

unsigned Le16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

} // namespace

std::vector<std::string> CompoundStreamNames(std::string_view file) {
  // Directory entries are 128 bytes and sectors start at multiples of 512
  // after the header, so every entry sits on a 128-byte boundary. Checking
  // each boundary avoids following a sector chain that may be damaged.
  std::vector<std::string> names;
  if (file.size() < 512) return names;
  const std::size_t sectorSize = Le16(file, 30) == 12 ? 4096 : 512;
  for (std::size_t at = sectorSize; at + kEntrySize <= file.size(); at += kEntrySize) {
    const unsigned nameBytes = Le16(file, at + 64);
    const unsigned type = static_cast<unsigned char>(file[at + 66]);
    if (nameBytes < 4 || nameBytes > 64 || nameBytes % 2 || (type != 1 && type != 2 && type != 5)) continue;
    std::string name;
    bool clean = true;
    for (std::size_t i = 0; i + 2 < nameBytes && clean; i += 2) {
      const unsigned unit = Le16(file, at + i);
      clean = unit != 0 && (unit < 0xD800 || unit > 0xDFFF);
      if (clean) text::AppendUtf8(name, static_cast<char32_t>(unit));
    }
    if (clean && Le16(file, at + nameBytes - 2) == 0) names.push_back(std::move(name));
  }
  return names;
}

} // namespace lanshan::catalog
