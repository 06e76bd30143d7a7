#pragma once
// Bringing in the news.mdb of an older installation (the import dialog and
// `lanshan-cli import-old`). The chosen file is only read: a copy of it is
// checked and upgraded beside the current database, its rows go into a new
// database of this build's own schema (none of the file's triggers, views or
// other SQL comes along), and only a database that came through whole
// replaces news.mdb, by rename, after every writer of this process has stopped. The current database is kept
// as "news_yyyyMMddhhmmss.bak". A kill at any moment leaves news.mdb whole: the current database or the
// imported one.

#include <functional>
#include <string>

namespace lanshan::store {

inline constexpr char kImportSelfRefused[] = "不能引入自身数据库哦!";
inline constexpr char kImportMissing[] = "文件不存在!"; // after the path
inline constexpr char kImportDone[] = "数据库引入成功,您需要重新启动程序!";
inline constexpr char kImportFailed[] = "引入旧版数据库失败!";
// The copy being checked and upgraded; a leftover of a killed import is replaced.
inline constexpr char kImportStagingFile[] = "news_import.tmp";

struct ImportHooks {
  // Stops everything of this process that writes news.mdb: the collector
  // lines, the timers that start work, the main connection.
  std::function<void()> stopWriters;
  // Undoes stopWriters when news.mdb could not be replaced after all.
  std::function<void()> resumeWriters;
};

struct ImportOutcome {
  enum class Kind {
    Imported, // news.mdb is the imported database; the program must restart
    Refused,  // the chosen file was not taken; nothing was stopped or changed
    Failed,   // news.mdb could not be replaced; the writers were resumed
  };
  Kind kind = Kind::Refused;
  std::string message;    // what the user is shown
  std::string backupFile; // the name the former database is kept under, when Imported
};

// appDir ends with a separator; `source` is the chosen file as typed.
ImportOutcome ImportOldDatabase(const std::string& appDir, const std::string& source,
                                const ImportHooks& hooks);

} // namespace lanshan::store
