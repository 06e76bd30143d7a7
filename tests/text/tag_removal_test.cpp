/*
 * Tests the tag deletion helpers against fixed cases and against plain reference loops that delete
 * one match and search again from the front. RandomMarkup feeds thousands of random strings of
 * brackets, letters, anchor markers, a Chinese character and &nbsp; to both, so the one-pass code
 * must leave exactly the text the rescanning loops leave, even when a deletion joins a new marker.
 * The last test feeds inputs of millions of bytes that would stall a loop rescanning after every
 * deletion.
 */
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lanshan::text {
namespace {

using test_support::CaseName;

// The removal loops written as plainly as possible: delete, search again from
// the front. The one-pass versions must give the same text.
std::string ReferenceRemoveTags(std::string s) {
  // Each round takes the first '<' and the first '>' after it; a '<' with no '>' after it ends the
  // loop, so it and everything after it stay. For a<<b>c, round one erases positions 1 through 4
  // and leaves ac.
  while (true) {
    const std::size_t a = s.find('<');
    if (a == std::string::npos) return s;
    const std::size_t b = s.find('>', a);
    if (b == std::string::npos) return s;
    s.erase(a, b - a + 1);
  }
}

std::string ReferenceRemoveTagsAndStrays(std::string s) {
  while (true) {
    const std::size_t a = s.find('<');
    const std::size_t b = s.find('>');
    // Both searches start at the front, so a '>' ahead of every '<' is erased alone as a stray;
    // once either bracket is missing the rest stays. For <a>b>c, <a> goes first, then no '<' is
    // left and b>c is returned.
    if (a == std::string::npos || b == std::string::npos) return s;
    if (b < a)
      s.erase(b, 1);
    else
      s.erase(a, b - a + 1);
  }
}

std::string ReferenceRemoveElements(std::string s, const std::string& open, const std::string& close,
                                    std::size_t maxCount) {
  // At most maxCount deletions; each round searches the open marker case-insensitively from the
  // front and the close marker from the open marker on, and erases both with the text between.
  for (std::size_t n = 0; n < maxCount; ++n) {
    const std::size_t a = FindTextNoCase(open, s);
    if (a == kNotFound) break;
    const std::size_t b = FindTextNoCase(close, s, a);
    if (b == kNotFound) break;
    s.erase(a, b - a + close.size());
  }
  return s;
}

std::string RandomMarkup(std::mt19937& rng, std::size_t length) {
  static const std::string pieces[] = {"<", ">", "a", "A", " ", "/", "<a ", "</a>", "中", "x", "&nbsp;", "s"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::string s;
  // Pieces are appended until the length is reached, so the result can run up to one piece longer.
  while (s.size() < length)
    s += pieces[pick(rng)];
  return s;
}

struct TagCase {
  const char* name;
  std::string input;
  std::string expected;
};

class RemoveTagsTest : public ::testing::TestWithParam<TagCase> {};
TEST_P(RemoveTagsTest, DeletesTags) {
  EXPECT_EQ(RemoveTags(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, RemoveTagsTest,
                         ::testing::Values(TagCase{"UnclosedTagStays", "a<b>c<d", "ac<d"},
                                           TagCase{"StrayCloseStays", "a>b<c>d", "a>bd"},
                                           TagCase{"NestedOpenGoesWithTheTag", "a<<b>c", "ac"},
                                           TagCase{"Highlight", "<em>股票</em>行情", "股票行情"},
                                           TagCase{"Empty", "", ""}),
                         CaseName);

class RemoveTagsAndStraysTest : public ::testing::TestWithParam<TagCase> {};
TEST_P(RemoveTagsAndStraysTest, DeletesTagsAndStrayCloses) {
  EXPECT_EQ(RemoveTagsAndStrays(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, RemoveTagsAndStraysTest,
                         ::testing::Values(TagCase{"StrayBeforeTag", "a>b<c>d", "abd"},
                                           TagCase{"StrayWithoutOpenStays", "a>b", "a>b"},
                                           TagCase{"StrayAfterLastTagStays", "<a>b>c", "b>c"},
                                           TagCase{"UnclosedOpenEndsIt", "a<b<c>d>e<", "ade<"},
                                           TagCase{"Chinese", "<b>新</b>闻>", "新闻>"}),
                         CaseName);

class StripTagsTest : public ::testing::TestWithParam<TagCase> {};
TEST_P(StripTagsTest, DeletesTagsAndNbsp) {
  EXPECT_EQ(StripTags(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, StripTagsTest,
                         ::testing::Values(TagCase{"NbspAnyCase", "a&nbsp;b&NBSP;<i>c</i>", "abc"},
                                           TagCase{"NbspFormedByRemovalGoes", "&nb<x>sp;", ""},
                                           TagCase{"Plain", "股票", "股票"}),
                         CaseName);

class RemoveAnchorsTest : public ::testing::TestWithParam<TagCase> {};
TEST_P(RemoveAnchorsTest, DeletesWholeAnchors) {
  EXPECT_EQ(RemoveAnchors(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, RemoveAnchorsTest,
                         ::testing::Values(TagCase{"OneAnchor", "x<a href=1>t</a>y", "xy"},
                                           TagCase{"AnyCase", "x<A HREF=1>t</A>y", "xy"},
                                           TagCase{"UnclosedStays", "x<a href=1>t", "x<a href=1>t"},
                                           TagCase{"AnchorWithoutSpaceStays", "x<abbr>t</a>y",
                                                   "x<abbr>t</a>y"},
                                           // Deleting one anchor can join a new "<a " from both sides.
                                           TagCase{"JoinedMarkerIsFoundAgain", "<<a 1</a>a 2</a>z", "z"},
                                           TagCase{"JoinedMarkerAcrossTwo", "<a<a 1</a> 2</a>z", "z"}),
                         CaseName);

TEST(RemoveAnchorsTest, StopsAfter1001Deletions) {
  std::string text;
  // Of 1005 anchors in a row, the cap of 1001 deletions, the same cap the random test gives the
  // reference, leaves the last four.
  for (int i = 0; i < 1005; ++i)
    text += "<a x>t</a>";
  std::string rest;
  for (int i = 0; i < 4; ++i)
    rest += "<a x>t</a>";
  EXPECT_EQ(RemoveAnchors(text), rest);
}

TEST(TagRemovalTest, OnePassEqualsRepeatedDeletionOnRandomText) {
  // Fixed seed, so a failing string, printed by the assertion, can be reproduced.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 3000; ++i) {
    // Lengths from 1 to 60 bytes, rounded up to a whole piece.
    const std::string s = RandomMarkup(rng, 1 + rng() % 60);
    ASSERT_EQ(RemoveTags(s), ReferenceRemoveTags(s)) << s;
    ASSERT_EQ(RemoveTagsAndStrays(s), ReferenceRemoveTagsAndStrays(s)) << s;
    ASSERT_EQ(RemoveAnchors(s), ReferenceRemoveElements(s, "<a ", "</a>", 1001)) << s;
    // A cap of 2 makes the count limit bite often in short strings.
    ASSERT_EQ(RemoveElements(s, "<a ", "</a>", 2), ReferenceRemoveElements(s, "<a ", "</a>", 2)) << s;
  }
}

struct HrefCase {
  const char* name;
  std::string fragment;
  std::string expected;
};

class ExtractHrefTest : public ::testing::TestWithParam<HrefCase> {};
TEST_P(ExtractHrefTest, TakesEverythingUpToTheTagEnd) {
  EXPECT_EQ(ExtractHref(GetParam().fragment), GetParam().expected);
}
// ExtractHref takes the text after href= up to the tag's >, with quote marks dropped and blanks
// trimmed, so later attributes come along; with no href= or no > it gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractHrefTest,
    ::testing::Values(HrefCase{"LaterAttributesIncluded", "<a href=\"/p/1.html\" target=_blank>",
                               "/p/1.html target=_blank"},
                      HrefCase{"SingleQuotes", "<a HREF='http://x.cn/a'>t</a>", "http://x.cn/a"},
                      HrefCase{"NoHref", "<a name=x>t</a>", ""}, HrefCase{"NoClose", "<a href=x", ""},
                      HrefCase{"Trimmed", "<a href= \"x\" >", "x"}),
    CaseName);

TEST(TagRemovalBadInputTest, LinearOnHugeOrBrokenInput) {
  // Ten million '<' with no '>' must come back unchanged; for StripTags one '>' is appended, and
  // the whole string then goes as a single tag from the first '<'.
  const std::string lessThans(10'000'000, '<');
  EXPECT_EQ(RemoveTags(lessThans), lessThans);
  EXPECT_EQ(RemoveTagsAndStrays(lessThans), lessThans);
  EXPECT_EQ(StripTags(lessThans + ">"), "");
  std::string pairs;
  for (int i = 0; i < 1'000'000; ++i)
    pairs += "<>x";
  EXPECT_EQ(RemoveTags(pairs), std::string(1'000'000, 'x'));
  std::string anchors;
  // Every "<a " pairs with the single closing marker, so the first one removes the whole string in
  // one deletion.
  for (int i = 0; i < 200'000; ++i)
    anchors += "<a <a ";
  anchors += "</a>";
  EXPECT_EQ(RemoveAnchors(anchors), "");
  EXPECT_EQ(ExtractHref(std::string(5'000'000, 'h') + "href="), "");
  // The length is given so the NUL byte is kept; the tag holding it goes while the invalid bytes
  // outside stay.
  const std::string broken = std::string("\xFF<\0>\xE4", 5);
  EXPECT_EQ(RemoveTags(broken), "\xFF\xE4");
}

} // namespace
} // namespace lanshan::text
