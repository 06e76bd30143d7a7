#pragma once
// Near-duplicate test of titles: an edit distance over characters divided by
// the larger GBK width, so unrelated Chinese titles land near 0.5 and equal
// titles at 1.0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::text {

// Levenshtein distance over code points (invalid bytes read as U+FFFD).
// Bit-parallel: about (shorter length / 64) word operations per character of
// the longer text.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The titles as they are compared: highlight tags and punctuation deleted
// (ASCII case ignored); the stored title also loses its ordinary spaces.
std::string CleanNewTitle(std::string_view title);
std::string CleanStoredTitle(std::string_view title);

// Cleaned GBK widths more than this apart give 0.5 without a distance.
inline constexpr std::size_t kTitleWidthSlack = 8;

// 1 - EditDistance / (larger GBK width) on the cleaned titles, or 0.5 when
// their widths differ by more than kTitleWidthSlack.
double TitleSimilarity(std::string_view newTitle, std::string_view storedTitle);

namespace detail {

// Per character of a fixed pattern, the bit mask of the rows holding it, one
// word per block of 64 rows plus a zero word so any 64 consecutive rows can
// be read. Lookups never branch on the text: a direct table for ASCII and,
// for the rest, a two-choice (cuckoo) table where a character can only sit
// in one of two slots. Characters the pattern lacks get row 0, all zeros.
class PatternMasks {
public:
  using Word = std::uint64_t;

  void Build(const char32_t* pattern, std::size_t m);

  std::size_t Blocks() const { return blocks_; }

  std::uint32_t RowOf(char32_t c) const {
    if (c < 0x80) return ascii_[c];
    const Slot& a = slots_[First(c)];
    const Slot& b = slots_[Second(c)];
    // Masks rather than conditionals, which compilers tend to turn into
    // branches that a text of mixed hits and misses keeps mispredicting.
    return (a.row & (0u - static_cast<std::uint32_t>(a.key == c))) |
           (b.row & (0u - static_cast<std::uint32_t>(b.key == c)));
  }

  // The words of `row`, Blocks() + 1 of them.
  const Word* Words(std::uint32_t row) const { return &words_[row * (blocks_ + 1)]; }

private:
  struct Slot {
    char32_t key;
    std::uint32_t row;
  };

  std::uint32_t First(char32_t c) const { return (static_cast<std::uint32_t>(c) * 0x9E3779B1u) >> shift_; }
  std::uint32_t Second(char32_t c) const { return (static_cast<std::uint32_t>(c) * 0x85EBCA77u) >> shift_; }
  bool Insert(Slot entry);
  void Rehash(std::size_t capacity); // grows until every wide_ entry fits

  std::size_t blocks_ = 0;
  std::uint32_t shift_ = 0;
  std::uint32_t ascii_[0x80] = {};
  std::vector<Slot> slots_;
  std::vector<Slot> wide_; // the non-ASCII characters, for rebuilding
  std::vector<Word> words_;
};

} // namespace detail

// The edit distance from one fixed text to many others: the text is decoded
// and its bit masks built once. Safe to share between threads.
class DistanceMatcher {
public:
  explicit DistanceMatcher(std::string_view pattern);

  // Equal to EditDistance(pattern, text).
  std::size_t DistanceTo(std::string_view text) const;

private:
  std::vector<char32_t> pattern_;
  detail::PatternMasks masks_;
};

// How many of a title's characters fall in each of 64 buckets (by code
// point). The bucket-wise minimum of two profiles is at least the number of
// characters the titles share, which bounds their edit distance from below
// without computing it.
struct CharacterProfile {
  std::array<std::uint8_t, 64> counts{};
  bool saturated = false; // a bucket passed 255: no bound from this profile

  static CharacterProfile Of(const std::vector<char32_t>& chars);
  std::size_t SharedAtMost(const CharacterProfile& other) const;
};

// A stored title cleaned, decoded and profiled once, for comparing with many
// new titles (a collector keeps the newest stored titles this way).
class StoredTitle {
public:
  explicit StoredTitle(std::string_view storedTitle);

private:
  friend class TitleMatcher;
  std::vector<char32_t> chars_;
  std::size_t width_ = 0;
  CharacterProfile profile_;
};

// One new title compared with many stored ones: the new title is cleaned,
// decoded and measured once; each stored title is cleaned and decoded in one
// pass into per-thread buffers. Safe to share between threads.
class TitleMatcher {
public:
  explicit TitleMatcher(std::string_view newTitle);

  // Equal to TitleSimilarity(newTitle, storedTitle).
  double SimilarityTo(std::string_view storedTitle) const;
  double SimilarityTo(const StoredTitle& stored) const;

  // SimilarityTo(stored) * 100 >= percent. Most unrelated titles are ruled
  // out by their character profiles before any distance is computed.
  bool AtLeast(const StoredTitle& stored, int percent) const;
  // SimilarityTo(stored) * 100 > percent, pruned the same way.
  bool Above(const StoredTitle& stored, int percent) const;

private:
  double Similarity(std::size_t storedWidth, std::size_t distance) const;

  std::vector<char32_t> title_; // cleaned
  std::size_t width_ = 0;
  CharacterProfile profile_;
  detail::PatternMasks masks_;
};

} // namespace lanshan::text
