#include "net/charset.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace lanshan::net {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

bool HasNonBlank(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

bool HasNonAscii(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Used only if iconv cannot open a converter at all: ASCII survives, the
// rest becomes U+FFFD, so callers still get valid UTF-8.
std::string AsciiOnly(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char c : in) {
    if (static_cast<unsigned char>(c) < 0x80)
      out.push_back(c);
    else
      out.append(kReplacement);
  }
  return out;
}

// Runs the converter over the whole input; every byte that does not decode
// (or an incomplete sequence at the end) becomes one U+FFFD and the
// conversion resumes at the next byte.
std::string Convert(iconv_t cd, std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  std::array<char, 4096> buf;
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf.data();
    std::size_t dstLeft = buf.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf.data(), buf.size() - dstLeft);
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ, EINVAL or anything unexpected: skip one byte and start afresh.
    out.append(kReplacement);
    ++src;
    --srcLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a converter that keeps shift state.
  char* dst = buf.data();
  std::size_t dstLeft = buf.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf.data(), buf.size() - dstLeft);
  return out;
}

// Empty optional-like result: `ok` is false when iconv does not know the name.
std::string ConvertFrom(const char* charset, std::string_view in, bool& ok) {
  iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ok = false;
    return {};
  }
  ok = true;
  std::string out = Convert(cd, in);
  iconv_close(cd);
  return out;
}

std::string Gb18030ToUtf8(std::string_view in) {
  bool ok = false;
  std::string out = ConvertFrom("GB18030", in, ok);
  return ok ? out : AsciiOnly(in);
}

bool IsUtf8Name(std::string_view n) {
  return n == "utf-8" || n == "utf8" || n == "unicode-1-1-utf-8";
}

bool IsGbName(std::string_view n) {
  static constexpr std::array<std::string_view, 13> kNames = {
      "gb2312",   "gbk",         "gb18030", "cp936",   "x-gbk",           "euc-cn",   "x-euc-cn",
      "csgb2312", "windows-936", "ms936",   "chinese", "csiso58gb231280", "iso-ir-58"};
  return std::find(kNames.begin(), kNames.end(), n) != kNames.end();
}

bool IsWideName(std::string_view n) {
  return n.starts_with("utf-16") || n.starts_with("utf16") || n.starts_with("utf-32") ||
         n.starts_with("utf32") || n.starts_with("ucs-2") || n.starts_with("ucs-4") || n == "unicode" ||
         n == "unicodefffe";
}

// Labels that browsers read as windows-1252; iconv's strict ASCII or
// Latin-1 would lose the characters such pages really use.
bool IsLatinName(std::string_view n) {
  return n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "l1" || n == "us-ascii" ||
         n == "ascii" || n == "iso_8859-1" || n == "cp1252" || n == "windows-1252";
}

// A charset name from the network goes to iconv only if it looks like one;
// this keeps "//TRANSLIT" and similar suffixes out.
bool IsPlausibleName(std::string_view n) {
  if (n.empty() || n.size() > 40) return false;
  return std::all_of(n.begin(), n.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
  });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if (!IsContinuation(p[i + k])) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += len;
  }
  return true;
}

std::string DecodePageText(std::string_view raw) {
  if (IsValidUtf8(raw) && HasNonBlank(raw)) return std::string(raw);
  return Gb18030ToUtf8(raw);
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view charsetName) {
  std::string name = Lower(Trim(charsetName));
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  if (name.empty() || IsUtf8Name(name) || IsGbName(name) || !IsPlausibleName(name))
    return DecodePageText(bytes);
  if (IsWideName(name)) {
    bool ok = false;
    std::string out = ConvertFrom(name.c_str(), bytes, ok);
    return ok ? out : DecodePageText(bytes);
  }
  if (HasNonAscii(bytes) && IsValidUtf8(bytes)) return std::string(bytes);
  bool ok = false;
  std::string out = ConvertFrom(IsLatinName(name) ? "CP1252" : name.c_str(), bytes, ok);
  return ok ? out : DecodePageText(bytes);
}

std::string CharsetFromContentType(std::string_view contentType) {
  std::string_view rest = contentType;
  // Parameters follow the media type, each after a ';'.
  while (true) {
    const auto semi = rest.find(';');
    if (semi == std::string_view::npos) return {};
    rest.remove_prefix(semi + 1);
    std::string_view param = rest.substr(0, rest.find(';'));
    const auto eq = param.find('=');
    if (eq == std::string_view::npos) continue;
    if (Lower(Trim(param.substr(0, eq))) != "charset") continue;
    std::string_view value = Trim(param.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return Lower(Trim(value));
  }
}

} // namespace lanshan::net
