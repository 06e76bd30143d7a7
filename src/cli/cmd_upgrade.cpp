#include "cli/commands.h"
#include "core/store/database.h"
#include "core/store/database_check.h"
#include "core/store/text_index.h"
#include "core/store/upgrade.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace lanshan::cli {

namespace fs = std::filesystem;

namespace {

constexpr char kOpenFailedMessage[] = "打开数据文件出错:";

int OpenFailed(const std::string& text) {
  std::fprintf(stderr, "%s%s\n", kOpenFailedMessage, text.c_str());
  return 1;
}

} // namespace

int RunUpgrade(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli upgrade FILE\n", stderr);
    return 2;
  }
  const std::string& path = args[0];
  std::error_code ec;
  // Never let the engine create (or fill an empty) file it was only asked to upgrade.
  if (!fs::is_regular_file(path, ec)) return OpenFailed(path + ": " + std::strerror(ENOENT));
  if (fs::file_size(path, ec) == 0 && !ec) return OpenFailed(sqlite3_errstr(SQLITE_NOTADB));

  try {
    store::Database db(path);
    // A damaged file is left as it is: upgrading would write into it and hide the damage.
    if (const auto check = store::QuickCheck(db); check.kind == store::CheckOutcome::Kind::Damaged) {
      std::fprintf(stderr, "%s%s\n", store::kCheckFailedMessage, check.report.c_str());
      return 1;
    }
    std::string error;
    if (!store::UpgradeDatabase(db, &error)) {
      std::fprintf(stderr, "%s%s\n", store::kUpgradeFailedMessage, error.c_str());
      return 1;
    }
    std::printf("已升级 %s\n全文索引待编入 %lld 条\n", path.c_str(),
                static_cast<long long>(store::PendingTextIndexRows(db)));
  } catch (const std::exception& e) {
    return OpenFailed(e.what());
  }
  return 0;
}

} // namespace lanshan::cli
