#pragma once
// One function per lanshan-cli command; each returns the process exit status.

#include <string>
#include <vector>

namespace lanshan::cli {

int RunInit(const std::vector<std::string>& args);
int RunUpgrade(const std::vector<std::string>& args);
int RunPage(const std::vector<std::string>& args);
int RunDemo(const std::vector<std::string>& args);
int RunCollect(const std::vector<std::string>& args);
int RunDaemon(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunPurge(const std::vector<std::string>& args);
int RunCompact(const std::vector<std::string>& args);
int RunClear(const std::vector<std::string>& args);
int RunImportOld(const std::vector<std::string>& args);
int RunUnread(const std::vector<std::string>& args);
int RunStats(const std::vector<std::string>& args);
int RunQuotes(const std::vector<std::string>& args);
int RunTrading(const std::vector<std::string>& args);
int RunSearch(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunFeed(const std::vector<std::string>& args);

} // namespace lanshan::cli
