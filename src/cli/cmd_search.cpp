#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/pages/item_search.h"
#include "core/pages/search_filter.h"
#include "core/pages/search_lead.h"
#include "core/text/date_time.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lanshan::cli {

namespace {

constexpr char kUsage[] = "usage: lanshan-cli search DIR WORDS... [--source S] [--from yyyy-MM-dd] [--to "
                          "yyyy-MM-dd] [-- WORDS...]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Without --from or --to the range is open; the last day is the latest whose
// following day still has a four-digit year, so it compares as text.
constexpr text::LocalDateTime kEarliest{1900, 1, 1};
constexpr text::LocalDateTime kLatest{9999, 12, 30};

std::optional<text::LocalDateTime> ParseDay(std::string_view value) {
  if (value.size() != 10) return std::nullopt;
  return text::ParseDateTime(value);
}

// Each argument is one word, spaces and quotes included: quoted the way the
// title box reads a phrase.
std::string AsPhrase(const std::string& word) {
  std::string phrase = "\"";
  for (const char c : word) {
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return phrase + "\" ";
}

// A field of the tab-separated output keeps to its line and column.
std::string OneField(std::string value) {
  for (char& c : value)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return value;
}

} // namespace

// The search panel's news search without the window: the same filter.
int RunSearch(const std::vector<std::string>& args) {
  pages::SearchRequest request;
  request.firstDay = kEarliest;
  request.lastDay = kLatest;
  std::string dir;
  bool anyWord = false;
  bool sourceGiven = false;
  bool optionsEnded = false; // after "--" every argument is a word
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    const bool option = !optionsEnded && (arg == "--source" || arg == "--from" || arg == "--to");
    if (option) {
      if (i + 1 >= args.size()) return Usage();
      const std::string& value = args[++i];
      if (arg == "--source") {
        // A blank source would name no source and list every item.
        if (text::TrimBlanks(value).empty()) return Usage();
        request.source = value;
        sourceGiven = true;
        continue;
      }
      const auto day = ParseDay(value);
      if (!day) return Usage();
      (arg == "--from" ? request.firstDay : request.lastDay) = std::min(*day, kLatest);
      continue;
    }
    if (arg.empty() || (!optionsEnded && arg.starts_with("--"))) return Usage();
    if (dir.empty()) {
      dir = arg;
      continue;
    }
    request.titleWords += AsPhrase(arg);
    anyWord = true;
  }
  if (dir.empty() || (!anyWord && !sourceGiven)) return Usage();

  const std::string appDir = AppDirOf(std::filesystem::path(dir));
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
  if (!folder) return 1;
  try {
    const pages::SearchPlan plan = pages::PlanSearch(request);
    const pages::SearchFilter filter = pages::ChooseSearchFilter(*folder->db, plan);
    for (const pages::FoundItem& item : pages::FindItems(*folder->db, filter)) {
      std::printf("%lld\t%s\t%s\t%s\n", static_cast<long long>(item.id), OneField(item.dtime).c_str(),
                  OneField(item.source).c_str(), OneField(item.title).c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "搜索出错:%s\n", e.what());
    return 1;
  }
}

} // namespace lanshan::cli
