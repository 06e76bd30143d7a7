// Export and import of the keyword, common-website, favourite and info-source lists as
// workbooks, printing the same completion or error text the program shows.
#include "cli/cli_install.h"
#include "cli/commands.h"

#include "core/catalog/excel_lists.h"
#include "core/store/startup_database.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace lanshan::cli {

namespace {

constexpr char kUsage[] =
    "usage: lanshan-cli export keywords|websites|favourites|sources DIR FILE [--overwrite]\n"
    "       lanshan-cli import keywords|websites|favourites|sources DIR FILE\n";

// Maps the command word to one of the four list descriptions; any other word gives null, which Run
// turns into the usage text.
const catalog::ExcelList* ListNamed(const std::string& name) {
  if (name == "keywords") return &catalog::KeywordExcelList();
  if (name == "websites") return &catalog::CommonWebsiteExcelList();
  if (name == "favourites") return &catalog::FavouriteExcelList();
  if (name == "sources") return &catalog::InfoSourceExcelList();
  return nullptr;
}

// Shared by export and import; args are LIST DIR FILE, plus --overwrite as a fourth argument for
// export only.
int Run(bool exporting, const std::vector<std::string>& args) {
  const bool overwrite = args.size() == 4 && args[3] == "--overwrite";
  const catalog::ExcelList* list = args.size() >= 3 ? ListNamed(args[0]) : nullptr;
  // Three arguments suit both directions; a fourth is accepted only when exporting and only if it
  // is exactly --overwrite; fewer than three leaves list null.
  if (!list || args.size() > 4 || (args.size() == 4 && (!exporting || !overwrite))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& file = args[2];
  std::error_code ec;
  // Without a question to ask, an existing file is replaced only on request.
  if (exporting && !overwrite && std::filesystem::exists(file, ec)) {
    // Prints the program's overwrite question with the file and the flag that answers it.
    std::fprintf(stderr, "%s %s (--overwrite)\n", catalog::kOverwriteQuestion, file.c_str());
    return 1;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[1]));
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    std::fprintf(stderr, "无法打开数据库 %s%s%s\n", appDir.c_str(), store::kDatabaseFile,
                 opened.error.empty() ? "" : (": " + opened.error).c_str());
    return 1;
  }
  const catalog::Outcome outcome =
      exporting ? catalog::ExportList(*opened.db, *list, file) : catalog::ImportList(*opened.db, *list, file);
  // The list code's own message goes to stdout on success and to stderr on failure, and the exit
  // code follows the same flag.
  std::fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 1;
}

} // namespace

int RunExport(const std::vector<std::string>& args) {
  return Run(true, args);
}
int RunImport(const std::vector<std::string>& args) {
  return Run(false, args);
}

} // namespace lanshan::cli
