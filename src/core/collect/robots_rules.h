#pragma once
// The rules of one robots.txt for one crawler: the group that names its agent
// (else the "*" group), longest match wins, Allow on a tie; "*" in a pattern
// stands for any run of characters and a final "$" ends the address.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// What a robots.txt may ask of us at most between two requests.
inline constexpr std::chrono::seconds kMaxCrawlDelay{60};

class RobotsRules {
public:
  // Every address allowed, no delay.
  RobotsRules() = default;
  // Every address refused: the robots.txt could not be read for a server error.
  static RobotsRules DisallowAll();
  // The groups of `text` that apply to `agent` (case ignored), else those of "*".
  static RobotsRules Parse(std::string_view text, std::string_view agent);

  // `path`: the address's path and query ("/a/b?c"); "" reads as "/".
  bool Allows(std::string_view path) const;
  // Crawl-delay of the chosen groups, held at kMaxCrawlDelay; zero when none.
  std::chrono::milliseconds CrawlDelay() const { return crawlDelay_; }

private:
  struct Rule {
    std::string pattern; // normalised percent-encoding
    bool allow = false;
  };
  std::vector<Rule> rules_;
  std::chrono::milliseconds crawlDelay_{0};
};

// The path and query of an absolute address, "/" when it has none.
std::string RobotsPath(std::string_view url);

} // namespace lanshan::collect
