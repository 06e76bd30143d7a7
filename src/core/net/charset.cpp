/*
 * Turns page bytes into UTF-8 by a charset label. The label comes from the Content-Type header,
 * else from a <meta> tag in the first 8192 bytes, else from an XML declaration. DecodeToUtf8
 * normalises the label and picks a rule: UTF-8 and GB labels get built-in handling, and other
 * plausible labels go to text::DecodeCharset. Whatever cannot be converted falls back to the
 * DecodePageText rule: the bytes as they are when they are valid UTF-8, otherwise read as GB18030.
 */
#include "core/net/charset.h"

#include "core/text/gbk_codec.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lanshan::net {
namespace {

bool HasNonBlank(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
}

bool HasNonAscii(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The bytes in the named charset; the page rule when iconv does not know it.
std::string ConvertOrPageRule(const std::string& charset, std::string_view bytes) {
  // text::DecodeCharset gives an empty optional for a charset it cannot use, and the page rule
  // then stands in rather than the call failing.
  auto decoded = text::DecodeCharset(bytes, charset.c_str());
  return decoded ? std::move(*decoded) : DecodePageText(bytes);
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

// Counts of a body read as UTF-8: invalid sequences, valid multi-byte ones.
std::pair<std::size_t, std::size_t> Utf8Tally(std::string_view s) {
  // NextCodePoint moves pos past one sequence each time. A kReplacementChar result counts as
  // invalid unless the bytes at that position begin with the three bytes tested here. Any other
  // sequence longer than one byte counts as multi-byte.
  std::size_t invalid = 0, multiByte = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t at = pos;
    const char32_t cp = text::NextCodePoint(s, pos);
    if (cp == text::kReplacementChar && !s.substr(at).starts_with("\xEF\xBF\xBD"))
      ++invalid;
    else if (pos - at > 1)
      ++multiByte;
  }
  return {invalid, multiByte};
}

std::string DecodeDeclaredUtf8(std::string_view bytes) {
  // As an example, a GBK page labelled UTF-8 might tally 40 invalid and 3 multi-byte, so the page
  // rule reads it as GB18030. With 2 invalid and 300 multi-byte, the text stays UTF-8 with the 2
  // bad sequences replaced. A tie also keeps UTF-8.
  if (IsValidUtf8(bytes)) return DecodePageText(bytes);
  const auto [invalid, multiByte] = Utf8Tally(bytes);
  if (invalid > multiByte) return DecodePageText(bytes);
  return text::MakeValidUtf8(bytes);
}

// A <meta> tag that begins before this limit but ends after it is cut at the limit.
constexpr std::size_t kMetaScanBytes = 8192;

// Accepts upper case as well, unlike IsPlausibleName, because it scans raw markup before the
// result is lowered.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// Only spaces and tabs are stripped; carriage returns and other whitespace stay.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

} // namespace

std::string DecodePageText(std::string_view raw) {
  // A body of blanks only, even when valid UTF-8, goes through GbkToUtf8, and so do an empty body
  // and any invalid one.
  if (IsValidUtf8(raw) && HasNonBlank(raw)) return std::string(raw);
  return text::GbkToUtf8(raw);
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view charsetName) {
  // The label is trimmed, lowered and stripped of one pair of matching quotes, so ' "GBK" '
  // becomes gbk before any rule is chosen.
  std::string name = text::AsciiLower(Trim(charsetName));
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  if (IsUtf8Name(name)) return DecodeDeclaredUtf8(bytes);
  // Labels that fail IsPlausibleName, such as one holding a slash or a space, never reach iconv.
  if (name.empty() || IsGbName(name) || !IsPlausibleName(name)) return DecodePageText(bytes);
  if (IsWideName(name)) return ConvertOrPageRule(name, bytes);
  // Checked before the named conversion, so a page labelled iso-8859-1 whose body is valid UTF-8
  // with non-ASCII bytes is kept as it is. A pure-ASCII body goes on to the conversion.
  if (HasNonAscii(bytes) && IsValidUtf8(bytes)) return std::string(bytes);
  // Latin-1 and ASCII labels are converted as CP1252 (see IsLatinName); every other name reaches
  // iconv in lower case as written.
  return ConvertOrPageRule(IsLatinName(name) ? "CP1252" : name, bytes);
}

// Each "<meta" match is cut at its next '>', or at the end of the scanned head. The first
// "charset" in it must be followed, after optional blanks, by '='; blanks and quotes after the '='
// are skipped. So both <meta charset="gbk"> and content="text/html; charset=gbk" yield gbk. A tag
// without a usable value is passed over and the search resumes 5 bytes further on.
std::string MetaCharset(std::string_view html) {
  const std::string_view head = html.substr(0, kMetaScanBytes);
  for (std::size_t at = text::FindTextNoCase("<meta", head); at != text::kNotFound;
       at = text::FindTextNoCase("<meta", head, at + 5)) {
    const std::size_t close = head.find('>', at);
    const std::string_view tag = head.substr(at, close == std::string_view::npos ? head.npos : close - at);
    std::size_t p = text::FindTextNoCase("charset", tag);
    if (p == text::kNotFound) continue;
    p += 7;
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t'))
      ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '"' || tag[p] == '\''))
      ++p;
    std::size_t end = p;
    while (end < tag.size() && IsNameChar(tag[end]))
      ++end;
    if (end > p) return text::AsciiLower(tag.substr(p, end - p));
  }
  return {};
}

std::string DecodeHtml(std::string_view body, std::string_view contentType) {
  // A label from an earlier source wins even when a later source names another charset;
  // DecodeToUtf8 applies the same rules to a label from any of them.
  std::string name = CharsetFromContentType(contentType);
  if (name.empty()) name = MetaCharset(body);
  if (name.empty()) name = XmlDeclaredEncoding(body);
  return DecodeToUtf8(body, name);
}

std::string XmlDeclaredEncoding(std::string_view text) {
  // Only a declaration at the very start is read, and within it at most 256 bytes, or up to "?>"
  // when that comes sooner. The spaces, '=' and quotes after "encoding" are skipped together, so
  // encoding = "GB2312" gives gb2312.
  constexpr std::size_t kDeclarationBytes = 256;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!text.starts_with("<?xml")) return {};
  const std::string_view decl = text.substr(0, std::min(text.find("?>"), kDeclarationBytes));
  std::size_t p = decl.find("encoding");
  if (p == std::string_view::npos) return {};
  p += 8;
  while (p < decl.size() && (decl[p] == ' ' || decl[p] == '=' || decl[p] == '"' || decl[p] == '\''))
    ++p;
  std::size_t end = p;
  while (end < decl.size() && IsNameChar(decl[end]))
    ++end;
  return text::AsciiLower(decl.substr(p, end - p));
}

std::string CharsetFromContentType(std::string_view contentType) {
  // Each ';'-separated parameter is split at its first '=', and its name is compared in lower case
  // after trimming. For example, text/html; Charset="UTF-8" yields utf-8. A parameter without '='
  // is skipped, and when no charset parameter follows, the loop ends with an empty result.
  std::string_view rest = contentType;
  // Parameters follow the media type, each after a ';'.
  while (true) {
    const auto semi = rest.find(';');
    if (semi == std::string_view::npos) return {};
    rest.remove_prefix(semi + 1);
    std::string_view param = rest.substr(0, rest.find(';'));
    const auto eq = param.find('=');
    if (eq == std::string_view::npos) continue;
    if (text::AsciiLower(Trim(param.substr(0, eq))) != "charset") continue;
    std::string_view value = Trim(param.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return text::AsciiLower(Trim(value));
  }
}

} // namespace lanshan::net
