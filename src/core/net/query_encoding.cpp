#include "core/net/query_encoding.h"

namespace lanshan::net {
namespace {

bool IsKept(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
  case '*':
  case '.':
  case '_':
  case '-':
  case '$':
  case '!':
  case '\'':
  case '(':
  case ')':
  case '@':
    return true;
  default:
    return false;
  }
}

} // namespace

std::string EncodeQueryValue(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsKept(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

} // namespace lanshan::net
