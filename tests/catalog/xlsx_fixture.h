/*
 * Wraps the given sheet XML, and shared-string XML if any, in a fixed one-sheet workbook and its
 * relationship part, then packs every part as a stored zip member. Zip writes each local header
 * with its data and records that header's offset in the matching central-directory entry. It
 * closes with the end record, which needs the directory's size and start.
 */
#pragma once
// Builds .xlsx workbooks from the XML of their sheet (and shared strings)
// for the reader's tests, as other programs might write them: members
// stored uncompressed in a zip archive.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::catalog::testing {

class XlsxBuilder {
public:
  // `rowsXml` goes inside <sheetData>; `sharedXml` lists the <si> items.
  static std::string Build(const std::string& rowsXml, const std::string& sharedXml = std::string()) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    std::vector<std::pair<std::string, std::string>> members{
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook " + ns +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + rowsXml + "</sheetData></worksheet>"}};
    // The shared-string part is added only when `sharedXml` is non-empty, so sheets without shared
    // strings are tested without that part.
    if (!sharedXml.empty())
      members.emplace_back("xl/sharedStrings.xml",
                           "<?xml version=\"1.0\"?><sst " + ns + ">" + sharedXml + "</sst>");
    return Zip(members);
  }

private:
  static std::string U16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  }
  static std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
  // Reflected CRC-32 with polynomial 0xEDB88320, all-ones start and a final inversion, as zip
  // uses. The expression 0u - (crc & 1u) is all ones when the low bit is set, so the polynomial is
  // xored in without a branch.
  static std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }
  static std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out, directory;
    for (const auto& [name, data] : members) {
      const std::uint32_t size = static_cast<std::uint32_t>(data.size());
      // These fields are shared by both headers: version 20, no flags, method 0 (stored), zero
      // time and date, the CRC, and equal compressed and uncompressed sizes since nothing is
      // compressed.
      const std::string common = U16(20) + U16(0) + U16(0) + U32(0) + U32(Crc32(data)) + U32(size) +
                                 U32(size) + U16(static_cast<std::uint32_t>(name.size())) + U16(0);
      // The offset is taken before this member's local header is appended, so it points at that
      // header.
      directory += U32(0x02014b50) + U16(20) + common + U16(0) + U16(0) + U16(0) + U32(0) +
                   U32(static_cast<std::uint32_t>(out.size())) + name;
      out += U32(0x04034b50) + common + name + data;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(members.size());
    // The end record holds zero disk numbers, the member count twice, the directory's size, and
    // its offset, which is out.size() because the directory comes right after the last member.
    return out + directory + U32(0x06054b50) + U16(0) + U16(0) + U16(count) + U16(count) +
           U32(static_cast<std::uint32_t>(directory.size())) + U32(static_cast<std::uint32_t>(out.size())) +
           U16(0);
  }
};

} // namespace lanshan::catalog::testing
