#pragma once
// How the website crawlers name themselves to the sites they read.

#include <string>

namespace lanshan::collect {

// The product token the crawlers go by, as robots.txt groups name it.
inline constexpr char kCrawlerAgentName[] = "LanshanNews";

// "LanshanNews/<version> (...)": the program and its version.
const std::string& CrawlerUserAgent();

} // namespace lanshan::collect
