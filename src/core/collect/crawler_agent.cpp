/*
 * Builds the crawler's User-Agent string once, on first call, from the agent name and the build's
 * version text.
 */
#include "core/collect/crawler_agent.h"

namespace lanshan::collect {

const std::string& CrawlerUserAgent() {
  static const std::string agent =
      std::string(kCrawlerAgentName) + "/" + LANSHAN_VERSION_TEXT + " (desktop news monitor; Linux)";
  return agent;
}

} // namespace lanshan::collect
