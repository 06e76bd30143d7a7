#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/market/quote_pages.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace lanshan::cli {

// The quote sites (the chosen one marked "*"), then the page the quote
// window would open: blank when the chosen site's address is no web page.
int RunQuotes(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli quotes DIR\n", stderr);
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
  if (!folder) return 1;
  const std::string& chosen = folder->settings.stockweb;
  for (const settings::QuoteSite& site : market::ListQuoteSites(folder->db.get()))
    std::printf("%s %s\t%s\n", site.name == chosen ? "*" : " ", site.name.c_str(), site.address.c_str());
  const std::string opens = market::TabAddress(market::PreferredQuotePage(folder->db.get(), chosen));
  std::printf("opens\t%s\n", opens.c_str());
  return 0;
}

} // namespace lanshan::cli
