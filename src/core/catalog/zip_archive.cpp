/*
 * Parses a zip archive held in memory. The constructor finds the end record by scanning backwards
 * from the end of the buffer, then walks the central directory and records each member's name,
 * flags, method, CRC, sizes and local-header offset. A read finds a member by exact name and
 * follows its local header to the packed data. Stored data is passed on as is and deflated data is
 * inflated in 64 KiB slices; each slice goes to a sink while its length and CRC-32 are tallied.
 * The archive owns the byte buffer, and every read works from it.
 */
#include "core/catalog/zip_archive.h"

#include "core/catalog/workbook.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace lanshan::catalog {

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// Members of a list workbook are small; anything bigger is refused rather
// than inflated into memory.
constexpr std::uint64_t kMaxMemberSize = 1024ull * 1024 * 1024;

[[noreturn]] void Damaged() {
  throw WorkbookError("文件已损坏或不完整");
}

// Reads `width` bytes at `at` as a little-endian unsigned number, starting from the highest byte
// and shifting left; bytes 01 02 with width 2 give 0x0201. Throws through Damaged when the read
// would pass the end, so every fixed-offset field below is bounds-checked.
std::uint32_t Le(std::string_view bytes, std::size_t at, int width) {
  if (at + width > bytes.size()) Damaged();
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

} // namespace

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes)) {
  const std::string_view data(bytes_);
  // A buffer shorter than the 22-byte fixed part of the end record cannot hold one.
  if (data.size() < 22) Damaged();
  // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
  std::size_t end = std::string_view::npos;
  // The earliest offset the end record could start at; 0 when the buffer is shorter than the
  // largest possible comment.
  const std::size_t lowest = data.size() > 22 + 65535 ? data.size() - 22 - 65535 : 0;
  // The post-decrement makes size-22 the first offset tested, and the loop goes down to `lowest`
  // inclusive, so the match nearest the end wins.
  for (std::size_t at = data.size() - 22 + 1; at-- > lowest;) {
    if (Le(data, at, 4) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) Damaged();
  // The directory's entry count sits at offset 10 of the end record and its start offset at offset
  // 16.
  const std::uint32_t count = Le(data, end + 10, 2);
  std::size_t at = Le(data, end + 16, 4);
  if (count == 0xFFFF || at == 0xFFFFFFFF) throw WorkbookError("不支持的工作簿格式(ZIP64)");
  // Each directory entry has a 46-byte fixed part followed by its name, extra field and comment;
  // `at` advances past all four.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Le(data, at, 4) != kDirectoryEntry) Damaged();
    Entry entry;
    entry.flags = static_cast<std::uint16_t>(Le(data, at + 8, 2));
    entry.method = static_cast<std::uint16_t>(Le(data, at + 10, 2));
    entry.crc = Le(data, at + 16, 4);
    entry.compressedSize = Le(data, at + 20, 4);
    entry.size = Le(data, at + 24, 4);
    const std::size_t nameLength = Le(data, at + 28, 2);
    const std::size_t extraLength = Le(data, at + 30, 2);
    const std::size_t commentLength = Le(data, at + 32, 2);
    entry.localHeader = Le(data, at + 42, 4);
    // Checked here because substr would quietly shorten an overrunning name instead of throwing.
    if (at + 46 + nameLength > data.size()) Damaged();
    entry.name = std::string(data.substr(at + 46, nameLength));
    entries_.push_back(std::move(entry));
    // The extra field and comment are skipped unread; an overrun surfaces in the next entry's Le
    // call.
    at += 46 + nameLength + extraLength + commentLength;
  }
}

// Linear search comparing names byte for byte; with duplicate names the first entry in directory
// order is returned.
const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

bool ZipArchive::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

std::optional<std::string> ZipArchive::Read(std::string_view name) const {
  std::string out;
  // Every slice is appended to `out`; when damage is thrown partway, the partial string is
  // discarded along with the exception.
  if (!ReadInSlices(name, [&](std::string_view slice) { out.append(slice); })) return std::nullopt;
  return out;
}

bool ZipArchive::ReadInSlices(std::string_view name,
                              const std::function<void(std::string_view)>& sink) const {
  const Entry* entry = Find(name);
  if (!entry) return false;
  // Bit 0 of the general-purpose flags marks an encrypted member, which is reported as a protected
  // workbook.
  if (entry->flags & 1) throw WorkbookError(kProtectedWorkbook);
  if (entry->size > kMaxMemberSize || entry->compressedSize == 0xFFFFFFFF) throw WorkbookError("工作簿过大");
  const std::string_view data(bytes_);
  const std::size_t header = entry->localHeader;
  if (Le(data, header, 4) != kLocalHeader) Damaged();
  // The data starts after the 30-byte fixed local header plus the local name and extra lengths,
  // which can differ from those in the directory.
  const std::size_t start = header + 30 + Le(data, header + 26, 2) + Le(data, header + 28, 2);
  // Written as a subtraction so that start plus the compressed size cannot overflow.
  if (start > data.size() || entry->compressedSize > data.size() - start) Damaged();
  const std::string_view packed = data.substr(start, entry->compressedSize);

  std::uint64_t size = 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto hand = [&](std::string_view slice) {
    size += slice.size();
    if (size > entry->size) Damaged(); // the declared size is only believed as far as the data goes
    crc = crc32(crc, reinterpret_cast<const Bytef*>(slice.data()), static_cast<uInt>(slice.size()));
    sink(slice);
  };
  if (entry->method == 0) {
    hand(packed);
  } else if (entry->method == 8) {
    z_stream stream{};
    // Negative window bits select raw deflate with no zlib header, as zip members store it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw WorkbookError("无法解压工作簿");
    // Ends the inflation on every way out, thrown ones included.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> inflating(&stream, inflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    char slice[64 * 1024];
    // Each inflate call fills at most one 64 KiB slice; any result other than Z_OK ends the loop,
    // and the final slice produced with Z_STREAM_END is still handed on.
    while (rc == Z_OK) {
      stream.next_out = reinterpret_cast<Bytef*>(slice);
      stream.avail_out = sizeof slice;
      rc = inflate(&stream, Z_NO_FLUSH);
      if (rc == Z_OK || rc == Z_STREAM_END) hand(std::string_view(slice, sizeof slice - stream.avail_out));
    }
    // Input that runs out before the stream ends, or corrupt data, leaves rc at an error code
    // here.
    if (rc != Z_STREAM_END) Damaged();
  } else {
    throw WorkbookError("不支持的压缩方式");
  }
  if (size != entry->size || crc != entry->crc) Damaged();
  return true;
}

} // namespace lanshan::catalog
