// Sanitizer and title helpers on arbitrary bytes. Beyond not crashing, the
// output must hold no executable markup and must be stable when sanitized
// again.
//
//   fuzz_sanitizer fuzz/corpus/sanitizer -max_total_time=300
#include "pages/page_text.h"
#include "text/gbk_codec.h"
#include "text/html_escape.h"
#include "text/html_sanitizer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  using namespace lanshan;

  const std::string html = text::SanitizeHtml(input);
  const std::string lower = Lower(html);
  // Every tag left is one the sanitizer writes itself; text may say anything.
  for (std::size_t p = lower.find('<'); p != std::string::npos; p = lower.find('<', p + 1)) {
    const std::size_t end = lower.find('>', p);
    Check(end != std::string::npos);
    const std::string tag = lower.substr(p, end - p + 1);
    const bool attributed = tag.rfind("<a href=\"http", 0) == 0 || tag.rfind("<img src=\"http", 0) == 0;
    bool plain = false;
    for (const char* name : {"em", "b", "i", "strong", "u", "font", "br", "a"})
      plain = plain || tag == "<" + std::string(name) + ">" || tag == "</" + std::string(name) + ">";
    Check(plain || attributed);
    Check(tag.find('<', 1) == std::string::npos);
  }
  Check(html.find('\0') == std::string::npos);
  Check(text::SanitizeHtml(html) == html);

  const std::string inline_ = text::SanitizeInline(input);
  Check(Lower(inline_).find("<a") == std::string::npos && Lower(inline_).find("<img") == std::string::npos);

  const std::string url = text::SafeHttpUrl(input);
  Check(url == "#" || Lower(url).rfind("http", 0) == 0);
  Check(text::EscapeAttribute(input).find('"') == std::string::npos);

  if (size < 4096) {
    const std::string shortened = pages::ShortenTitle(inline_, static_cast<int>(size % 7));
    Check(shortened.size() <= inline_.size() + 5);
    (void)pages::DisplayWidth(input);
    (void)pages::CountOccurrences(input.substr(0, size % 5), input);
    (void)text::GbkToUtf8(input);
    (void)text::ToGbkWithReferences(input);
  }
  return 0;
}
