// lanshan-cli collect DIR --line downloadthread|bbsthread [--passes N]
// lanshan-cli collect DIR --line userdefinethread|webthread|orderthread [--passes N]
// lanshan-cli collect DIR --line newkey [--count N]
// Runs passes of one collector in the foreground; the terminal is its monitor.
// Each pass ends with what it asked, got answered and stored, and for the
// website crawlers how many sources wait for their crawl gap; the exit status
// is 1 when a pass asked and got no answer at all.
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/collect/bbs_thread.h"
#include "core/collect/collector_lines.h"
#include "core/collect/download_thread.h"
#include "core/collect/new_key_thread.h"
#include "core/collect/order_thread.h"
#include "core/collect/service_hosts.h"
#include "core/collect/site_search.h"
#include "core/collect/web_thread.h"
#include "core/settings/settings_store.h"

#include <cstdio>
#include <exception>
#include <optional>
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
  case collect::PassResult::NothingAnswered:
    return "nothing answered";
  }
  return "?";
}

void PrintPass(const std::string& name, collect::PassResult result, const collect::PassCounts& counts) {
  const std::string notDue = counts.notDue > 0 ? ", not due " + std::to_string(counts.notDue) : "";
  std::fprintf(stderr, "%s: %s (asked %d, answered %d, stored %d%s)\n", name.c_str(), ResultName(result),
               counts.asked, counts.answered, counts.stored, notDue.c_str());
}

// A pass that asked nothing (every service switched off, keywords of quotes
// only) had nothing to do, whatever kind of pass it was.
collect::PassResult Judged(collect::PassResult result, const collect::PassCounts& counts) {
  if (result == collect::PassResult::NothingAnswered && counts.asked == 0)
    return collect::PassResult::NothingToDo;
  return result;
}

// A pass that had keywords to search but got no answer failed.
bool Failed(collect::PassResult result) {
  return result == collect::PassResult::ConnectionFailed || result == collect::PassResult::NothingAnswered;
}

int Usage() {
  std::fputs("usage: lanshan-cli collect DIR --line downloadthread|bbsthread [--passes N]\n"
             "       lanshan-cli collect DIR --line userdefinethread|webthread|orderthread [--passes N]\n"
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
  if (line != collect::kDownloadLine && line != collect::kBbsLine && line != collect::kUserDefineLineName &&
      line != collect::kWebLineName && line != collect::kOrderLineName && line != "newkey")
    return Usage();

  const std::string appDir = AppDirOf(args[0]);
  // Collecting writes into the file: a damaged one is left alone.
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Quick);
  if (!folder) return 1;
  const settings::SettingsStore settingsStore(std::move(folder->settings));
  PrintingEvents events;
  collect::CollectorContext ctx{*folder->db, settingsStore, events,
                                collect::LoadServiceHosts(appDir + "news.ini"), std::stop_token()};

  if (line == "newkey") {
    const auto result = Judged(collect::RunNewKeyPass(ctx, count), ctx.counts);
    PrintPass("newkey", result, ctx.counts);
    return Failed(result) ? 1 : 0;
  }
  int status = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    ctx.counts = {};
    const auto result = Judged(line == collect::kBbsLine         ? collect::RunBbsPass(ctx)
                               : line == collect::kDownloadLine  ? collect::RunDownloadPass(ctx)
                               : line == collect::kWebLineName   ? collect::RunWebPass(ctx)
                               : line == collect::kOrderLineName ? collect::RunOrderPass(ctx)
                                                                 : collect::RunSiteSearchPass(ctx),
                               ctx.counts);
    PrintPass("pass " + std::to_string(pass), result, ctx.counts);
    if (result == collect::PassResult::ConnectionFailed) return 1;
    if (Failed(result)) status = 1;
    // Without a keyword (website, page) the next pass would find none either.
    if (result == collect::PassResult::NothingToDo) break;
  }
  return status;
}

} // namespace lanshan::cli
