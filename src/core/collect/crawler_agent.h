#pragma once
// The product token the crawlers go by, as robots.txt groups name it.

namespace lanshan::collect {

inline constexpr char kCrawlerAgentName[] = "LanshanNews";

} // namespace lanshan::collect
