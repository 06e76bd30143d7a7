/*
 * Tests `ReadIniValue` and `WriteIniValue` on a `news.ini` in a temporary folder. Reads match
 * section and key names without regard to case, and give empty text for a missing file, section or
 * key. Writes replace a value in its place, append a key to its section, add a new section at the
 * end, create a missing file, and keep comments, blank lines and "\r\n" line ends.
 */
#include "core/settings/ini_file.h"

#include "temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using lanshan::settings::ReadIniValue;
using lanshan::settings::WriteIniValue;

namespace {

// Returns the raw bytes, so the "\r\n" line ends are compared exactly.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(IniFile, MissingFileSectionOrKeyReadsEmpty) {
  TempDir dir;
  const auto ini = dir.File("news.ini");
  EXPECT_EQ(ReadIniValue(ini, "sys", "zoom"), "");
  std::ofstream(ini) << "[hosts]\r\nzoom=7\r\n[sys]\r\ndbcomp=2026-01-01\r\n";
  // `zoom` exists only under `[hosts]`, so a key is looked up only inside its own section.
  EXPECT_EQ(ReadIniValue(ini, "sys", "zoom"), "");
  EXPECT_EQ(ReadIniValue(ini, "SYS", "DBComp"), "2026-01-01");
  EXPECT_EQ(ReadIniValue(ini, "hosts", "zoom"), "7");
}

TEST(IniFile, WriteReplacesOrAddsAndKeepsTheRest) {
  TempDir dir;
  const auto ini = dir.File("news.ini");
  std::ofstream(ini)
      << "; kept\r\n[sys]\r\ndbcomp=2026-01-01\r\nZoom=120\r\n\r\n[hosts]\r\nbaidu=http://x\r\n";
  // The existing `Zoom=120` is replaced where it stands, and the key is written back in the
  // caller's case, as "zoom".
  ASSERT_TRUE(WriteIniValue(ini, "sys", "zoom", "150"));
  ASSERT_TRUE(WriteIniValue(ini, "hosts", "bing", "http://127.0.0.1:9"));
  ASSERT_TRUE(WriteIniValue(ini, "other", "a", "b"));
  EXPECT_EQ(ReadIniValue(ini, "sys", "zoom"), "150");
  EXPECT_EQ(ReadIniValue(ini, "sys", "dbcomp"), "2026-01-01");
  EXPECT_EQ(ReadIniValue(ini, "hosts", "baidu"), "http://x");
  EXPECT_EQ(ReadIniValue(ini, "hosts", "bing"), "http://127.0.0.1:9");
  EXPECT_EQ(ReadIniValue(ini, "other", "a"), "b");
  // The new `bing` line follows `baidu` within `[hosts]`. The new `[other]` section is appended
  // after a blank line.
  EXPECT_EQ(Contents(ini),
            "; kept\r\n[sys]\r\ndbcomp=2026-01-01\r\nzoom=150\r\n\r\n[hosts]\r\nbaidu=http://x\r\n"
            "bing=http://127.0.0.1:9\r\n\r\n[other]\r\na=b\r\n");
}

TEST(IniFile, WriteCreatesTheFile) {
  TempDir dir;
  const auto ini = dir.File("news.ini");
  ASSERT_TRUE(WriteIniValue(ini, "sys", "zoom", "100"));
  // A created file has no leading blank line and uses "\r\n" line ends.
  EXPECT_EQ(Contents(ini), "[sys]\r\nzoom=100\r\n");
}

TEST(IniFile, UnwritableFolderFailsWithoutTouchingAnything) {
  // A folder that does not exist makes the write return false.
  EXPECT_FALSE(WriteIniValue("/nonexistent-folder/news.ini", "sys", "zoom", "100"));
}

} // namespace
