// Bringing in the database of an older installation as the import dialog
// does. No collector runs in this process; a program or daemon that still
// has the folder's database open makes the import refuse.
#include "cli/cli_install.h"
#include "cli/commands.h"

#include "core/store/old_database_import.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace lanshan::cli {

int RunImportOld(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: lanshan-cli import-old DIR FILE\n", stderr);
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  const store::ImportOutcome outcome = store::ImportOldDatabase(appDir, args[1], {});
  if (outcome.kind != store::ImportOutcome::Kind::Imported) {
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return 1;
  }
  std::printf("%s\n原数据库已保存为 %s%s\n", outcome.message.c_str(), appDir.c_str(),
              outcome.backupFile.c_str());
  return 0;
}

} // namespace lanshan::cli
