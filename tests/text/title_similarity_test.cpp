/*
 * Tests the code-point edit distance and the title similarity built on it against slow reference
 * versions from edit_distance_reference.h. Random generators build text from Chinese, ASCII and
 * emoji characters, highlight tags, the punctuation the cleaning deletes, and broken UTF-8, and
 * Mutate makes near copies whose widths stay close. TitleMatcher and DistanceMatcher prepare one
 * side once and must give exactly the doubles or counts of the one-shot functions for many other
 * sides, also when shared by several threads.
 */
#include "core/text/title_similarity.h"
#include "support/table_cases.h"

#include "core/text/utf8.h"
#include "edit_distance_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace lanshan::text {
namespace {

using test_support::CaseName;

struct DistanceCase {
  const char* name;
  std::string a;
  std::string b;
  std::size_t expected;
};

class EditDistanceTest : public ::testing::TestWithParam<DistanceCase> {};
// Both argument orders are checked, since the distance must be symmetric; lengths count code
// points, and each invalid byte is one character.
TEST_P(EditDistanceTest, CountsCharacterEdits) {
  EXPECT_EQ(EditDistance(GetParam().a, GetParam().b), GetParam().expected);
  EXPECT_EQ(EditDistance(GetParam().b, GetParam().a), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, EditDistanceTest,
                         ::testing::Values(DistanceCase{"BothEmpty", "", "", 0},
                                           DistanceCase{"OneEmpty", "", "新闻ab", 4},
                                           DistanceCase{"Kitten", "kitten", "sitting", 3},
                                           DistanceCase{"ChineseSubstitution", "股票上涨", "股票下跌", 2},
                                           DistanceCase{"ChineseInsertion", "股票", "A股票", 1},
                                           DistanceCase{"CaseCounts", "ab", "AB", 2},
                                           DistanceCase{"InvalidBytesAreCharacters", "\xFF\xFE", "\xFF", 1}),
                         CaseName);

// Random strings over a small alphabet of ASCII and Chinese characters, so
// matches are frequent; lengths up to 200 code points cross several blocks.
std::string RandomText(std::mt19937& rng, std::size_t maxLength) {
  static const std::string alphabet[] = {"a", "b", "c", "股", "票", "新", "闻", "涨", "跌", "1", " ", "😀"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::string s;
  // Each alphabet entry is one code point, so the length, from 0 to maxLength, is in code points,
  // not bytes.
  for (std::size_t n = length(rng); n > 0; --n)
    s += alphabet[pick(rng)];
  return s;
}

TEST(EditDistanceTest, MatchesTheClassicTableOnRandomText) {
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    // Every fourth pair may reach 200 code points so the longer paths run too.
    const std::size_t maxLength = i % 4 == 0 ? 200 : 70;
    const std::string a = RandomText(rng, maxLength);
    std::string b = RandomText(rng, maxLength);
    // Every third pair instead splices up to five characters into the middle of a; the split is a
    // byte offset, so it can cut a multibyte character and leave stray bytes.
    if (i % 3 == 0) b = a.substr(0, a.size() / 2) + RandomText(rng, 5) + a.substr(a.size() / 2);
    ASSERT_EQ(EditDistance(a, b), testing::ClassicEditDistance(a, b)) << a << " | " << b;
  }
}

TEST(EditDistanceTest, BlockBoundaries) {
  // Patterns of exactly 63, 64, 65, 128 and 129 code points.
  for (const std::size_t n : {63u, 64u, 65u, 128u, 129u, 300u}) {
    std::string a;
    std::string b;
    for (std::size_t i = 0; i < n; ++i) {
      a += (i % 3 == 0) ? "股" : "a";
      b += (i % 5 == 0) ? "票" : "a";
    }
    EXPECT_EQ(EditDistance(a, b), testing::ClassicEditDistance(a, b)) << n;
    EXPECT_EQ(EditDistance(a, b + "x"), testing::ClassicEditDistance(a, b + "x")) << n;
    // The distance to empty text is the pattern's length in code points.
    EXPECT_EQ(EditDistance(a, ""), n);
  }
}

struct SimilarityCase {
  const char* name;
  std::string newTitle;
  std::string storedTitle;
  double expected;
};

class TitleSimilarityTest : public ::testing::TestWithParam<SimilarityCase> {};
TEST_P(TitleSimilarityTest, ComparesCleanedTitles) {
  EXPECT_DOUBLE_EQ(TitleSimilarity(GetParam().newTitle, GetParam().storedTitle), GetParam().expected);
}
// Similarity is one minus the character distance over the larger cleaned width, a Chinese
// character being two units and an ASCII one one unit: ab cd against abcd is 1 - 1/5 = 0.8, one
// changed character among four Chinese is 1 - 1/8, and four changed are 1 - 4/8 = 0.5. Widths more
// than 8 apart give 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleSimilarityTest,
    ::testing::Values(
        SimilarityCase{"EqualTitles", "央行宣布降准0.5个百分点", "央行宣布降准0.5个百分点", 1.0},
        SimilarityCase{"BothEmpty", "", "", 1.0},
        SimilarityCase{"HighlightAndPunctuationIgnored", "<EM>央行</em>宣布：降准？", "“央行”宣布降准", 1.0},
        // Only the stored title loses its spaces.
        SimilarityCase{"StoredSpacesGo", "央行降准", "央行 降准", 1.0},
        SimilarityCase{"NewSpacesStay", "ab cd", "abcd", 0.8},
        // Cleaned widths 8 apart still compare; 9 apart give 0.5.
        SimilarityCase{"WidthEightApart", "新闻新闻新闻", "新闻", 1.0 - 4.0 / 12.0},
        SimilarityCase{"WidthNineApart", "新闻新闻新闻a", "新闻", 0.5},
        // Unrelated Chinese titles land near 0.5: characters over bytes.
        SimilarityCase{"UnrelatedChinese", "股票上涨", "基金下跌", 0.5},
        SimilarityCase{"OneCharacterChanged", "股票上涨", "股票下涨", 0.875}),
    CaseName);

TEST(TitleSimilarityTest, CleaningRules) {
  // The new title keeps its ASCII space and the stored title loses it; both lose the em tags in
  // any case, the listed punctuation and the full-width space.
  EXPECT_EQ(CleanNewTitle("<em>A</EM>_“B”\"C\"：D:E?F？G，H　I J"), "ABCDEFGHI J");
  EXPECT_EQ(CleanStoredTitle("<em>A</EM>_“B”\"C\"：D:E?F？G，H　I J"), "ABCDEFGHIJ");
}

TEST(TitleSimilarityBadInputTest, LongAndBrokenTitles) {
  std::string longTitle;
  for (int i = 0; i < 100'000; ++i)
    longTitle += "股";
  EXPECT_DOUBLE_EQ(TitleSimilarity(longTitle, longTitle), 1.0);
  // 200000 units of Chinese against one extra ASCII unit: distance 1 over width 200001.
  EXPECT_DOUBLE_EQ(TitleSimilarity(longTitle, longTitle + "x"), 1.0 - 1.0 / 200'001.0);
  const double broken = TitleSimilarity(std::string("\xFF\0\xE4", 3), std::string("\0\xE4\xB8", 3));
  // For broken bytes only the range is checked.
  EXPECT_GE(broken, 0.0);
  EXPECT_LE(broken, 1.0);
}

// Pieces that exercise the cleaning: highlight tags in both cases and
// half-built, every deleted character, spaces, ASCII letters in both cases,
// characters beyond the BMP, and broken UTF-8 that a deletion can join into a
// character (a lead byte, stray continuation bytes, a surrogate, an overlong).
std::string RandomTitle(std::mt19937& rng, std::size_t maxPieces) {
  static const std::string pieces[] = {"股",
                                       "票",
                                       "新",
                                       "闻",
                                       "涨",
                                       "跌",
                                       "央",
                                       "行",
                                       "a",
                                       "A",
                                       "b",
                                       "B",
                                       "e",
                                       "m",
                                       "E",
                                       "M",
                                       "1",
                                       " ",
                                       "😀",
                                       "<em>",
                                       "</em>",
                                       "<EM>",
                                       "</Em>",
                                       "<",
                                       ">",
                                       "/",
                                       "<e",
                                       "m>",
                                       "　",
                                       "?",
                                       "？",
                                       "，",
                                       "_",
                                       "“",
                                       "”",
                                       "\"",
                                       "：",
                                       ":",
                                       "\xE3\x80",
                                       "\x80",
                                       "\xFF",
                                       "\xE4",
                                       "\xB8\xAD",
                                       "\xED\xA0\x80",
                                       "\xC0\xAF",
                                       "\xEF\xBF\xBD",
                                       std::string(1, '\0')};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> length(0, maxPieces);
  std::string s;
  for (std::size_t n = length(rng); n > 0; --n)
    s += pieces[pick(rng)];
  return s;
}

// A copy with a few pieces inserted, deleted or replaced, so the widths stay
// close and the distance is actually computed.
std::string Mutate(std::mt19937& rng, std::string s) {
  std::uniform_int_distribution<int> edits(0, 4);
  for (int n = edits(rng); n > 0; --n) {
    // Positions run from 0 to the size, so an edit may land at the end or inside a multibyte
    // character.
    std::uniform_int_distribution<std::size_t> at(0, s.size());
    const std::size_t pos = at(rng);
    switch (rng() % 3) {
    case 0:
      s.insert(pos, RandomTitle(rng, 2));
      break;
    case 1:
      // Erasing past the end just stops at the end; counts run from 0 to 3 bytes.
      s.erase(pos, rng() % 4);
      break;
    default:
      s.replace(pos, rng() % 4, RandomTitle(rng, 2));
    }
  }
  return s;
}

TEST(TitleCleaningTest, MatchesDeletingTheListInOrder) {
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const std::string title = RandomTitle(rng, 30);
    // Both cleanings must equal the references that delete the list entries in order, over 20000
    // random titles.
    ASSERT_EQ(CleanNewTitle(title), testing::ReferenceCleanNewTitle(title)) << title;
    ASSERT_EQ(CleanStoredTitle(title), testing::ReferenceCleanStoredTitle(title)) << title;
  }
}

TEST(TitleMatcherTest, MatchesTheReferenceOnRandomTitles) {
  std::mt19937 rng(3);
  for (int i = 0; i < 600; ++i) {
    // Every fourth new title long enough to need several words of rows.
    const std::string newTitle = RandomTitle(rng, i % 4 == 0 ? 160 : 50);
    // One matcher per new title is reused for 20 stored titles, half near copies and half
    // unrelated.
    const TitleMatcher matcher(newTitle);
    for (int j = 0; j < 20; ++j) {
      const std::string stored = j % 2 == 0 ? Mutate(rng, newTitle) : RandomTitle(rng, i % 4 == 0 ? 160 : 50);
      const double expected = testing::ReferenceTitleSimilarity(newTitle, stored);
      // Exact equality: the prepared matcher, the one-shot function and the matcher fed a prepared
      // StoredTitle must all give the reference's double.
      ASSERT_EQ(matcher.SimilarityTo(stored), expected) << newTitle << " | " << stored;
      ASSERT_EQ(TitleSimilarity(newTitle, stored), expected) << newTitle << " | " << stored;
      ASSERT_EQ(matcher.SimilarityTo(StoredTitle(stored)), expected) << newTitle << " | " << stored;
    }
  }
}

// The profile bound only ever skips pairs the distance would reject too.
TEST(TitleMatcherTest, AtLeastAgreesWithTheSimilarity) {
  std::mt19937 rng(5);
  for (int i = 0; i < 600; ++i) {
    const std::string newTitle = RandomTitle(rng, i % 4 == 0 ? 160 : 40);
    const TitleMatcher matcher(newTitle);
    for (int j = 0; j < 20; ++j) {
      const std::string stored = j % 2 == 0 ? Mutate(rng, newTitle) : RandomTitle(rng, i % 4 == 0 ? 160 : 40);
      const double similarity = testing::ReferenceTitleSimilarity(newTitle, stored);
      const StoredTitle prepared(stored);
      for (const int percent : {0, 50, 60, 75, 90, 97, 100}) {
        // AtLeast must agree with similarity*100 >= percent and Above with the strict >, at 0 and
        // 100 as well as between.
        ASSERT_EQ(matcher.AtLeast(prepared, percent), similarity * 100 >= percent)
            << newTitle << " | " << stored << " @" << percent;
        ASSERT_EQ(matcher.Above(prepared, percent), similarity * 100 > percent)
            << newTitle << " | " << stored << " >" << percent;
      }
    }
  }
  // A title of more than 255 equal characters saturates its profile.
  const std::string longRun = test_support::Repeat("股", 300);
  // Identical 300-character runs have similarity 1, so they are at least 100 but not above it;
  // against a different 300-character run the distance is 300 over width 600, which is 0.5 and
  // fails 51.
  EXPECT_TRUE(TitleMatcher(longRun).AtLeast(StoredTitle(longRun), 100));
  EXPECT_FALSE(TitleMatcher(longRun).AtLeast(StoredTitle(test_support::Repeat("市", 300)), 51));
  EXPECT_FALSE(TitleMatcher(longRun).Above(StoredTitle(longRun), 100));
  EXPECT_TRUE(TitleMatcher(longRun).Above(StoredTitle(longRun), 99));
  // Widths far apart give 0.5: above 49, not above 50.
  EXPECT_TRUE(TitleMatcher("股").Above(StoredTitle(longRun), 49));
  EXPECT_FALSE(TitleMatcher("股").Above(StoredTitle(longRun), 50));
}

TEST(TitleMatcherTest, EmptyAndFullyCleanedTitles) {
  // The new titles include an empty one, one that cleans to nothing, a single letter, Chinese and
  // a lone space that CleanNewTitle keeps.
  for (const std::string& newTitle : {std::string(), std::string("<em></em>？“”"), std::string("a"),
                                      std::string("股票"), std::string(" ")}) {
    const TitleMatcher matcher(newTitle);
    for (const std::string& stored : {std::string(), std::string("  <EM></EM>"), std::string("A"),
                                      std::string("股"), std::string("\xFF")}) {
      EXPECT_EQ(matcher.SimilarityTo(stored), testing::ReferenceTitleSimilarity(newTitle, stored))
          << newTitle << " | " << stored;
      EXPECT_EQ(TitleSimilarity(newTitle, stored), matcher.SimilarityTo(stored));
    }
  }
  EXPECT_EQ(TitleMatcher("").SimilarityTo(""), 1.0);
  // ? cleans to nothing in the new title and the space to nothing in the stored one, and two empty
  // titles compare as 1.
  EXPECT_EQ(TitleMatcher("?").SimilarityTo(" "), 1.0);
}

TEST(TitleMatcherTest, AsciiCaseCountsInTheDistanceNotInTheTags) {
  const TitleMatcher matcher("<EM>News</Em>abc");
  // The tags go in any case and the stored space goes, leaving Newsabc on both sides; against news
  // the lowercase n is a real edit.
  EXPECT_EQ(matcher.SimilarityTo("<em>News</em> abc"), 1.0);
  EXPECT_EQ(matcher.SimilarityTo("news abc"),
            testing::ReferenceTitleSimilarity("<EM>News</Em>abc", "news abc"));
  EXPECT_LT(matcher.SimilarityTo("news abc"), 1.0);
}

TEST(TitleMatcherTest, BrokenUtf8JoinedByADeletion) {
  // Deleting "?" joins E3 80 | 80 into "　", which was already deleted by an
  // earlier list entry and so stays.
  const std::string stored = "\xE3\x80?\x80股";
  EXPECT_EQ(CleanStoredTitle(stored), "　股");
  // The joined title is tried on both sides, as stored and as new, against the reference.
  EXPECT_EQ(TitleMatcher("　股").SimilarityTo(stored), testing::ReferenceTitleSimilarity("　股", stored));
  EXPECT_EQ(TitleMatcher(stored).SimilarityTo("股"), testing::ReferenceTitleSimilarity(stored, "股"));
}

TEST(TitleMatcherTest, SharedBetweenThreads) {
  std::mt19937 rng(5);
  const std::string newTitle = RandomTitle(rng, 100);
  std::vector<std::string> stored;
  std::vector<double> expected;
  for (int i = 0; i < 400; ++i) {
    stored.push_back(i % 2 == 0 ? Mutate(rng, newTitle) : RandomTitle(rng, 100));
    expected.push_back(testing::ReferenceTitleSimilarity(newTitle, stored.back()));
  }
  const TitleMatcher matcher(newTitle);
  // Each thread adds only to its own slot, so the counters need no lock.
  std::vector<int> mismatches(4, 0);
  {
    // The jthreads join when this scope ends, before the counts are read.
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
      // Each thread starts 97 titles further on, so the threads read different stored titles
      // through the one const matcher at the same time, five rounds over.
      threads.emplace_back([&, t] {
        for (int round = 0; round < 5; ++round)
          for (std::size_t i = 0; i < stored.size(); ++i)
            mismatches[t] += matcher.SimilarityTo(stored[(i + t * 97) % stored.size()]) !=
                             expected[(i + t * 97) % stored.size()];
      });
    }
  }
  for (const int n : mismatches)
    EXPECT_EQ(n, 0);
}

TEST(DistanceMatcherTest, MatchesTheClassicTable) {
  std::mt19937 rng(9);
  for (int i = 0; i < 300; ++i) {
    // Every third pattern may reach 300 code points.
    const std::size_t maxLength = i % 3 == 0 ? 300 : 70;
    const std::string pattern = RandomText(rng, maxLength);
    const DistanceMatcher matcher(pattern);
    for (int j = 0; j < 10; ++j) {
      const std::string text = j % 2 == 0 ? Mutate(rng, pattern) : RandomText(rng, maxLength);
      const std::size_t expected = testing::ClassicEditDistance(pattern, text);
      ASSERT_EQ(matcher.DistanceTo(text), expected) << pattern << " | " << text;
      // EditDistance must give the same expected count as the prepared matcher.
      ASSERT_EQ(EditDistance(pattern, text), expected) << pattern << " | " << text;
    }
  }
}

TEST(DistanceMatcherTest, CommonEndsAcrossWordBoundaries) {
  // One edit at every position of a 200-character pattern: the rows left
  // after the common ends start anywhere, inside or across words.
  std::string pattern;
  for (int i = 0; i < 200; ++i)
    pattern += (i % 7 == 0) ? "股" : (i % 3 == 0 ? "a" : "票");
  const DistanceMatcher matcher(pattern);
  // The pattern is split by code points and rebuilt with AppendUtf8, so prefix and suffix always
  // meet at a character boundary.
  const std::vector<char32_t> cps = testing::ToCodePoints(pattern);
  for (std::size_t at = 0; at <= cps.size(); ++at) {
    std::string prefix;
    std::string suffix;
    for (std::size_t i = 0; i < at; ++i)
      AppendUtf8(prefix, cps[i]);
    for (std::size_t i = at; i < cps.size(); ++i)
      AppendUtf8(suffix, cps[i]);
    // Three edits at the split: insert x, drop the next three bytes, which may be a whole
    // character or part of one, and replace the first half of the suffix bytes with xy. The empty
    // check is needed because substr(3) on an empty string throws.
    for (const std::string& text : {prefix + "x" + suffix, prefix + suffix.substr(suffix.empty() ? 0 : 3),
                                    prefix + "xy" + suffix.substr(suffix.size() / 2)}) {
      ASSERT_EQ(matcher.DistanceTo(text), testing::ClassicEditDistance(pattern, text)) << at;
    }
  }
}

} // namespace
} // namespace lanshan::text
