#pragma once
// Putting a prepared database file in place of news.mdb. The current file
// gets a second name first ("news_yyyyMMddhhmmss.bak", a hard link where the
// file system has them, else a copy), then the prepared file is renamed over
// news.mdb: at every moment news.mdb is one whole database, and the former
// one is never without a name.

#include <string>

namespace lanshan::store {

struct SwapOutcome {
  bool swapped = false;
  std::string error;      // what stood in the way
  std::string backupFile; // the former database's name in appDir
};

// appDir ends with a separator; `prepared` is a closed database file in the
// same folder, without a log. Refuses while any other connection, of this
// process or another, has news.mdb open. `stamp` is "yyyyMMddhhmmss".
SwapOutcome SwapInDatabase(const std::string& appDir, const std::string& prepared, const std::string& stamp);

// Local time as "yyyyMMddhhmmss".
std::string NowStamp();

} // namespace lanshan::store
