#pragma once
// How the website crawlers name themselves to the sites they read.

#include <string>

namespace lanshan::collect {

// "LanshanNews/<version> (...)": the program and its version.
const std::string& CrawlerUserAgent();

} // namespace lanshan::collect
