// lanshan-cli: the headless companion of lanshan-news on the same core.
#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void PrintUsage() {
  std::fputs(
      "usage:\n"
      "  lanshan-cli init [DIR]             create DIR/news.mdb, DIR/image and DIR/news.ini\n"
      "  lanshan-cli upgrade FILE           bring a database up to the current layout\n"
      "  lanshan-cli page DIR portal        build DIR/image/news.htm and print its path\n"
      "  lanshan-cli page DIR category NAME [--page N]\n"
      "  lanshan-cli page DIR keyword NAME [--page N]\n"
      "                                     build the page of a category or keyword\n"
      "  lanshan-cli page DIR forum [--page N]\n"
      "                                     build the forum-style list, DIR/image/ansxx.htm\n"
      "  lanshan-cli page DIR weibo | weibo-category NAME | weibo-keyword NAME [--page N]\n"
      "                                     build DIR/image/weibo.htm (microblog pages)\n"
      "  lanshan-cli page DIR subscriptions [--page N]\n"
      "                                     build DIR/image/order.htm (all subscription items)\n"
      "  lanshan-cli demo DIR               add sample categories, keywords and items\n"
      "  lanshan-cli collect DIR --line downloadthread|bbsthread [--passes N]\n"
      "  lanshan-cli collect DIR --line userdefinethread|webthread|orderthread [--passes N]\n"
      "  lanshan-cli collect DIR --line newkey [--count N]\n"
      "                                     run collector passes in the foreground\n"
      "  lanshan-cli daemon [DIR]           run every collector line until SIGINT/SIGTERM\n"
      "  lanshan-cli export keywords|websites|favourites|sources DIR FILE [--overwrite]\n"
      "                                     write the list to an .xlsx workbook\n"
      "  lanshan-cli import keywords|websites|favourites|sources DIR FILE\n"
      "                                     add the rows of an .xlsx or .xls workbook\n"
      "  lanshan-cli unread DIR             the unread count, then the reminder list (caption, tab, text)\n"
      "  lanshan-cli stats DIR [--date yyyy-MM-dd] [--sort 总计数量|新闻数量|微博数量|其它数量]\n"
      "                                     keyword counts of the day (keyword, news, microblog,\n"
      "                                     other, total, ↑ on an unusual day; tab-separated)\n"
      "  lanshan-cli stats DIR --keyword K [--date yyyy-MM-dd]\n"
      "                                     the keyword's daily counts of the `days` days ending then\n"
      "  lanshan-cli quotes DIR             the quote sites (name, address; the chosen one marked *),\n"
      "                                     then the page the quote window opens\n"
      "  lanshan-cli search DIR WORDS... [--source S] [--from yyyy-MM-dd] [--to yyyy-MM-dd] [-- WORDS...]\n"
      "                                     the news items the search panel finds, newest first\n"
      "                                     (id, dtime, source, title; tab-separated)\n"
      "  lanshan-cli check DIR              check news.mdb and its text indexes; rebuild a damaged index\n"
      "  lanshan-cli feed ADDRESS           whether the address is a feed or its page announces one;\n"
      "                                     a feed's entries (date, link, title; tab-separated)\n"
      "  lanshan-cli purge DIR              the start-up clean-up; prints what each step removed\n"
      "  lanshan-cli compact DIR [--force]  compact news.mdb when due (--force: now); prints what it did\n"
      "  lanshan-cli clear DIR --before yyyy-MM-dd [--kinds 新闻,博客,论坛,贴吧,微博,订阅新闻]\n"
      "        [--origin 全部|非自定义信息来源网站|自定义信息来源网站]\n"
      "        [--catalogue 关键词,关键词分类和栏目,常用网站,自定义信息源网站]\n"
      "                                     delete chosen data, as the clear-data dialog does\n"
      "  lanshan-cli trading DIR start      start the trading program set in DIR unless a copy runs;\n"
      "                                     prints the running copies' pids or the new one's\n"
      "  lanshan-cli trading DIR close      end every running copy of it; prints how many\n"
      "  lanshan-cli import-old DIR FILE    replace DIR/news.mdb by an older installation's\n"
      "                                     database (the current one is kept as a .bak)\n"
      "  Without DIR, init and daemon use the program folder lanshan-news uses: $LANSHAN_HOME,\n"
      "  else a portable copy's own folder, else $XDG_DATA_HOME/lanshan-news (~/.local/share).\n",
      stderr);
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage();
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  if (command == "init") return lanshan::cli::RunInit(args);
  if (command == "upgrade") return lanshan::cli::RunUpgrade(args);
  if (command == "page") return lanshan::cli::RunPage(args);
  if (command == "demo") return lanshan::cli::RunDemo(args);
  if (command == "collect") return lanshan::cli::RunCollect(args);
  if (command == "daemon") return lanshan::cli::RunDaemon(args);
  if (command == "export") return lanshan::cli::RunExport(args);
  if (command == "import") return lanshan::cli::RunImport(args);
  if (command == "purge") return lanshan::cli::RunPurge(args);
  if (command == "compact") return lanshan::cli::RunCompact(args);
  if (command == "clear") return lanshan::cli::RunClear(args);
  if (command == "import-old") return lanshan::cli::RunImportOld(args);
  if (command == "unread") return lanshan::cli::RunUnread(args);
  if (command == "stats") return lanshan::cli::RunStats(args);
  if (command == "quotes") return lanshan::cli::RunQuotes(args);
  if (command == "trading") return lanshan::cli::RunTrading(args);
  if (command == "search") return lanshan::cli::RunSearch(args);
  if (command == "check") return lanshan::cli::RunCheck(args);
  if (command == "feed") return lanshan::cli::RunFeed(args);
  PrintUsage();
  return 2;
}
