/*
 * Checks that MakeValidUtf8 keeps well-formed UTF-8 byte for byte and puts a replacement sequence
 * in place of malformed input, and that AppendUtf8 and NextCodePoint round-trip code points of
 * each encoded length.
 */
#include "core/text/utf8.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

struct Utf8Case {
  const char* name;
  std::string input;
  std::string expected;
};

// GoogleTest appends this name to each instance's test name, so every case name must be unique and
// use only letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<Utf8Case>& param) {
  return param.param.name;
}

class MakeValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(MakeValidUtf8Test, ReplacesOnlyBadSequences) {
  EXPECT_EQ(MakeValidUtf8(GetParam().input), GetParam().expected);
}

// The replacement sequence that the expected outputs splice in wherever input is malformed.
const std::string kFffd = "\xEF\xBF\xBD";

// The cases expect a cut-off sequence to collapse into one replacement, and an overlong pair to
// become two. The truncated_then_ascii literal is split because otherwise the a would be read as a
// third hex digit of the escape. nul_kept passes its length so the embedded NUL survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeValidUtf8Test,
    ::testing::Values(Utf8Case{"ascii", "abc", "abc"}, Utf8Case{"chinese", "中文", "中文"},
                      Utf8Case{"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                      Utf8Case{"lone_continuation", "a\x80z", "a" + kFffd + "z"},
                      Utf8Case{"bad_lead", "\xFF\xFE", kFffd + kFffd},
                      Utf8Case{"truncated", "\xE4\xB8", kFffd},
                      Utf8Case{"truncated_then_ascii",
                               "\xE4\xB8"
                               "a",
                               kFffd + "a"},
                      Utf8Case{"overlong", "\xC0\xAF", kFffd + kFffd},
                      Utf8Case{"surrogate", "\xED\xA0\x80", kFffd},
                      Utf8Case{"above_max", "\xF4\x90\x80\x80", kFffd},
                      Utf8Case{"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
                      Utf8Case{"real_fffd_kept", kFffd, kFffd}),
    CaseName);

// The four code points need one, two, three and four bytes when encoded.
TEST(AppendUtf8Test, EncodesEveryLength) {
  std::string out;
  AppendUtf8(out, U'a');
  AppendUtf8(out, U'é');
  AppendUtf8(out, U'中');
  AppendUtf8(out, U'😀');
  EXPECT_EQ(out, "aé中😀");
  // NextCodePoint moves pos past each sequence it decodes, so pos ends at out.size() after the
  // last one.
  std::size_t pos = 0;
  EXPECT_EQ(NextCodePoint(out, pos), U'a');
  EXPECT_EQ(NextCodePoint(out, pos), U'é');
  EXPECT_EQ(NextCodePoint(out, pos), U'中');
  EXPECT_EQ(NextCodePoint(out, pos), U'😀');
  EXPECT_EQ(pos, out.size());
}

} // namespace
} // namespace lanshan::text
