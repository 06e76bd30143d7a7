/*
 * Picks the folder the program keeps its data in, in two steps. ReadProgramFolderFacts gathers the
 * environment variables and disk checks into a ProgramFolderFacts, and DecideProgramFolder turns
 * those facts into a choice without touching the disk, so the decision can be tested on its own.
 * ChooseProgramFolder chains ExecutableFolder, the reading and the decision for the running
 * process. A chosen folder ends in '/'; when none can be chosen, appDir is empty and error says
 * why.
 */
#include "core/settings/program_folder.h"

#include "core/settings/program_assets.h"
#include "core/store/startup_database.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace lanshan::settings {

namespace fs = std::filesystem;

namespace {

// Appends '/' only when it is missing, so applying it twice, as the XDG branch does, still gives
// one separator; an empty text becomes "/".
std::string WithSeparator(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

} // namespace

ProgramFolderChoice DecideProgramFolder(const ProgramFolderFacts& facts) {
  if (!facts.lanshanHome.empty()) return {WithSeparator(facts.lanshanHome), ProgramFolderKind::Named, {}};
  // A folder that already holds the database is portable even when it is an installation; a
  // writable folder without one counts only when no share/lanshan-news lies beside it.
  if (!facts.executableFolder.empty() &&
      (facts.executableFolderHasDatabase ||
       (facts.executableFolderWritable && !facts.executableFolderInstalled)))
    return {WithSeparator(facts.executableFolder), ProgramFolderKind::Portable, {}};
  // Relative values are invalid by the XDG rules and are ignored.
  if (!facts.xdgDataHome.empty() && facts.xdgDataHome.front() == '/')
    return {
        // For example, XDG_DATA_HOME "/data" gives "/data/lanshan-news/".
        WithSeparator(WithSeparator(facts.xdgDataHome) + "lanshan-news"), ProgramFolderKind::UserData, {}};
  if (!facts.home.empty() && facts.home.front() == '/')
    return {WithSeparator(WithSeparator(facts.home) + ".local/share/lanshan-news"),
            ProgramFolderKind::UserData,
            {}};
  // Reached when HOME and XDG_DATA_HOME are both unset or relative; appDir stays empty.
  return {{},
          ProgramFolderKind::UserData,
          "无法确定程序文件夹: 没有设置 LANSHAN_HOME, 程序所在的文件夹 " + facts.executableFolder +
              " 不能存放数据, 也没有设置 HOME 或 XDG_DATA_HOME"};
}

std::string ExecutableFolder() {
  std::error_code ec;
  // On Linux, /proc/self/exe names the running binary; a failed read gives an empty folder, which
  // rules out the portable choice.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().string();
}

ProgramFolderFacts ReadProgramFolderFacts(const std::string& executableFolder) {
  ProgramFolderFacts facts;
  facts.lanshanHome = Environment("LANSHAN_HOME");
  if (!facts.lanshanHome.empty()) {
    std::error_code ec;
    // A relative LANSHAN_HOME is made absolute against the current directory; when that fails, the
    // raw value is kept.
    const fs::path absolute = fs::absolute(facts.lanshanHome, ec);
    if (!ec) facts.lanshanHome = absolute.lexically_normal().string();
  }
  facts.executableFolder = executableFolder;
  if (!executableFolder.empty()) {
    std::error_code ec;
    facts.executableFolderHasDatabase =
        fs::exists(fs::symlink_status(WithSeparator(executableFolder) + store::kDatabaseFile, ec));
    facts.executableFolderWritable = ::access(executableFolder.c_str(), W_OK) == 0;
    facts.executableFolderInstalled = fs::is_directory(InstalledShareFolder(executableFolder), ec);
  }
  facts.xdgDataHome = Environment("XDG_DATA_HOME");
  facts.home = Environment("HOME");
  return facts;
}

ProgramFolderChoice ChooseProgramFolder() {
  return DecideProgramFolder(ReadProgramFolderFacts(ExecutableFolder()));
}

} // namespace lanshan::settings
