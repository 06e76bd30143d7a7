#include "core/catalog/website_address.h"

#include "core/text/gbk_width.h"
#include "core/text/text_search.h"

namespace lanshan::catalog {

namespace {

std::string TrimmedWithoutApostrophes(std::string_view typed) {
  std::string out;
  for (char c : text::TrimBlanks(typed))
    if (c != '\'') out += c;
  return out;
}

// Overlapping: after each find the search resumes one character after its start.
int CountOverlapping(std::string_view text, std::string_view part) {
  int count = 0;
  // Example: in "a////b" the part "//" is found at 1, 2 and 3, giving 3.
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

bool AllowedAddressChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&*+-./:=?@\\_~").find(c) != std::string_view::npos;
}

bool HasScheme(std::string_view address) {
  return text::StartsWithNoCase(address, "http://") || text::StartsWithNoCase(address, "https://");
}

WebsiteInput Refuse(const char* message) {
  return {false, message, {}, {}};
}

} // namespace

WebsiteInput CheckWebsiteInput(std::string_view typedName, std::string_view typedAddress) {
  const std::string name = TrimmedWithoutApostrophes(typedName);
  std::string address = TrimmedWithoutApostrophes(typedAddress);
  if (name.empty()) return Refuse("请输入网站名");
  const std::string folded = text::AsciiLower(address);
  if (address.empty() || folded == "http://" || folded == "https://") return Refuse("请输入网站地址");
  const std::size_t dot = address.find('.');
  if (dot == std::string::npos || dot == 0) return Refuse("网址输入错误!");
  // Lengths count as the stored text used to: two for a character beyond ASCII.
  if (text::GbkWidth(address) <= 5) return Refuse("网址输入错误!");
  if (!HasScheme(address)) address = "http://" + address;
  // Lowering comes after the scheme is added and before the character check, so upper-case ASCII
  // passes while non-ASCII characters are refused.
  address = text::AsciiLower(address);
  // The scheme itself supplies one "://", one ":/" and one "//", so a second of any of them, or
  // any "::", marks the address as malformed.
  bool wrong = CountOverlapping(address, "://") >= 2 || CountOverlapping(address, ":/") >= 2 ||
               CountOverlapping(address, "//") >= 2 || CountOverlapping(address, "::") >= 1;
  for (char c : address)
    wrong = wrong || !AllowedAddressChar(c);
  if (wrong) return Refuse("网址输入有错，请仔细检查!");
  return {true, {}, name, address};
}

} // namespace lanshan::catalog
