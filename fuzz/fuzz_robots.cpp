// robots.txt parsing and matching on arbitrary bytes: the first line of the
// input is the path asked about, the rest the file. Whatever it holds, the
// robots.txt itself stays open and the delay stays within its ceiling.
//
//   fuzz_robots fuzz/corpus/robots -max_total_time=120
#include "core/collect/crawler_agent.h"
#include "core/collect/robots_rules.h"
#include "core/net/retry_after.h"
#include "fuzz_support.h"

#include <chrono>
#include <cstdint>
#include <string_view>

using lanshan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = lanshan::fuzz::InputText(data, size);
  const std::size_t eol = input.find('\n');
  const std::string_view path = input.substr(0, eol);
  const std::string_view file = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
  const auto rules = lanshan::collect::RobotsRules::Parse(file, lanshan::collect::kCrawlerAgentName);
  (void)rules.Allows(path);
  Check(rules.Allows("/robots.txt"));
  Check(rules.CrawlDelay() >= std::chrono::milliseconds(0) &&
        rules.CrawlDelay() <= lanshan::collect::kMaxCrawlDelay);
  const auto now = std::chrono::system_clock::time_point(std::chrono::hours(400000));
  if (const auto until = lanshan::net::RetryAfterUntil(path, now))
    Check(*until >= now && *until <= now + lanshan::net::kMaxRetryAfter);
  return 0;
}
