#include "core/text/title_similarity.h"

#include "core/text/gbk_width.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lanshan::text {

using detail::PatternMasks;

namespace {

using Word = PatternMasks::Word;
constexpr std::size_t kWordBits = 64;
constexpr Word kHighBit = Word{1} << (kWordBits - 1);
constexpr char32_t kNoKey = 0xFFFFFFFF; // never produced by the decoder

// Buffers reused by every comparison on a thread, so a comparison allocates
// nothing once they have grown.
struct Scratch {
  std::string bytes;
  std::vector<char32_t> a;
  std::vector<char32_t> b;
  std::vector<Word> pv;
  std::vector<Word> mv;
  PatternMasks masks;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Room for `n` elements; the vector only grows, so nothing is cleared.
template <class T> T* Room(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}

// Decodes into `out` (room for s.size() code points), `map` applied to each;
// returns the count.
template <class Map> std::size_t Decode(std::string_view s, char32_t* out, Map map) {
  std::size_t n = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
      out[n++] = map(c);
      ++pos;
      continue;
    }
    // Three-byte forms that can be neither overlong nor surrogates (all CJK)
    // are decoded here; everything else goes through the careful reader.
    if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && pos + 2 < s.size()) {
      const auto c1 = static_cast<unsigned char>(s[pos + 1]);
      const auto c2 = static_cast<unsigned char>(s[pos + 2]);
      if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
        out[n++] = map((char32_t{c} & 0x0F) << 12 | (char32_t{c1} & 0x3F) << 6 | (char32_t{c2} & 0x3F));
        pos += 3;
        continue;
      }
    }
    out[n++] = map(NextCodePoint(s, pos));
  }
  return n;
}

constexpr auto kCodePoint = [](char32_t c) { return c; };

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

// Rows m (1..64) in one word; `eqOf` gives a text character's row mask.
// Bits above the last row only ever move upwards, so they need no clearing.
template <class EqOf>
std::size_t OneWordDistance(std::size_t m, const char32_t* text, std::size_t n, EqOf eqOf) {
  const Word lastRow = Word{1} << (m - 1);
  std::size_t score = m;
  Word pv = ~Word{0};
  Word mv = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const Word eq = eqOf(text[j]);
    const Word xv = eq | mv;
    const Word xh = (((eq & pv) + pv) ^ pv) | eq;
    Word ph = mv | ~(xh | pv);
    Word mh = pv & xh;
    // Branch-free: on unrelated titles the sign is a coin toss.
    score += static_cast<std::size_t>((ph & lastRow) != 0) - static_cast<std::size_t>((mh & lastRow) != 0);
    ph = (ph << 1) | 1; // the top row grows by one per column
    mh <<= 1;
    pv = mh | ~(xv | ph);
    mv = ph & xv;
  }
  return score;
}

// The 64 rows starting at bit `shift` of word `index`; the zero word after
// the last block keeps the read in bounds.
inline Word RowsAt(const Word* words, std::size_t index, unsigned shift) {
  return shift == 0 ? words[index] : (words[index] >> shift) | (words[index + 1] << (kWordBits - shift));
}

// The distance of `pattern` (m code points, masks built over all of it) and
// `text` (n). Common ends are skipped by starting the rows further down.
std::size_t Distance(const PatternMasks& masks, const char32_t* pattern, std::size_t m, const char32_t* text,
                     std::size_t n, Scratch& s) {
  std::size_t skip = 0;
  while (skip < m && skip < n && pattern[skip] == text[skip])
    ++skip;
  while (m > skip && n > skip && pattern[m - 1] == text[n - 1]) {
    --m;
    --n;
  }
  const std::size_t rows = m - skip;
  const std::size_t cols = n - skip;
  if (rows == 0) return cols;
  if (cols == 0) return rows;
  text += skip;
  const std::size_t first = skip / kWordBits;
  const auto shift = static_cast<unsigned>(skip % kWordBits);
  if (rows <= kWordBits) {
    if (masks.Blocks() == 1) {
      const Word* words = masks.Words(0);
      return OneWordDistance(rows, text, cols,
                             [&](char32_t c) { return words[masks.RowOf(c) * 2] >> shift; });
    }
    return OneWordDistance(rows, text, cols,
                           [&](char32_t c) { return RowsAt(masks.Words(masks.RowOf(c)), first, shift); });
  }
  const std::size_t blocks = (rows + kWordBits - 1) / kWordBits;
  const Word lastRow = Word{1} << ((rows - 1) % kWordBits);
  s.pv.assign(blocks, ~Word{0});
  s.mv.assign(blocks, 0);
  std::size_t score = rows;
  for (std::size_t j = 0; j < cols; ++j) {
    const Word* words = masks.Words(masks.RowOf(text[j]));
    int carry = 1;
    for (std::size_t b = 0; b < blocks; ++b) {
      const Word bottom = b + 1 == blocks ? lastRow : kHighBit;
      carry = AdvanceBlock(s.pv[b], s.mv[b], RowsAt(words, first + b, shift), carry, bottom);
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

// ReplaceAllNoCase(text, needle, "") in place.
void EraseAllNoCase(std::string& text, std::string_view needle) {
  std::size_t hit = FindTextNoCase(needle, text);
  if (hit == kNotFound) return;
  std::size_t out = hit;
  std::size_t pos = hit + needle.size();
  for (;;) {
    hit = FindTextNoCase(needle, text, pos);
    const std::size_t end = hit == kNotFound ? text.size() : hit;
    std::memmove(text.data() + out, text.data() + pos, end - pos);
    out += end - pos;
    if (hit == kNotFound) break;
    pos = hit + needle.size();
  }
  text.resize(out);
}

// The ASCII characters the cleaning deletes, for the new and the stored title.
struct AsciiDrops {
  bool drop[0x80] = {};
  constexpr explicit AsciiDrops(bool space) {
    for (const char c : {'?', '_', '"', ':'})
      drop[static_cast<unsigned char>(c)] = true;
    drop[0x20] = space; // the space
  }
};
constexpr AsciiDrops kNewDrops(false);
constexpr AsciiDrops kStoredDrops(true);

// The other characters deleted: "　", "？", "，", "“", "”", "：".
inline bool IsDroppedWide(char32_t c) {
  return c >= 0xFF0C ? (c == 0xFF0C || c == 0xFF1A || c == 0xFF1F)
                     : (c == 0x3000 || c == 0x201C || c == 0x201D);
}

// Deletes the single characters and decodes in one pass; returns the count
// and adds the GBK width. Only for strict UTF-8 (npos otherwise): there the
// deletions take whole characters, so deleting them all at once equals
// deleting them one list entry at a time.
std::size_t CleanValid(std::string_view text, const AsciiDrops& drops, char32_t* out, std::size_t& width) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  std::size_t n = 0;
  std::size_t narrow = 0;
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      if (!drops.drop[c]) {
        out[n++] = c;
        ++narrow;
      }
      ++p;
      continue;
    }
    char32_t cp = 0;
    if (c >= 0xE0 && c <= 0xEF) {
      if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return kNotFound;
      cp = (char32_t{c} & 0x0F) << 12 | (char32_t{p[1]} & 0x3F) << 6 | (char32_t{p[2]} & 0x3F);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return kNotFound;
      p += 3;
      if (IsDroppedWide(cp)) continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (end - p < 2 || (p[1] & 0xC0) != 0x80) return kNotFound;
      cp = (char32_t{c} & 0x1F) << 6 | (char32_t{p[1]} & 0x3F);
      p += 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
        return kNotFound;
      cp = (char32_t{c} & 0x07) << 18 | (char32_t{p[1]} & 0x3F) << 12 | (char32_t{p[2]} & 0x3F) << 6 |
           (char32_t{p[3]} & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return kNotFound;
      p += 4;
    } else {
      return kNotFound;
    }
    out[n++] = cp;
  }
  width += narrow + 2 * (n - narrow);
  return n;
}

// A title cleaned and decoded into `out`; returns the count and sets the GBK
// width.
std::size_t CleanTitle(std::string_view title, bool stored, Scratch& s, std::vector<char32_t>& out,
                       std::size_t& width) {
  std::string_view text = title;
  if (!title.empty() && std::memchr(title.data(), '<', title.size())) {
    s.bytes.assign(title);
    EraseAllNoCase(s.bytes, "<em>");
    EraseAllNoCase(s.bytes, "</em>");
    text = s.bytes;
  }
  width = 0;
  const std::size_t n = CleanValid(text, stored ? kStoredDrops : kNewDrops, Room(out, text.size()), width);
  if (n != kNotFound) return n;
  // Broken UTF-8: a deletion can join stray bytes into a character that an
  // earlier list entry would have deleted, so follow the list in order.
  const std::string cleaned = stored ? CleanStoredTitle(title) : CleanNewTitle(title);
  return Decode(cleaned, Room(out, cleaned.size()), [&](char32_t c) {
    width += GbkWidthOf(c);
    return c;
  });
}

} // namespace

namespace detail {

bool PatternMasks::Insert(Slot entry) {
  std::uint32_t slot = First(entry.key);
  if (slots_[slot].key != kNoKey) slot = Second(entry.key);
  // Each move puts the evicted character in its other slot; a long chain
  // means the table is too small.
  for (int moves = 0; moves < 64; ++moves) {
    std::swap(entry, slots_[slot]);
    if (entry.key == kNoKey) return true;
    slot = slot == First(entry.key) ? Second(entry.key) : First(entry.key);
  }
  return false;
}

void PatternMasks::Rehash(std::size_t capacity) {
  for (;; capacity *= 2) {
    slots_.assign(capacity, Slot{kNoKey, 0});
    shift_ = 32 - static_cast<std::uint32_t>(std::countr_zero(capacity));
    if (std::all_of(wide_.begin(), wide_.end(), [this](const Slot& entry) { return Insert(entry); })) return;
  }
}

void PatternMasks::Build(const char32_t* pattern, std::size_t m) {
  blocks_ = (m + kWordBits - 1) / kWordBits;
  std::fill(std::begin(ascii_), std::end(ascii_), 0);
  wide_.clear();
  Rehash(16);
  // Rows first, then the words once their number is known.
  std::uint32_t rows = 1;
  for (std::size_t i = 0; i < m; ++i) {
    const char32_t c = pattern[i];
    if (c < 0x80) {
      if (ascii_[c] == 0) ascii_[c] = rows++;
      continue;
    }
    if (RowOf(c) != 0) continue;
    const Slot entry{c, rows++};
    wide_.push_back(entry);
    // At most a quarter full, so moves stay short and failures rare.
    if (wide_.size() * 4 > slots_.size() || !Insert(entry)) Rehash(slots_.size() * 2);
  }
  words_.assign(rows * (blocks_ + 1), 0);
  for (std::size_t i = 0; i < m; ++i)
    words_[RowOf(pattern[i]) * (blocks_ + 1) + i / kWordBits] |= Word{1} << (i % kWordBits);
}

} // namespace detail

std::size_t EditDistance(std::string_view a, std::string_view b) {
  Scratch& s = ThreadScratch();
  std::size_t nx = Decode(a, Room(s.a, a.size()), kCodePoint);
  std::size_t ny = Decode(b, Room(s.b, b.size()), kCodePoint);
  const char32_t* x = s.a.data();
  const char32_t* y = s.b.data();
  // Common ends cost nothing; leaving them out keeps the masks small.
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
  s.masks.Build(x, nx);
  return Distance(s.masks, x, nx, y, ny, s);
}

DistanceMatcher::DistanceMatcher(std::string_view pattern) : pattern_(pattern.size()) {
  pattern_.resize(Decode(pattern, pattern_.data(), kCodePoint));
  masks_.Build(pattern_.data(), pattern_.size());
}

std::size_t DistanceMatcher::DistanceTo(std::string_view text) const {
  Scratch& s = ThreadScratch();
  const std::size_t n = Decode(text, Room(s.b, text.size()), kCodePoint);
  return Distance(masks_, pattern_.data(), pattern_.size(), s.b.data(), n, s);
}

std::string CleanNewTitle(std::string_view title) {
  return DeleteAll(title, {"<em>", "</em>", "　", "?", "？", "，", "_", "“", "”", "\"", "：", ":"});
}

std::string CleanStoredTitle(std::string_view title) {
  return DeleteAll(title, {"<em>", "</em>", " ", "　", "?", "？", "，", "_", "：", ":", "“", "”", "\""});
}

CharacterProfile CharacterProfile::Of(const std::vector<char32_t>& chars) {
  CharacterProfile profile;
  for (const char32_t c : chars) {
    std::uint8_t& count = profile.counts[(static_cast<std::uint32_t>(c) * 0x9E3779B1u) >> 26];
    if (count == 255)
      profile.saturated = true;
    else
      ++count;
  }
  return profile;
}

std::size_t CharacterProfile::SharedAtMost(const CharacterProfile& other) const {
  if (saturated || other.saturated) return std::numeric_limits<std::size_t>::max();
#if defined(__SSE2__)
  // Sixteen bucket minima at a time, summed by the byte-sum instruction.
  __m128i sums = _mm_setzero_si128();
  for (std::size_t i = 0; i < counts.size(); i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts.data() + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(other.counts.data() + i));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_min_epu8(a, b), _mm_setzero_si128()));
  }
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#else
  std::size_t shared = 0;
  for (std::size_t i = 0; i < counts.size(); ++i)
    shared += std::min(counts[i], other.counts[i]);
  return shared;
#endif
}

StoredTitle::StoredTitle(std::string_view storedTitle) {
  Scratch& s = ThreadScratch();
  const std::size_t n = CleanTitle(storedTitle, true, s, s.b, width_);
  chars_.assign(s.b.data(), s.b.data() + n);
  profile_ = CharacterProfile::Of(chars_);
}

TitleMatcher::TitleMatcher(std::string_view newTitle) {
  Scratch& s = ThreadScratch();
  const std::size_t n = CleanTitle(newTitle, false, s, s.a, width_);
  title_.assign(s.a.data(), s.a.data() + n);
  profile_ = CharacterProfile::Of(title_);
  masks_.Build(title_.data(), title_.size());
}

double TitleMatcher::Similarity(std::size_t storedWidth, std::size_t distance) const {
  const std::size_t longer = std::max<std::size_t>({width_, storedWidth, 1});
  return 1.0 - static_cast<double>(distance) / static_cast<double>(longer);
}

namespace {

bool WidthsTooFarApart(std::size_t a, std::size_t b) {
  return (a > b ? a - b : b - a) > kTitleWidthSlack;
}

} // namespace

double TitleMatcher::SimilarityTo(std::string_view storedTitle) const {
  Scratch& s = ThreadScratch();
  std::size_t wb = 0;
  const std::size_t n = CleanTitle(storedTitle, true, s, s.b, wb);
  if (WidthsTooFarApart(width_, wb)) return 0.5;
  return Similarity(wb, Distance(masks_, title_.data(), title_.size(), s.b.data(), n, s));
}

double TitleMatcher::SimilarityTo(const StoredTitle& stored) const {
  if (WidthsTooFarApart(width_, stored.width_)) return 0.5;
  return Similarity(stored.width_, Distance(masks_, title_.data(), title_.size(), stored.chars_.data(),
                                            stored.chars_.size(), ThreadScratch()));
}

bool TitleMatcher::AtLeast(const StoredTitle& stored, int percent) const {
  if (WidthsTooFarApart(width_, stored.width_)) return 0.5 * 100 >= percent;
  // Characters of the longer title that the other lacks each cost an edit.
  const std::size_t longer = std::max(title_.size(), stored.chars_.size());
  const std::size_t shared = profile_.SharedAtMost(stored.profile_);
  if (shared < longer && Similarity(stored.width_, longer - shared) * 100 < percent) return false;
  return SimilarityTo(stored) * 100 >= percent;
}

bool TitleMatcher::Above(const StoredTitle& stored, int percent) const {
  if (WidthsTooFarApart(width_, stored.width_)) return 0.5 * 100 > percent;
  const std::size_t longer = std::max(title_.size(), stored.chars_.size());
  const std::size_t shared = profile_.SharedAtMost(stored.profile_);
  if (shared < longer && Similarity(stored.width_, longer - shared) * 100 <= percent) return false;
  return SimilarityTo(stored) * 100 > percent;
}

double TitleSimilarity(std::string_view newTitle, std::string_view storedTitle) {
  return TitleMatcher(newTitle).SimilarityTo(storedTitle);
}

} // namespace lanshan::text
