/*
 * Checks start-tag lookup and attribute parsing on small, partly broken pages: FindStartTags
 * collects the tags of one name in any letter case, and ReadTagAttributes with AttributeValue turn
 * one tag into pairs of lowercased names and decoded values.
 */
#include "core/text/tag_attributes.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

TEST(TagAttributesTest, FindsTagsOfTheNameInAnyCaseOnly) {
  const std::string page = R"(<META name=a><metadata x=1><meta content="a > b" name='c'><p><meta name=x)";
  // <metadata is not taken for a meta tag, the quoted > inside content does not end the third tag,
  // and the unterminated last tag runs to the end of the page; the last argument caps the count,
  // as the limit of 1 shows.
  const auto tags = FindStartTags(page, "meta", 10);
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0], "<META name=a>");
  EXPECT_EQ(tags[1], R"(<meta content="a > b" name='c'>)");
  EXPECT_EQ(tags[2], "<meta name=x");
  EXPECT_EQ(FindStartTags(page, "meta", 1).size(), 1u);
}

TEST(TagAttributesTest, ReadsEveryQuotingAndDecodesReferences) {
  const auto a =
      ReadTagAttributes(R"(<meta NAME="PubDate" content='2026-12-13T08:30&#43;08:00' data-x=bare checked/>)");
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].name, "name");
  EXPECT_EQ(a[0].value, "PubDate");
  EXPECT_EQ(AttributeValue(a, "content"), "2026-12-13T08:30+08:00");
  EXPECT_EQ(AttributeValue(a, "data-x"), "bare");
  // A name with no = gives an empty value, while an absent name gives nullopt.
  EXPECT_EQ(AttributeValue(a, "checked"), "");
  EXPECT_EQ(AttributeValue(a, "missing"), std::nullopt);
}

TEST(TagAttributesTest, BrokenTagsGiveWhatTheyHold) {
  EXPECT_EQ(AttributeValue(ReadTagAttributes(R"(<meta content="unclosed)"), "content"), "unclosed");
  EXPECT_EQ(AttributeValue(ReadTagAttributes("<meta = content = x>"), "content"), "x");
  EXPECT_TRUE(ReadTagAttributes("<meta>").empty());
}

} // namespace
} // namespace lanshan::text
