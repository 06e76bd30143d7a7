#include "cli/open_folder.h"

#include "core/settings/settings_loader.h"
#include "core/store/database_check.h"
#include "core/store/startup_database.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace lanshan::cli {

std::optional<OpenedFolder> OpenFolderOrReport(const std::string& appDir, DamageCheck check) {
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    std::fprintf(stderr, "无法打开 %s%s: %s\n", appDir.c_str(), store::kDatabaseFile, opened.error.c_str());
    return std::nullopt;
  }
  if (check == DamageCheck::Quick) {
    if (const auto outcome = store::QuickCheck(*opened.db);
        outcome.kind == store::CheckOutcome::Kind::Damaged) {
      std::fprintf(stderr, "%s%s\n", store::kCheckFailedMessage, outcome.report.c_str());
      return std::nullopt;
    }
  }
  OpenedFolder folder{std::move(opened.db), {}};
  try {
    folder.settings = settings::LoadSettings(*folder.db);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "读取系统设置失败: %s\n", e.what());
    return std::nullopt;
  }
  return folder;
}

} // namespace lanshan::cli
