// lanshan-cli collect DIR --line downloadthread [--passes N]
// lanshan-cli collect DIR --line newkey [--count N]
// Runs passes of one collector in the foreground; the terminal is its monitor.
#include "cli_install.h"
#include "collect/download_thread.h"
#include "collect/new_key_thread.h"
#include "collect/service_hosts.h"
#include "commands.h"
#include "settings/settings_loader.h"
#include "store/database_check.h"
#include "store/startup_database.h"

#include <cstdio>
#include <exception>
#include <string>

namespace lanshan::cli {

namespace {

class PrintingEvents final : public collect::CollectorEvents {
public:
  void MonitorLine(const std::string&, const std::string& text) override {
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  bool Monitoring(const std::string&) const override { return true; }
  void StatusText(const std::string&) override {}
};

const char* ResultName(collect::PassResult result) {
  switch (result) {
  case collect::PassResult::Worked:
    return "worked";
  case collect::PassResult::NothingToDo:
    return "nothing to do";
  case collect::PassResult::ConnectionFailed:
    return "connection failed";
  case collect::PassResult::Stopped:
    return "stopped";
  }
  return "?";
}

int Usage() {
  std::fputs("usage: lanshan-cli collect DIR --line downloadthread [--passes N]\n"
             "       lanshan-cli collect DIR --line newkey [--count N]\n",
             stderr);
  return 2;
}

bool ReadCount(const std::string& text, int& value) {
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size() && value >= 1;
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace

int RunCollect(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::string line;
  int passes = 1;
  int count = 1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& option = args[i];
    const std::string& value = args[++i];
    if (option == "--line")
      line = value;
    else if (option == "--passes") {
      if (!ReadCount(value, passes)) return Usage();
    } else if (option == "--count") {
      if (!ReadCount(value, count)) return Usage();
    } else
      return Usage();
  }
  if (line != collect::kDownloadLine && line != "newkey") return Usage();

  const std::string appDir = AppDirOf(args[0]);
  store::OpenOutcome opened = store::OpenNewsDatabase(appDir);
  if (opened.kind != store::OpenOutcome::Kind::Opened) {
    std::fprintf(stderr, "无法打开 %s%s: %s\n", appDir.c_str(), store::kDatabaseFile, opened.error.c_str());
    return 1;
  }
  if (const auto check = store::QuickCheck(*opened.db); check.kind == store::CheckOutcome::Kind::Damaged) {
    std::fprintf(stderr, "%s%s\n", store::kCheckFailedMessage, check.report.c_str());
    return 1;
  }
  settings::Settings loaded;
  try {
    loaded = settings::LoadSettings(*opened.db);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "读取系统设置失败: %s\n", e.what());
    return 1;
  }
  const settings::SettingsStore settingsStore(std::move(loaded));
  PrintingEvents events;
  collect::CollectorContext ctx{*opened.db, settingsStore, events,
                                collect::LoadServiceHosts(appDir + "news.ini"), std::stop_token()};

  if (line == "newkey") {
    const auto result = collect::RunNewKeyPass(ctx, count);
    std::fprintf(stderr, "newkey: %s\n", ResultName(result));
    return result == collect::PassResult::ConnectionFailed ? 1 : 0;
  }
  for (int pass = 1; pass <= passes; ++pass) {
    const auto result = collect::RunDownloadPass(ctx);
    std::fprintf(stderr, "pass %d: %s\n", pass, ResultName(result));
    if (result == collect::PassResult::ConnectionFailed) return 1;
    // Without a keyword the next pass would find none either.
    if (result == collect::PassResult::NothingToDo) break;
  }
  return 0;
}

} // namespace lanshan::cli
