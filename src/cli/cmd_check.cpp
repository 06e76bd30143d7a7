// The database check of the start-up copy and the text index check, run on
// demand; a damaged index is rebuilt, a damaged file only reported.
#include "cli/cli_install.h"
#include "cli/commands.h"

#include "core/store/database.h"
#include "core/store/database_check.h"
#include "core/store/startup_database.h"
#include "core/store/text_index_check.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace lanshan::cli {

int RunCheck(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].starts_with("--")) {
    std::fputs("usage: lanshan-cli check DIR\n", stderr);
    return 2;
  }
  const std::string path = AppDirOf(std::filesystem::path(args[0])) + store::kDatabaseFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "无法打开 %s: 文件不存在\n", path.c_str());
    return 1;
  }
  try {
    store::Database db(path);
    const store::CheckOutcome check = store::QuickCheck(db);
    if (check.kind == store::CheckOutcome::Kind::Damaged) {
      // Nothing is written into a damaged file.
      std::fprintf(stderr, "%s%s\n", store::kCheckFailedMessage, check.report.c_str());
      return 1;
    }
    if (check.kind == store::CheckOutcome::Kind::Unchecked) {
      std::fprintf(stderr, "数据库文件无法检查：%s\n", check.report.c_str());
      return 1;
    }
    std::printf("数据库文件检查通过\n");
    const std::vector<store::TextIndexFault> faults = store::CheckTextIndexes(db);
    if (faults.empty()) {
      std::printf("全文索引检查通过\n");
      return 0;
    }
    std::printf("%s\n%s\n", store::kTextIndexDamagedMessage, store::DescribeFaults(faults).c_str());
    for (const std::string& line : store::RepairTextIndexes(db, faults))
      std::printf("%s\n", line.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "检查出错:%s\n", e.what());
    return 1;
  }
}

} // namespace lanshan::cli
