// Sanitizer and title helpers on arbitrary bytes. Beyond not crashing, the
// output must hold no executable markup and must be stable when sanitized
// again.
//
//   fuzz_sanitizer fuzz/corpus/sanitizer -max_total_time=300
#include "core/pages/page_text.h"
#include "core/text/character_reference.h"
#include "core/text/gbk_codec.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"
#include "core/text/utf8.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

using lanshan::fuzz::Check;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Outside tags: no character that reorders the line, and every "&" starts a
// whole reference (a cut never leaves "&am" behind).
void CheckShownText(const std::string& text) {
  bool inTag = false;
  for (std::size_t p = 0; p < text.size();) {
    if (text[p] == '<') inTag = true;
    if (text[p] == '>') inTag = false;
    if (inTag) {
      ++p;
      continue;
    }
    if (text[p] == '&') Check(lanshan::text::CharacterReferenceLength(text, p) > 0);
    Check(!lanshan::text::IsBidiControl(lanshan::text::NextCodePoint(text, p)));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(lanshan::fuzz::InputText(data, size));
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
  CheckShownText(html);
  Check(text::SanitizeHtml(html) == html);

  const std::string inline_ = text::SanitizeInline(input);
  Check(Lower(inline_).find("<a") == std::string::npos && Lower(inline_).find("<img") == std::string::npos);

  const std::string url = text::SafeHttpUrl(input);
  Check(url == "#" || Lower(url).rfind("http", 0) == 0);
  Check(text::EscapeAttribute(input).find('"') == std::string::npos);

  if (size < 4096) {
    const std::string shortened = pages::ShortenTitle(inline_, static_cast<int>(size % 7));
    Check(shortened.size() <= inline_.size() + 5);
    CheckShownText(shortened);
    CheckShownText(std::string(pages::CutToShownWidth(inline_, size % 9)));
    (void)pages::DisplayWidth(input);
    (void)pages::CountOccurrences(input.substr(0, size % 5), input);
    (void)text::GbkToUtf8(input);
    (void)text::ToGbkWithReferences(input);
  }
  return 0;
}
