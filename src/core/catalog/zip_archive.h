#pragma once
// Reads members of a zip archive held in memory (stored or deflated), as
// found inside .xlsx workbooks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

class ZipArchive {
public:
  // Throws WorkbookError when the central directory is missing or damaged.
  explicit ZipArchive(std::string bytes);

  bool Has(std::string_view name) const;
  // The member's bytes; nullopt when absent. Throws WorkbookError on damage.
  std::optional<std::string> Read(std::string_view name) const;
  // The member's bytes handed to `sink` slice by slice as they are
  // inflated, so a big member is never held whole; false when absent.
  // Damage is found (and thrown) only after the slices before it were handed on.
  bool ReadInSlices(std::string_view name, const std::function<void(std::string_view)>& sink) const;

private:
  struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeader = 0;
  };
  const Entry* Find(std::string_view name) const;

  std::string bytes_;
  std::vector<Entry> entries_;
};

} // namespace lanshan::catalog
