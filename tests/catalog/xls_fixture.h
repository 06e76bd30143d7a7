/*
 * Lays out BIFF records as little-endian byte strings and wraps the finished stream in a version 3
 * compound file. Build writes the worksheet's cell records first, because the workbook globals
 * must carry both the shared-string table those cells point into and the byte offset of the
 * worksheet within the stream. It then joins the globals, a BOUNDSHEET record patched with that
 * offset, the SST/EOF tail and the worksheet, in that order. BuildExcel95 follows the same order
 * with LABEL cells and byte-length names. Both end in CompoundFile, which writes the header, one
 * allocation-table sector, one directory sector and the stream sectors back to back.
 */
#pragma once
// Builds small Excel workbooks for the reader's tests: one "Workbook" stream
// of BIFF8 records (shared strings and numbers) inside a compound file with
// 512-byte sectors; also an Excel 95 "Book" stream, a password-protected
// workbook, and compound files holding only the streams given. Only what a
// reader needs is written.

#include "core/text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lanshan::catalog::testing {

using XlsCell = std::variant<std::monostate, std::string, double>;
using XlsRows = std::vector<std::vector<XlsCell>>;

class XlsBuilder {
public:
  // `passwordProtected`: a FILEPASS record (RC4 encryption header) after the BOF.
  static std::string Build(const std::string& sheetName, const XlsRows& rows,
                           bool passwordProtected = false) {
    std::vector<std::string> strings;
    std::string sheet;
    std::uint32_t lastRow = 0;
    std::uint16_t lastColumn = 0;
    // Cells are numbered by their place in `rows`; an empty (monostate) cell writes nothing but
    // keeps later cells in their columns. lastRow and lastColumn are one past the highest filled
    // row and column: a single value at row 2, column 0 gives 3 and 1, which go into the
    // DIMENSIONS record.
    for (std::uint16_t r = 0; r < rows.size(); ++r) {
      for (std::uint16_t c = 0; c < rows[r].size(); ++c) {
        const XlsCell& cell = rows[r][c];
        if (std::holds_alternative<std::monostate>(cell)) continue;
        lastRow = std::max<std::uint32_t>(lastRow, r + 1u);
        lastColumn = std::max<std::uint16_t>(lastColumn, static_cast<std::uint16_t>(c + 1));
        std::string body = U16(r) + U16(c) + U16(0);
        if (const auto* text = std::get_if<std::string>(&cell)) {
          // Every text gets a fresh shared-string index in order of appearance, so equal texts are
          // stored twice rather than shared.
          body += U32(static_cast<std::uint32_t>(strings.size()));
          strings.push_back(*text);
          sheet += Record(0x00FD, body); // LABELSST
        } else {
          const double value = std::get<double>(cell);
          char bytes[8];
          // The double's eight bytes are copied as they lie in memory, after the row, column and
          // format-index fields.
          std::memcpy(bytes, &value, 8);
          sheet += Record(0x0203, body + std::string(bytes, 8)); // NUMBER
        }
      }
    }
    // The worksheet substream is a BOF of kind 0x0010, then DIMENSIONS (first row 0, last row + 1
    // as 32-bit values, first column 0, last column + 1, a reserved zero), then the cells, then
    // EOF.
    sheet = Bof(0x0010) + Record(0x0200, U32(0) + U32(lastRow) + U16(0) + U16(lastColumn) + U16(0)) + sheet +
            Record(0x000A, "");

    // The SST body starts with the total and the unique count, equal here because no text is
    // shared. Each entry gives its length in UTF-16 units, then flag 0x01 for uncompressed 16-bit
    // characters, then the characters.
    std::string sst =
        U32(static_cast<std::uint32_t>(strings.size())) + U32(static_cast<std::uint32_t>(strings.size()));
    for (const std::string& s : strings) {
      const std::string utf16 = Utf16(s);
      sst += U16(static_cast<std::uint16_t>(utf16.size() / 2)) + '\x01' + utf16;
    }
    const std::string name16 = Utf16(sheetName);
    std::string head = Bof(0x0005);
    // FILEPASS goes straight after the workbook BOF, ahead of CODEPAGE and every other globals
    // record.
    if (passwordProtected) head += Record(0x002F, U16(1) + U16(1) + U16(1) + std::string(48, '\x5A'));
    head += Record(0x0042, U16(1200));
    // BOUNDSHEET is first built with offset 0 so that its size is known. Two zero bytes follow for
    // visibility and sheet type, then the name length in UTF-16 units and flag 0x01.
    const std::string sheetRecordStart =
        Record(0x0085, U32(0) + '\0' + '\0' + static_cast<char>(name16.size() / 2) + '\x01' + name16);
    const std::string tail = Record(0x00FC, sst) + Record(0x000A, "");
    // The worksheet follows head, BOUNDSHEET and the SST/EOF tail, so its offset in the stream is
    // their summed size. Without a password, head is 20 + 6 = 26 bytes. Patching the offset leaves
    // the record's size unchanged, so measuring before the patch is exact.
    const std::uint32_t sheetOffset =
        static_cast<std::uint32_t>(head.size() + sheetRecordStart.size() + tail.size());
    std::string boundSheet = sheetRecordStart;
    // Bytes 4 to 7 are the first body field, right after the 4-byte record header.
    boundSheet.replace(4, 4, U32(sheetOffset));
    return Compound({{"Workbook", head + boundSheet + tail + sheet}});
  }

  // An Excel 5.0/95 workbook: BIFF5 records in a stream named "Book", texts
  // in a code page instead of shared strings.
  static std::string BuildExcel95(const std::string& sheetName, const std::vector<std::string>& column) {
    std::string sheet;
    // LABEL cells go in column 0 with format index 0x0F. The length is the text's byte count, and
    // the bytes are written as given, with no conversion.
    for (std::uint16_t r = 0; r < column.size(); ++r)
      sheet += Record(0x0204, U16(r) + U16(0) + U16(0x0F) +
                                  U16(static_cast<std::uint16_t>(column[r].size())) + column[r]); // LABEL
    // Record 0x0000 spans rows 0 to column.size() and columns 0 to 1.
    sheet =
        Bof5(0x0010) +
        Record(0x0000, U16(0) + U16(static_cast<std::uint16_t>(column.size())) + U16(0) + U16(1) + U16(0)) +
        sheet + Record(0x000A, "");
    // Code page 1252 tells the reader how to decode the raw LABEL and sheet-name bytes.
    const std::string head = Bof5(0x0005) + Record(0x0042, U16(1252));
    // The name length is a single byte holding the name's byte count, with no encoding flag.
    std::string boundSheet =
        Record(0x0085, U32(0) + '\0' + '\0' + static_cast<char>(sheetName.size()) + sheetName);
    const std::string tail = Record(0x000A, "");
    // The offset is the size of head plus BOUNDSHEET plus EOF. boundSheet.size() is read before
    // replace, which does not change the size.
    boundSheet.replace(4, 4, U32(static_cast<std::uint32_t>(head.size() + boundSheet.size() + tail.size())));
    return Compound({{"Book", head + boundSheet + tail + sheet}});
  }

  // A compound file of the given streams, in order (names and bytes).
  static std::string Compound(const std::vector<std::pair<std::string, std::string>>& streams) {
    return CompoundFile(streams);
  }

private:
  static std::string U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
  static std::string U32(std::uint32_t v) {
    return U16(static_cast<std::uint16_t>(v)) + U16(static_cast<std::uint16_t>(v >> 16));
  }
  static std::string Record(std::uint16_t type, const std::string& body) {
    // The record header is the type and then the body length, both 16-bit; the cast keeps only the
    // low 16 bits of body.size().
    return U16(type) + U16(static_cast<std::uint16_t>(body.size())) + body;
  }
  static std::string Bof5(std::uint16_t kind) {
    // The BIFF5 BOF body is version 0x0500, the caller's kind and two further 16-bit fields, 8
    // bytes in all.
    return Record(0x0809, U16(0x0500) + U16(kind) + U16(0x0DBB) + U16(0x07CC));
  }
  static std::string Bof(std::uint16_t kind) {
    // The BIFF8 BOF body has version 0x0600, the kind and two 32-bit fields after the 16-bit ones:
    // 16 body bytes, 20 with the header.
    return Record(0x0809, U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6));
  }
  static std::string Utf16(const std::string& utf8) {
    std::string out;
    // NextCodePoint advances `at` itself. Code points above U+FFFF become a surrogate pair:
    // U+1F600 minus 0x10000 is 0xF600, which gives high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
    // 0x200 = 0xDE00.
    for (std::size_t at = 0; at < utf8.size();) {
      char32_t cp = text::NextCodePoint(utf8, at);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        out += U16(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
        cp = 0xDC00 + (cp & 0x3FF);
      }
      out += U16(static_cast<std::uint16_t>(cp));
    }
    return out;
  }

  // Sector 0: allocation table; sector 1: directory (up to three streams);
  // sectors 2…: the streams, each at least 4096 bytes so that it lives in
  // ordinary sectors.
  static std::string CompoundFile(const std::vector<std::pair<std::string, std::string>>& streams) {
    constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    // Each entry is 128 bytes. It holds the UTF-16 name and terminator padded to 64 bytes, then
    // the name's byte length with terminator (exact for ASCII names), type and colour 1. Then come
    // no left sibling, the given right sibling and child, and zeroed class id, state bits and
    // timestamps. It ends with the start sector, the size and a zero high size word.
    const auto entry = [](const std::string& name, char type, std::uint32_t right, std::uint32_t child,
                          std::uint32_t start, std::uint32_t size) {
      std::string e = Utf16(name) + U16(0);
      e.resize(64, '\0');
      e += U16(static_cast<std::uint16_t>(name.size() * 2 + 2)) + type + '\x01';
      e += U32(0xFFFFFFFF) + U32(right) + U32(child) + std::string(16 + 4 + 16, '\0');
      return e + U32(start) + U32(size) + U32(0);
    };
    // FAT entry 0 marks sector 0 as the table itself, and entry 1 ends the directory's one-sector
    // chain.
    std::string fat = U32(kFatSector) + U32(kEnd);
    std::string directory = entry("Root Entry", 5, kFree, 1, kEnd, 0);
    std::string data;
    for (std::size_t i = 0; i < streams.size(); ++i) {
      std::string stream = streams[i].second;
      // The recorded size includes the zero padding up to 4096 but not the rounding to 512. A
      // 5000-byte stream records 5000 and takes 10 sectors.
      if (stream.size() < 4096) stream.resize(4096, '\0');
      const std::uint32_t size = static_cast<std::uint32_t>(stream.size());
      stream.resize((stream.size() + 511) / 512 * 512, '\0');
      // Sector numbers count from the sector after the header. Streams follow the FAT and
      // directory sectors, so the first stream starts at sector 2 and each later one starts where
      // the previous one ended.
      const std::uint32_t first = static_cast<std::uint32_t>(2 + data.size() / 512);
      const std::uint32_t sectors = static_cast<std::uint32_t>(stream.size() / 512);
      // Chains are contiguous: sector first + k points to first + k + 1, and the last sector holds
      // kEnd. A 10-sector stream at sector 2 gives entries 3 to 11, then kEnd.
      for (std::uint32_t k = 0; k < sectors; ++k)
        fat += U32(k + 1 == sectors ? kEnd : first + k + 1);
      // Stream entries sit at directory indexes 1, 2 and 3 and link as a chain of right siblings;
      // the last one has no sibling.
      const std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree;
      directory += entry(streams[i].first, 2, right, kFree, first, size);
      data += stream;
    }
    // The single FAT sector holds 128 entries; the rest are filled with 0xFF bytes, which is
    // kFree.
    fat.resize(512, '\xFF');
    // Unused slots in the directory sector get an empty entry with no siblings and no child.
    while (directory.size() < 512)
      directory += std::string(64 + 2 + 2, '\0') + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) +
                   std::string(16 + 4 + 16 + 4 + 4 + 4, '\0');

    // The header holds the signature, a zero class id, minor version 0x3E, major version 3, the
    // byte-order mark, sector shift 9 (512 bytes) and mini sector shift 6.
    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0');
    header += U16(0x003E) + U16(0x0003) + U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0');
    // No directory-sector count, one FAT sector, the directory at sector 1, a mini-stream cutoff
    // of 4096, no mini FAT and no DIFAT sectors.
    header += U32(0) + U32(1) + U32(1) + U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(kEnd) + U32(0);
    // The first DIFAT slot names sector 0 as the FAT; the other 108 slots are free, which fills
    // the header to exactly 512 bytes.
    header += U32(0);
    for (int i = 1; i < 109; ++i)
      header += U32(kFree);
    return header + fat + directory + data;
  }
};

} // namespace lanshan::catalog::testing
