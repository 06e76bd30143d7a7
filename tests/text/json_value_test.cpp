/*
 * Checks ParseJson. It builds a JsonValue tree whose nodes carry a kind, decoded text and child
 * items, and Member returns nullptr for an absent key. Parsing accepts exactly one JSON value with
 * surrounding blanks and refuses nesting deeper than kMaxJsonDepth.
 */
#include "core/text/json_value.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

TEST(JsonValueTest, ReadsNestedObjectsArraysAndEscapes) {
  const auto json = ParseJson(R"( {"@type":["NewsArticle"],"n":-1.5e3,"ok":true,"none":null,
                                  "s":"a\"b\\c\/\u4e2d\ud83d\ude00\n","o":{"k":[1,{}]}} )");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->Member("@type")->items.at(0).text, "NewsArticle");
  EXPECT_EQ(json->Member("n")->kind, JsonValue::Kind::Number);
  EXPECT_EQ(json->Member("ok")->kind, JsonValue::Kind::Boolean);
  EXPECT_EQ(json->Member("none")->kind, JsonValue::Kind::Null);
  EXPECT_EQ(json->Member("s")->text, "a\"b\\c/中😀\n");
  EXPECT_EQ(json->Member("o")->Member("k")->items.size(), 2u);
  EXPECT_EQ(json->Member("missing"), nullptr);
}

// A high surrogate with no low surrogate after it becomes U+FFFD, and the following 'x' is kept.
TEST(JsonValueTest, ALoneSurrogateBecomesAReplacementCharacter) {
  EXPECT_EQ(ParseJson(R"("\ud800x")")->text, "\xEF\xBF\xBDx");
}

TEST(JsonValueTest, RefusesWhatIsNotOneJsonValue) {
  for (const char* bad :
       {"", "{", R"({"a":})", R"({"a" 1})", "[1,]", "[1] [2]", "nope", R"("\u12G4")", "'x'"})
    EXPECT_FALSE(ParseJson(bad)) << bad;
}

// Exactly kMaxJsonDepth levels are accepted, while 100,000 levels are refused rather than
// exhausting the stack.
TEST(JsonValueTest, DeepNestingIsRefusedNotRecursedInto) {
  const std::string deep = test_support::Repeat("[", 100000) + test_support::Repeat("]", 100000);
  EXPECT_FALSE(ParseJson(deep));
  const std::string allowed =
      test_support::Repeat("[", kMaxJsonDepth) + test_support::Repeat("]", kMaxJsonDepth);
  EXPECT_TRUE(ParseJson(allowed));
}

} // namespace
} // namespace lanshan::text
