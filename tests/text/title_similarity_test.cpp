#include "text/title_similarity.h"

#include "edit_distance_reference.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lanshan::text {
namespace {

auto CaseName = [](const auto& info) { return std::string(info.param.name); };

struct DistanceCase {
  const char* name;
  std::string a;
  std::string b;
  std::size_t expected;
};

class EditDistanceTest : public ::testing::TestWithParam<DistanceCase> {};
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
  for (std::size_t n = length(rng); n > 0; --n)
    s += alphabet[pick(rng)];
  return s;
}

TEST(EditDistanceTest, MatchesTheClassicTableOnRandomText) {
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const std::size_t maxLength = i % 4 == 0 ? 200 : 70;
    const std::string a = RandomText(rng, maxLength);
    std::string b = RandomText(rng, maxLength);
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
  EXPECT_EQ(CleanNewTitle("<em>A</EM>_“B”\"C\"：D:E?F？G，H　I J"), "ABCDEFGHI J");
  EXPECT_EQ(CleanStoredTitle("<em>A</EM>_“B”\"C\"：D:E?F？G，H　I J"), "ABCDEFGHIJ");
}

TEST(TitleSimilarityBadInputTest, LongAndBrokenTitles) {
  std::string longTitle;
  for (int i = 0; i < 100'000; ++i)
    longTitle += "股";
  EXPECT_DOUBLE_EQ(TitleSimilarity(longTitle, longTitle), 1.0);
  EXPECT_DOUBLE_EQ(TitleSimilarity(longTitle, longTitle + "x"), 1.0 - 1.0 / 200'001.0);
  const double broken = TitleSimilarity(std::string("\xFF\0\xE4", 3), std::string("\0\xE4\xB8", 3));
  EXPECT_GE(broken, 0.0);
  EXPECT_LE(broken, 1.0);
}

} // namespace
} // namespace lanshan::text
