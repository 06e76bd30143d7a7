#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/notify/reminder_list.h"
#include "core/notify/unread_count.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace lanshan::cli {

// The status bar's unread count, then the reminder window's lines.
int RunUnread(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli unread DIR\n", stderr);
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
  if (!folder) return 1;
  try {
    const auto now = std::chrono::system_clock::now();
    const std::int64_t count = notify::CountUnread(*folder->db, folder->settings, now);
    const auto lines = notify::LoadReminderList(*folder->db, folder->settings, now);
    std::printf("%lld\n", static_cast<long long>(count));
    for (const notify::ReminderLine& line : lines)
      std::printf("%s\t%s\n", line.caption.c_str(), line.text.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "读取新消息出错:%s\n", e.what());
    return 1;
  }
}

} // namespace lanshan::cli
