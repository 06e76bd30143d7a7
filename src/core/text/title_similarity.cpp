#include "text/title_similarity.h"

#include "text/gbk_width.h"
#include "text/text_search.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace lanshan::text {

namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBits = 64;
constexpr Word kHighBit = Word{1} << (kWordBits - 1);
constexpr char32_t kNoKey = 0xFFFFFFFF; // never produced by the decoder

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size())
    out.push_back(NextCodePoint(s, pos));
  return out;
}

// For each distinct character of the pattern, the bit mask of the rows that
// hold it, one word per block of 64 rows. Open addressing on the code point.
class MatchMasks {
public:
  explicit MatchMasks(const std::vector<char32_t>& pattern)
      : blocks_((pattern.size() + kWordBits - 1) / kWordBits) {
    std::size_t capacity = 16;
    while (capacity < pattern.size() * 2)
      capacity *= 2;
    mask_ = capacity - 1;
    keys_.assign(capacity, kNoKey);
    words_.assign(capacity * blocks_, 0);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      std::size_t slot = Slot(pattern[i]);
      while (keys_[slot] != kNoKey && keys_[slot] != pattern[i])
        slot = (slot + 1) & mask_;
      keys_[slot] = pattern[i];
      words_[slot * blocks_ + i / kWordBits] |= Word{1} << (i % kWordBits);
    }
  }

  // The masks of `c`, or nullptr when the pattern does not hold it.
  const Word* Find(char32_t c) const {
    std::size_t slot = Slot(c);
    while (keys_[slot] != kNoKey) {
      if (keys_[slot] == c) return &words_[slot * blocks_];
      slot = (slot + 1) & mask_;
    }
    return nullptr;
  }

private:
  std::size_t Slot(char32_t c) const { return (static_cast<std::uint32_t>(c) * 0x9E3779B1u >> 7) & mask_; }

  std::size_t blocks_;
  std::size_t mask_ = 0;
  std::vector<char32_t> keys_;
  std::vector<Word> words_;
};

// Myers' bit-vector algorithm in Hyyrö's block form: one column step of one
// block. `carry` is the horizontal delta entering at the block's top row
// (+1, 0 or -1); the delta leaving at row `bottom` is returned.
int AdvanceBlock(Word& pv, Word& mv, Word eq, int carry, Word bottom) {
  const Word carryNegative = carry < 0 ? 1 : 0;
  const Word xv = eq | mv;
  eq |= carryNegative;
  const Word xh = (((eq & pv) + pv) ^ pv) | eq;
  Word ph = mv | ~(xh | pv);
  Word mh = pv & xh;
  const int out = (ph & bottom) ? 1 : ((mh & bottom) ? -1 : 0);
  ph <<= 1;
  mh <<= 1;
  mh |= carryNegative;
  if (carry > 0) ph |= 1;
  pv = mh | ~(xv | ph);
  mv = ph & xv;
  return out;
}

std::size_t BitParallelDistance(const std::vector<char32_t>& pattern, const std::vector<char32_t>& text) {
  const std::size_t m = pattern.size();
  if (m == 0) return text.size();
  const std::size_t blocks = (m + kWordBits - 1) / kWordBits;
  const MatchMasks masks(pattern);
  std::vector<Word> pv(blocks, ~Word{0});
  std::vector<Word> mv(blocks, 0);
  const Word lastRow = Word{1} << ((m - 1) % kWordBits);
  std::size_t score = m;
  for (const char32_t c : text) {
    const Word* eq = masks.Find(c);
    int carry = 1; // the top row grows by one per column
    for (std::size_t b = 0; b < blocks; ++b) {
      const Word bottom = b + 1 == blocks ? lastRow : kHighBit;
      carry = AdvanceBlock(pv[b], mv[b], eq ? eq[b] : 0, carry, bottom);
    }
    score = static_cast<std::size_t>(static_cast<long long>(score) + carry);
  }
  return score;
}

std::string DeleteAll(std::string text, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts)
    text = ReplaceAllNoCase(text, part, "");
  return text;
}

} // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<char32_t> ca = CodePoints(a);
  std::vector<char32_t> cb = CodePoints(b);
  // Common ends cost nothing and shorten the work.
  std::size_t head = 0;
  while (head < ca.size() && head < cb.size() && ca[head] == cb[head])
    ++head;
  std::size_t tail = 0;
  while (tail < ca.size() - head && tail < cb.size() - head &&
         ca[ca.size() - 1 - tail] == cb[cb.size() - 1 - tail])
    ++tail;
  ca.assign(ca.begin() + static_cast<std::ptrdiff_t>(head), ca.end() - static_cast<std::ptrdiff_t>(tail));
  cb.assign(cb.begin() + static_cast<std::ptrdiff_t>(head), cb.end() - static_cast<std::ptrdiff_t>(tail));
  // The shorter text is the pattern: fewer blocks per column.
  if (ca.size() > cb.size()) std::swap(ca, cb);
  return BitParallelDistance(ca, cb);
}

std::string CleanNewTitle(std::string_view title) {
  return DeleteAll(std::string(title),
                   {"<em>", "</em>", "　", "?", "？", "，", "_", "“", "”", "\"", "：", ":"});
}

std::string CleanStoredTitle(std::string_view title) {
  return DeleteAll(std::string(title),
                   {"<em>", "</em>", " ", "　", "?", "？", "，", "_", "：", ":", "“", "”", "\""});
}

double TitleSimilarity(std::string_view newTitle, std::string_view storedTitle) {
  const std::string a = CleanNewTitle(newTitle);
  const std::string b = CleanStoredTitle(storedTitle);
  const std::size_t wa = GbkWidth(a);
  const std::size_t wb = GbkWidth(b);
  if ((wa > wb ? wa - wb : wb - wa) > kTitleWidthSlack) return 0.5;
  const std::size_t longer = std::max<std::size_t>({wa, wb, 1});
  return 1.0 - static_cast<double>(EditDistance(a, b)) / static_cast<double>(longer);
}

} // namespace lanshan::text
