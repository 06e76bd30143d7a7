#pragma once
// Compaction of news.mdb: the engine writes a packed copy to news_tmp.mdb
// (VACUUM INTO), which then takes the place of news.mdb by rename. A crash at
// any moment leaves either the old or the new file under the name, never a
// mixture, and no log of the old file beside the new one.

#include <cstdint>
#include <string>

namespace lanshan::maintenance {

inline constexpr char kCompactedFile[] = "news_tmp.mdb";
inline constexpr char kCompactingText[] = "正在帮您压缩优化数据库，请耐心等候...";

// The wait window of a compaction. Positions run from 10 to 100 and arrive
// about ten times a second while the copy is written, so a window can repaint.
class CompactionView {
public:
  virtual ~CompactionView() = default;
  virtual void Show() {}
  virtual void Position(int /*position*/) {}
  virtual void Close() {}
};

struct CompactionResult {
  bool compacted = false;
  std::uintmax_t bytesBefore = 0;
  std::uintmax_t bytesAfter = 0;
  std::string error; // what stopped it, with the engine's or the system's text
};

// appDir ends with a separator. Needs news.mdb to itself: while any other
// connection (another process of this program) has it open, nothing is done.
// news.mdb is untouched unless the compacted copy is whole and on disk.
CompactionResult CompactDatabaseFile(const std::string& appDir, CompactionView& view);

} // namespace lanshan::maintenance
