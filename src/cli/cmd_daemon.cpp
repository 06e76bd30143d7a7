// lanshan-cli daemon [DIR]: every collector line of this build runs until
// SIGINT or SIGTERM; monitor lines go to standard output. Settings saved by
// the window are taken in between passes.
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/collect/collector_lines.h"
#include "core/collect/service_hosts.h"
#include "core/settings/folder_init.h"
#include "core/settings/program_assets.h"
#include "core/settings/settings_store.h"
#include "core/store/text_index_drain.h"

#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include <pthread.h>

namespace lanshan::cli {

namespace {

// Monitoring is always on: the terminal is the monitor.
class PrintingEvents final : public collect::CollectorEvents {
public:
  void MonitorLine(const std::string& lineName, const std::string& text) override {
    Print("[" + lineName + "] " + text);
  }
  bool Monitoring(const std::string&) const override { return true; }
  void StatusText(const std::string& text) override { Print("[状态] " + text); }

  void Print(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

private:
  std::mutex mutex_;
};

// A package upgrade brings new page assets; a folder in use takes them up.
// A folder the window never made is left to it, and nothing here stops a run.
void ReportAssetUpdate(const std::string& appDir) {
  const settings::AssetsLookup assets = settings::FindProgramAssets();
  if (!assets.Found() || settings::IsUnusedProgramFolder(appDir)) return;
  const settings::FolderInitOutcome updated = settings::UpdateProgramAssets(appDir, assets.dir.string());
  if (!updated.done)
    std::fprintf(stderr, "%s\n", updated.error.c_str());
  else if (!updated.steps.empty())
    std::printf("%s\n", updated.steps.front().c_str());
  std::fflush(stdout);
}

} // namespace

int RunDaemon(const std::vector<std::string>& given) {
  if (given.size() > 1) {
    std::fputs("usage: lanshan-cli daemon [DIR]\n", stderr);
    return 2;
  }
  const auto args = WithProgramFolder(given);
  if (!args) return 1;
  const std::string appDir = AppDirOf(args->front());
  ReportAssetUpdate(appDir);

  settings::Settings loaded;
  {
    std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
    if (!folder) return 1;
    loaded = std::move(folder->settings);
  }
  settings::SettingsStore settingsStore(std::move(loaded));

  // Blocked before any worker exists, so every thread inherits the mask and
  // the signals arrive only at sigwait below.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  PrintingEvents events;
  collect::CollectorLines::Options options;
  options.openConnection = collect::OpenNewsConnection(appDir);
  options.hosts = collect::LoadServiceHosts(appDir + "news.ini");
  // The window may share this folder: each pass reads the settings row anew.
  options.refreshSettings = collect::ReloadSettingsInto(settingsStore);
  options.lineStarted = [&events](const std::string& name) { events.Print("[启动] " + name); };
  collect::CollectorLines lines(settingsStore, events, std::move(options));
  collect::InstallBuiltPasses(lines);
  lines.StartAll();
  // Rows waiting for the search index go in beside collection.
  std::optional<store::TextIndexDrain> textIndexDrain(std::in_place, appDir + "news.mdb");
  for (const char* name : collect::kLineNames)
    if (!lines.Running(name)) events.Print(std::string("[未启动] ") + name);
  events.Print("采集守护进程已运行 (SIGINT/SIGTERM 结束)");

  int received = 0;
  sigwait(&endSignals, &received);
  events.Print(std::string("收到 ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", 正在停止采集线");
  textIndexDrain.reset();
  lines.StopAll();
  events.Print("采集已停止");
  return 0;
}

} // namespace lanshan::cli
