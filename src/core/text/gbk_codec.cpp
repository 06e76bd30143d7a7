#include "text/gbk_codec.h"

#include "text/utf8.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace lanshan::text {

namespace {

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv_open failed: ") + from);
  }
  ~Converter() { iconv_close(cd_); }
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
      const int error = errno;
      in = inPtr;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (error == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

private:
  iconv_t cd_;
};

} // namespace

std::string ToGbkWithReferences(std::string_view utf8) {
  const std::string valid = MakeValidUtf8(utf8);
  Converter converter("GBK", "UTF-8");
  std::string out;
  out.reserve(valid.size());
  const char* in = valid.data();
  std::size_t inLeft = valid.size();
  while (!converter.Convert(in, inLeft, out)) {
    std::size_t pos = static_cast<std::size_t>(in - valid.data());
    const char32_t cp = NextCodePoint(valid, pos);
    out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    inLeft -= pos - static_cast<std::size_t>(in - valid.data());
    in = valid.data() + pos;
  }
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  Converter converter("UTF-8", "GB18030");
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  const char* in = gbk.data();
  std::size_t inLeft = gbk.size();
  while (!converter.Convert(in, inLeft, out)) {
    AppendUtf8(out, kReplacementChar);
    ++in;
    --inLeft;
  }
  return out;
}

} // namespace lanshan::text
