/*
 * Parses a robots.txt into one flat list of allow and disallow patterns for one agent, plus a
 * crawl delay, and answers whether a path may be fetched. Groups splits the text into user-agent
 * groups. Parse merges the rules of every group that names our token, or "*" when none does.
 * Allows takes the longest matching pattern, with allow winning ties. Patterns and paths both pass
 * through Normalised, so differently written escapes compare equal.
 */
#include "core/collect/robots_rules.h"

#include "core/text/text_search.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace lanshan::collect {

namespace {

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Patterns and paths compare with every octet outside printable ASCII
// percent-encoded and every escape in upper case.
std::string Normalised(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The bound needs both hex digits inside the string; "%2f" becomes "%2F", while a "%" not
    // followed by two hex digits is copied as it is.
    if (c == '%' && i + 2 < s.size() && IsHex(s[i + 1]) && IsHex(s[i + 2])) {
      out += '%';
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1])));
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 2])));
      i += 2;
    } else if (c <= 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The pattern matches from the path's start; "*" is any run, a final "$" the end.
bool Matches(std::string_view pattern, std::string_view path) {
  // For example, "/a*b$" against "/axxb" is anchored; "/a" is a prefix, the last piece "b" ends
  // the path, and 5 >= 2 + 1, so it matches.
  const bool anchored = !pattern.empty() && pattern.back() == '$';
  if (anchored) pattern.remove_suffix(1);
  std::size_t star = pattern.find('*');
  const std::string_view first = pattern.substr(0, star);
  if (!path.starts_with(first)) return false;
  if (star == std::string_view::npos) return !anchored || path.size() == first.size();
  std::size_t pos = first.size();
  pattern.remove_prefix(star + 1);
  while ((star = pattern.find('*')) != std::string_view::npos) {
    const std::string_view piece = pattern.substr(0, star);
    // Each middle piece is taken at its leftmost place after the previous one, which leaves the
    // most room for the pieces after it.
    const std::size_t at = path.find(piece, pos);
    if (at == std::string_view::npos) return false;
    pos = at + piece.size();
    pattern.remove_prefix(star + 1);
  }
  // `pattern` is now the piece after the last "*".
  if (!anchored) return path.find(pattern, pos) != std::string_view::npos;
  // The size check keeps the last piece from overlapping text already matched by an earlier piece.
  return path.size() >= pos + pattern.size() && path.ends_with(pattern);
}

// The product token of a User-agent value: "Googlebot/2.1 (+http://…)" is "googlebot".
std::string ProductToken(std::string_view value) {
  // Without this check "*" would give an empty token, since the loop below stops at it.
  if (value.starts_with('*')) return "*";
  std::size_t end = 0;
  // The token ends at the first character that is not alphanumeric, "_" or "-".
  while (end < value.size() &&
         (std::isalnum(static_cast<unsigned char>(value[end])) || value[end] == '_' || value[end] == '-'))
    ++end;
  return text::AsciiLower(value.substr(0, end));
}

std::optional<std::chrono::milliseconds> Delay(std::string_view value) {
  double seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // !(seconds >= 0) rejects NaN as well as negative values.
  if (ec != std::errc() || end == value.data() || !(seconds >= 0)) return std::nullopt;
  const double held = std::min(seconds, static_cast<double>(kMaxCrawlDelay.count()));
  // For example, "1.5" gives 1500 ms; anything above kMaxCrawlDelay is held at it.
  return std::chrono::milliseconds(static_cast<long long>(held * 1000));
}

struct Group {
  std::vector<std::string> agents;
  std::vector<std::pair<std::string, bool>> rules; // pattern, allow
  std::optional<std::chrono::milliseconds> delay;
};

std::vector<Group> Groups(std::string_view text) {
  std::vector<Group> groups;
  bool readingAgents = false;
  while (!text.empty()) {
    const std::size_t eol = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, eol);
    // A "\r\n" ending leaves an empty line after the "\r", which has no colon and is skipped.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    line = line.substr(0, line.find('#'));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = text::AsciiLower(text::TrimBlanks(line.substr(0, colon)));
    const std::string_view value = text::TrimBlanks(line.substr(colon + 1));
    if (key == "user-agent" || key == "useragent" || key == "user agent") {
      // Consecutive User-agent lines share one group; a User-agent line after a rule or delay
      // starts a new group.
      if (!readingAgents) groups.emplace_back();
      groups.back().agents.push_back(ProductToken(value));
      readingAgents = true;
    } else if (key == "allow" || key == "disallow") {
      readingAgents = false;
      // Rules before any User-agent line are dropped, and so is an empty Disallow, which then
      // restricts nothing.
      if (!groups.empty() && !value.empty())
        groups.back().rules.emplace_back(Normalised(value), key == "allow");
    } else if (key == "crawl-delay") {
      readingAgents = false;
      // Only the first Crawl-delay of a group counts, even when it failed to parse.
      if (!groups.empty() && !groups.back().delay) groups.back().delay = Delay(value);
    }
  }
  return groups;
}

} // namespace

RobotsRules RobotsRules::DisallowAll() {
  RobotsRules rules;
  rules.rules_.push_back({"/", false});
  return rules;
}

RobotsRules RobotsRules::Parse(std::string_view text, std::string_view agent) {
  const std::vector<Group> groups = Groups(text);
  const std::string ours = text::AsciiLower(agent);
  const auto names = [&groups](const std::string& name) {
    return std::any_of(groups.begin(), groups.end(), [&name](const Group& g) {
      return std::find(g.agents.begin(), g.agents.end(), name) != g.agents.end();
    });
  };
  // If neither our token nor "*" is named, no group is chosen and every path is allowed.
  const std::string chosen = names(ours) ? ours : "*";
  RobotsRules result;
  for (const Group& group : groups) {
    if (std::find(group.agents.begin(), group.agents.end(), chosen) == group.agents.end()) continue;
    for (const auto& [pattern, allow] : group.rules)
      result.rules_.push_back({pattern, allow});
    // The test is on a zero delay, so a group whose delay is zero lets a later group's delay
    // replace it.
    if (group.delay && result.crawlDelay_.count() == 0) result.crawlDelay_ = *group.delay;
  }
  return result;
}

bool RobotsRules::Allows(std::string_view path) const {
  // An empty path is checked as "/".
  const std::string normalised = Normalised(path.empty() ? std::string_view("/") : path);
  // robots.txt itself is always allowed, whatever the rules say.
  if (normalised == "/robots.txt") return true;
  std::size_t best = 0;
  bool allowed = true;
  bool matched = false;
  for (const Rule& rule : rules_) {
    if (!Matches(rule.pattern, normalised)) continue;
    const std::size_t length = rule.pattern.size();
    // Length is the normalised pattern's length, "*" and "$" included; at equal length, allow
    // wins.
    if (!matched || length > best || (length == best && rule.allow)) {
      best = length;
      allowed = rule.allow;
      matched = true;
    }
  }
  return allowed;
}

std::string RobotsPath(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t pathStart = url.find_first_of("/?#", start);
  if (pathStart == std::string_view::npos) return "/";
  std::string_view rest = url.substr(pathStart);
  rest = rest.substr(0, rest.find('#'));
  if (rest.empty()) return "/";
  return rest.front() == '/' ? std::string(rest) : "/" + std::string(rest);
}

} // namespace lanshan::collect
