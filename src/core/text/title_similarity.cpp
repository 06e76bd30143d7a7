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

void DecodeInto(std::string_view s, std::vector<char32_t>& out) {
  out.resize(s.size());
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
      out[n++] = c;
      ++pos;
      continue;
    }
    // Three-byte forms that can be neither overlong nor surrogates (all CJK)
    // are decoded here; everything else goes through the careful reader.
    if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && pos + 2 < s.size()) {
      const auto c1 = static_cast<unsigned char>(s[pos + 1]);
      const auto c2 = static_cast<unsigned char>(s[pos + 2]);
      if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
        out[n++] = (char32_t{c} & 0x0F) << 12 | (char32_t{c1} & 0x3F) << 6 | (char32_t{c2} & 0x3F);
        pos += 3;
        continue;
      }
    }
    out[n++] = NextCodePoint(s, pos);
  }
  out.resize(n);
}

// For each distinct character of the pattern, the bit mask of the rows that
// hold it, one word per block of 64 rows. Open addressing on the code point;
// the storage is kept between calls so a comparison allocates nothing.
class MatchMasks {
public:
  void Build(const char32_t* pattern, std::size_t m) {
    blocks_ = (m + kWordBits - 1) / kWordBits;
    std::size_t capacity = 16;
    while (capacity < m * 2)
      capacity *= 2;
    mask_ = capacity - 1;
    keys_.assign(capacity, kNoKey);
    words_.assign(capacity * blocks_, 0);
    for (std::size_t i = 0; i < m; ++i) {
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

  std::size_t blocks_ = 0;
  std::size_t mask_ = 0;
  std::vector<char32_t> keys_;
  std::vector<Word> words_;
};

// Buffers reused by every comparison on a thread.
struct Workspace {
  std::vector<char32_t> a;
  std::vector<char32_t> b;
  MatchMasks masks;
  std::vector<Word> pv;
  std::vector<Word> mv;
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

// The distance of `pattern` (m >= 1 code points) and `text` (n).
std::size_t BitParallelDistance(Workspace& w, const char32_t* pattern, std::size_t m, const char32_t* text,
                                std::size_t n) {
  w.masks.Build(pattern, m);
  const std::size_t blocks = (m + kWordBits - 1) / kWordBits;
  const Word lastRow = Word{1} << ((m - 1) % kWordBits);
  std::size_t score = m;
  if (blocks == 1) {
    // Titles: one word holds the whole column.
    Word pv = ~Word{0};
    Word mv = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const Word* found = w.masks.Find(text[j]);
      const Word eq = found ? *found : 0;
      const Word xv = eq | mv;
      const Word xh = (((eq & pv) + pv) ^ pv) | eq;
      Word ph = mv | ~(xh | pv);
      Word mh = pv & xh;
      if (ph & lastRow)
        ++score;
      else if (mh & lastRow)
        --score;
      ph = (ph << 1) | 1; // the top row grows by one per column
      mh <<= 1;
      pv = mh | ~(xv | ph);
      mv = ph & xv;
    }
    return score;
  }
  w.pv.assign(blocks, ~Word{0});
  w.mv.assign(blocks, 0);
  for (std::size_t j = 0; j < n; ++j) {
    const Word* eq = w.masks.Find(text[j]);
    int carry = 1;
    for (std::size_t b = 0; b < blocks; ++b) {
      const Word bottom = b + 1 == blocks ? lastRow : kHighBit;
      carry = AdvanceBlock(w.pv[b], w.mv[b], eq ? eq[b] : 0, carry, bottom);
    }
    score = static_cast<std::size_t>(static_cast<long long>(score) + carry);
  }
  return score;
}

std::string DeleteAll(std::string_view title, std::initializer_list<std::string_view> parts) {
  std::string text(title);
  for (const std::string_view part : parts) {
    if (FindTextNoCase(part, text) != kNotFound) text = ReplaceAllNoCase(text, part, "");
  }
  return text;
}

} // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  thread_local Workspace w;
  DecodeInto(a, w.a);
  DecodeInto(b, w.b);
  const char32_t* x = w.a.data();
  const char32_t* y = w.b.data();
  std::size_t nx = w.a.size();
  std::size_t ny = w.b.size();
  // Common ends cost nothing and shorten the work.
  while (nx > 0 && ny > 0 && *x == *y) {
    ++x;
    ++y;
    --nx;
    --ny;
  }
  while (nx > 0 && ny > 0 && x[nx - 1] == y[ny - 1]) {
    --nx;
    --ny;
  }
  // The shorter text is the pattern: fewer blocks per column.
  if (nx > ny) {
    std::swap(x, y);
    std::swap(nx, ny);
  }
  if (nx == 0) return ny;
  return BitParallelDistance(w, x, nx, y, ny);
}

std::string CleanNewTitle(std::string_view title) {
  return DeleteAll(title, {"<em>", "</em>", "　", "?", "？", "，", "_", "“", "”", "\"", "：", ":"});
}

std::string CleanStoredTitle(std::string_view title) {
  return DeleteAll(title, {"<em>", "</em>", " ", "　", "?", "？", "，", "_", "：", ":", "“", "”", "\""});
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
