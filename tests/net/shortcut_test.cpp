/*
 * Checks how a program path is read from shortcut files. MakeLnk builds binary shell links byte by
 * byte for LnkTargetPath, and every malformed or truncated case must yield an empty string rather
 * than a wrong path. ShortcutTargetPath reads a real file as a link or as a desktop entry,
 * choosing by extension with any letter case. DesktopExecProgram takes the program from the Exec
 * key of the [Desktop Entry] group, and ResolveProgram looks a bare name up in a colon-separated
 * folder list. TempDir gives each file test its own directory, removed afterwards.
 */
#include "core/net/shortcut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "case_name.h"

namespace lanshan::net {
namespace {

namespace fs = std::filesystem;

// Writes v as `width` little-endian bytes at `at`, growing b with zero bytes first; for example,
// 0x4C with width 4 gives 4C 00 00 00.
void PutLe(std::string& b, std::size_t at, std::uint32_t v, std::size_t width) {
  if (b.size() < at + width) b.resize(at + width, '\0');
  for (std::size_t i = 0; i < width; ++i)
    b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A shell link laid out as the reader expects: header, a 2-byte item-ID list
// size at 76, the list, then the link-info block whose field at 16 points to
// the local base path. `suffixGap` is the byte after the path's terminator;
// when non-zero, `suffix` starts that many bytes plus one after the terminator.
std::string MakeLnk(const std::string& basePath, std::uint8_t suffixGap = 0, const std::string& suffix = "",
                    std::uint16_t idListSize = 20, std::uint32_t pathOffset = 28) {
  std::string b(76, '\0');
  PutLe(b, 0, 0x4C, 4);
  PutLe(b, 76, idListSize, 2);
  // With the default idListSize of 20, the list fills bytes 78 to 97, so the link-info block
  // starts at 98 and the path at 98 + 28 = 126. The table and tests below compute their offsets
  // this way.
  b.resize(78 + idListSize, '\x11');
  const std::size_t linkInfo = b.size();
  b.resize(linkInfo + pathOffset, '\x22');
  // Size field of the link-info block: large enough to cover the path.
  PutLe(b, linkInfo, static_cast<std::uint32_t>(pathOffset + basePath.size() + 64), 4);
  // Offset of the local base path, counted from the start of the link-info block.
  PutLe(b, linkInfo + 16, pathOffset, 4);
  const std::size_t pathStart = linkInfo + pathOffset;
  b.resize(pathStart);
  b += basePath;
  b.push_back('\0');
  const std::size_t terminator = b.size() - 1;
  // The gap byte sits right after the terminator; zero means the path stands alone.
  b.push_back(static_cast<char>(suffixGap));
  if (suffixGap != 0) {
    // For a gap of 2 with the terminator at t: gap byte at t+1, one 0x33 filler at t+2, suffix
    // from t+3 = t + gap + 1, followed by its own terminator.
    b.resize(terminator + suffixGap + 1, '\x33');
    b += suffix;
    b.push_back('\0');
  }
  b.append(4, '\0'); // trailing blocks a real link would carry
  return b;
}

// Exactly sized heap copy, so the address sanitizer sees any read past the end.
std::string ReadExact(const std::string& bytes, std::size_t length) {
  auto copy = std::make_unique<char[]>(length == 0 ? 1 : length);
  // Only the first `length` bytes are copied, so a truncated case has no valid bytes after its
  // end.
  std::copy_n(bytes.data(), length, copy.get());
  return LnkTargetPath(std::string_view(copy.get(), length));
}

struct LnkCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

class LnkTargetPathTest : public ::testing::TestWithParam<LnkCase> {};

TEST_P(LnkTargetPathTest, ReadsTheLayout) {
  EXPECT_EQ(ReadExact(GetParam().bytes, GetParam().bytes.size()), GetParam().expected);
}

TEST_P(LnkTargetPathTest, EveryTruncationGivesEmptyOrTheWholeAnswer) {
  const std::string& bytes = GetParam().bytes;
  // Every prefix from zero bytes to the whole file is tried; a cut may make the reader give up,
  // but it must never return a partial path.
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    const std::string got = ReadExact(bytes, length);
    EXPECT_TRUE(got.empty() || got == GetParam().expected) << "length " << length << ": " << got;
  }
}

std::string WithField(std::string b, std::size_t at, std::uint32_t v, std::size_t width) {
  PutLe(b, at, v, width);
  return b;
}

// Also the base for the corrupted cases, which overwrite single fields of it.
const std::string kPlain = MakeLnk("C:\\Program Files\\Trade\\trade.exe");

INSTANTIATE_TEST_SUITE_P(
    Table, LnkTargetPathTest,
    ::testing::Values(LnkCase{"plain_path", kPlain, "C:\\Program Files\\Trade\\trade.exe"},
                      LnkCase{"path_with_suffix", MakeLnk("C:\\Trade\\", 2, "tdx.exe"), "C:\\Trade\\tdx.exe"},
                      LnkCase{"far_suffix", MakeLnk("D:\\", 200, "x.exe"), "D:\\x.exe"},
                      LnkCase{"empty_id_list", MakeLnk("E:\\a.exe", 0, "", 0, 40), "E:\\a.exe"},
                      LnkCase{"gbk_path", MakeLnk("C:\\\xBD\xBB\xD2\xD7\\a.exe"),
                              "C:\\\xE4\xBA\xA4\xE6\x98\x93\\a.exe"},
                      LnkCase{"id_list_past_end", WithField(kPlain, 76, 0xFFFF, 2), ""},
                      LnkCase{"path_offset_past_end", WithField(kPlain, 78 + 20 + 16, 0xFFFFFFFF, 4), ""},
                      LnkCase{"path_without_terminator", std::string(kPlain.data(), 78 + 20 + 28 + 5), ""},
                      LnkCase{"empty_file", "", ""}, LnkCase{"header_only", std::string(76, '\0'), ""}),
    testing::CaseName());

TEST(LnkTargetPath, SuffixPastTheEndGivesEmpty) {
  std::string b = MakeLnk("C:\\a\\");
  // Search from the path start (126) so the first NUL found is the path's terminator.
  const std::size_t terminator = b.find('\0', 78 + 20 + 28);
  // A gap of 250 puts the suffix start past the end of the file.
  b[terminator + 1] = static_cast<char>(250);
  EXPECT_EQ(ReadExact(b, b.size()), "");
}

class TempDir {
public:
  // mkdtemp replaces the X's in place and creates a new, uniquely named directory.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "lanshan_net_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // Errors are collected in ec, so cleanup never throws from the destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  fs::path Write(const std::string& name, const std::string& content) const {
    const fs::path p = path_ / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

private:
  fs::path path_;
};

TEST(ShortcutTargetPath, ReadsALnkFile) {
  TempDir dir;
  // The uppercase .LNK extension is still read as a link.
  EXPECT_EQ(ShortcutTargetPath(dir.Write("trade.LNK", MakeLnk("C:\\Trade\\", 1, "t.exe")).string()),
            "C:\\Trade\\t.exe");
}

TEST(ShortcutTargetPath, UnreadableFilesGiveEmpty) {
  TempDir dir;
  // A missing file, a directory and an empty file each give an empty string rather than an error.
  EXPECT_EQ(ShortcutTargetPath((dir.Path() / "missing.lnk").string()), "");
  EXPECT_EQ(ShortcutTargetPath(dir.Path().string()), "");
  EXPECT_EQ(ShortcutTargetPath(dir.Write("empty.lnk", "").string()), "");
}

struct DesktopCase {
  const char* name;
  std::string text;
  std::string program;
};

class DesktopExecProgramTest : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopExecProgramTest, TakesTheProgram) {
  EXPECT_EQ(DesktopExecProgram(GetParam().text), GetParam().program);
}

// Only Exec in the [Desktop Entry] group counts, and comment lines are skipped. Spaces around =
// and CRLF endings are allowed. The program is the first word or quoted string, with its escapes
// resolved and field codes such as %U dropped. escaped_space expects the program to end before the
// backslash, and an unclosed quote or a value that is only a field code gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopExecProgramTest,
    ::testing::Values(
        DesktopCase{"quoted_with_field_code", "[Desktop Entry]\nName=X\nExec=\"/opt/x y/prog\" %U\n",
                    "/opt/x y/prog"},
        DesktopCase{"plain_with_flag", "[Desktop Entry]\nExec=prog --flag\n", "prog"},
        DesktopCase{"crlf_and_blanks", "[Desktop Entry]\r\nExec = /usr/bin/trade %u\r\n", "/usr/bin/trade"},
        DesktopCase{"other_group_first",
                    "[Desktop Action new]\nExec=/usr/bin/wrong\n[Desktop Entry]\nExec=/usr/bin/right\n",
                    "/usr/bin/right"},
        DesktopCase{"later_group_ignored",
                    "[Desktop Entry]\nName=A\n[Desktop Action x]\nExec=/usr/bin/wrong\n", ""},
        DesktopCase{"comment_skipped", "[Desktop Entry]\n# Exec=/usr/bin/wrong\nExec=/usr/bin/right\n",
                    "/usr/bin/right"},
        DesktopCase{"escaped_quotes", "[Desktop Entry]\nExec=\"/opt/a \\\\\"b\\\\\"/p\" %f\n",
                    "/opt/a \"b\"/p"},
        DesktopCase{"escaped_space", "[Desktop Entry]\nExec=/opt/a\\sb/p\n", "/opt/a"},
        DesktopCase{"unclosed_quote", "[Desktop Entry]\nExec=\"/opt/x\n", ""},
        DesktopCase{"field_code_only", "[Desktop Entry]\nExec=%U\n", ""},
        DesktopCase{"no_exec", "[Desktop Entry]\nName=X\n", ""}, DesktopCase{"empty", "", ""}),
    testing::CaseName());

TEST(ResolveProgram, SearchesTheFolderList) {
  TempDir dir;
  const fs::path prog = dir.Write("prog", "#!/bin/sh\n");
  // owner_all includes the execute bit, so prog is a match, while "plain" gets only read and
  // write.
  fs::permissions(prog, fs::perms::owner_all);
  dir.Write("plain", "not executable");
  fs::permissions(dir.Path() / "plain", fs::perms::owner_read | fs::perms::owner_write);
  // Folders are separated by ':'; the missing first folder is skipped and the search goes on to
  // the next one.
  const std::string list = "/nonexistent:" + dir.Path().string();
  EXPECT_EQ(ResolveProgram("prog", list), prog.string());
  EXPECT_EQ(ResolveProgram("missing", list), "");
  // A name containing a slash is returned unchanged without being looked up, even though no such
  // file exists.
  EXPECT_EQ(ResolveProgram("/opt/x y/prog", list), "/opt/x y/prog");
  EXPECT_EQ(ResolveProgram("", list), "");
  if (::geteuid() != 0) { // root may execute anything
    EXPECT_EQ(ResolveProgram("plain", list), "");
  }
}

TEST(ShortcutTargetPath, ReadsADesktopFile) {
  TempDir dir;
  EXPECT_EQ(
      ShortcutTargetPath(dir.Write("a.desktop", "[Desktop Entry]\nExec=\"/opt/x y/prog\" %U\n").string()),
      "/opt/x y/prog");
  // A bare name is looked up in PATH; "sh" is on every system.
  const std::string sh =
      ShortcutTargetPath(dir.Write("b.Desktop", "[Desktop Entry]\nExec=sh --flag\n").string());
  // The bare name from Exec is resolved to an absolute path through PATH; only its file name is
  // checked, since the folder differs between systems.
  EXPECT_TRUE(fs::path(sh).is_absolute()) << sh;
  EXPECT_EQ(fs::path(sh).filename(), "sh");
}

} // namespace
} // namespace lanshan::net
