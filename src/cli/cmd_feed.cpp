#include "cli/commands.h"
#include "core/collect/crawl_fetch.h"
#include "core/collect/feed_probe.h"
#include "core/collect/feed_reader.h"

#include <cstdio>
#include <exception>
#include <string>

namespace lanshan::cli {

// What the crawlers would read at an address: the dialogs' note, then a
// feed's entries (date, link, title; tab-separated) and what was wrong with it.
int RunFeed(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli feed ADDRESS\n", stderr);
    return 2;
  }
  const std::string& url = args[0];
  std::string finalUrl = url;
  std::string text;
  try {
    text = collect::FetchCrawlPage(url, finalUrl, {});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "获取页面失败:%s\n", e.what());
    return 1;
  }
  const collect::Feed feed = collect::ReadFeed(text, finalUrl);
  const std::string note = collect::FeedNote(collect::ProbeFeedText(text, finalUrl));
  std::printf("%s\n", note.empty() ? "该网址不是订阅源，也没有声明订阅源" : note.c_str());
  for (const collect::FeedEntry& entry : feed.entries)
    std::printf("%s\t%s\t%s\n", entry.date.c_str(), entry.link.c_str(), entry.title.c_str());
  if (feed.HasProblems()) std::fprintf(stderr, "%s\n", collect::DescribeProblems(feed).c_str());
  return 0;
}

} // namespace lanshan::cli
