/*
 * Wraps an iconv descriptor in Converter, which converts until the first sequence it cannot take
 * and leaves `in` there. ToGbkWithReferences replaces each such character with a decimal numeric
 * reference and resumes after it. DecodeCharset writes U+FFFD for each failing byte and resumes
 * one byte on. GbkToUtf8 decodes as GB18030 and falls back to MakeValidUtf8 when iconv lacks that
 * charset.
 */
#include "core/text/gbk_codec.h"

#include "core/text/utf8.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace lanshan::text {

namespace {

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (usable()) iconv_close(cd_);
  }
  // iconv_open reports failure as (iconv_t)-1.
  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns false at a sequence it cannot take.
  bool Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      char* inPtr = const_cast<char*>(in);
      const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      // errno is saved at once because the append below may change it.
      const int error = errno;
      in = inPtr;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) continue;
      // E2BIG only means the buffer filled up; the loop drains it and goes on.
      if (error == E2BIG) continue;
      // Any other failure resets the shift state and stops with `in` at the bytes iconv could not
      // take.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  // Writes what a converter with shift state still holds.
  void Flush(std::string& out) {
    char buffer[64];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  }

private:
  iconv_t cd_;
};

} // namespace

std::string ToGbkWithReferences(std::string_view utf8) {
  // Made valid first, so every failing position holds a whole UTF-8 character for NextCodePoint to
  // step over.
  const std::string valid = MakeValidUtf8(utf8);
  Converter converter("GBK", "UTF-8");
  if (!converter.usable()) throw std::runtime_error("iconv cannot write GBK");
  std::string out;
  out.reserve(valid.size());
  const char* in = valid.data();
  std::size_t inLeft = valid.size();
  while (!converter.Convert(in, inLeft, out)) {
    std::size_t pos = static_cast<std::size_t>(in - valid.data());
    const char32_t cp = NextCodePoint(valid, pos);
    // E.g. U+1F600, absent from GBK, is written as "&#128512;" and its four UTF-8 bytes are
    // skipped.
    out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    inLeft -= pos - static_cast<std::size_t>(in - valid.data());
    in = valid.data() + pos;
  }
  return out;
}

std::optional<std::string> DecodeCharset(std::string_view bytes, const char* charset) {
  Converter converter("UTF-8", charset);
  if (!converter.usable()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  while (!converter.Convert(in, inLeft, out)) {
    AppendUtf8(out, kReplacementChar);
    // One byte is skipped per failure, so a stray lead byte at the very end yields a single
    // U+FFFD.
    ++in;
    --inLeft;
  }
  converter.Flush(out);
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  // GB18030, the superset, reads every GBK and GB2312 byte sequence.
  return DecodeCharset(gbk, "GB18030").value_or(MakeValidUtf8(gbk));
}

} // namespace lanshan::text
