// Marker search, tag removal, keyword tests and title similarity on arbitrary
// bytes. Beyond not crashing: the one-pass removals equal the delete-and-
// search-again loops, and the fast edit distance equals the classic table.
//
//   fuzz_text_helpers fuzz/corpus/text_helpers -max_total_time=120
#include "core/text/keyword_match.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"
#include "core/text/title_similarity.h"
#include "fuzz_support.h"
#include "text/edit_distance_reference.h" // tests/text

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using lanshan::fuzz::Check;

namespace {

std::string ReferenceRemoveTags(std::string s) {
  while (true) {
    const std::size_t a = s.find('<');
    const std::size_t b = a == std::string::npos ? a : s.find('>', a);
    if (b == std::string::npos) return s;
    s.erase(a, b - a + 1);
  }
}

std::string ReferenceRemoveAnchors(std::string s) {
  using lanshan::text::FindTextNoCase;
  for (int n = 0; n < 1001; ++n) {
    const std::size_t a = FindTextNoCase("<a ", s);
    const std::size_t b = a == std::string::npos ? a : FindTextNoCase("</a>", s, a);
    if (b == std::string::npos) break;
    s.erase(a, b - a + 4);
  }
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::text;
  const std::string_view input = lanshan::fuzz::InputText(data, size);
  // First line: a marker or keyword; the rest: the text.
  const std::size_t cut = input.find('\n');
  const std::string_view needle = cut == std::string_view::npos ? input.substr(0, 0) : input.substr(0, cut);
  const std::string_view text = cut == std::string_view::npos ? input : input.substr(cut + 1);

  const std::size_t found = FindTextNoCase(needle, text);
  Check(found == kNotFound || found + needle.size() <= text.size());
  (void)CutBetween(text, needle, "</");
  (void)CountOccurrences(needle, text);
  (void)ContainsAllWords(needle, text);
  (void)HighlightWords(text, needle);
  (void)ExtractHref(text);
  (void)StripTags(text);
  (void)RemoveTagsAndStrays(text);
  if (text.size() < 4096) {
    Check(RemoveTags(text) == ReferenceRemoveTags(std::string(text)));
    Check(RemoveAnchors(text) == ReferenceRemoveAnchors(std::string(text)));
  }
  const double similarity = TitleSimilarity(needle, text);
  Check(similarity >= 0.0 && similarity <= 1.0);
  if (needle.size() < 300 && text.size() < 300)
    Check(EditDistance(needle, text) == testing::ClassicEditDistance(needle, text));
  return 0;
}
