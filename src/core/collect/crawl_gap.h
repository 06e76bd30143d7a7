#pragma once
// Minutes between two crawls of one source: where a failing host's wait begins.

#include "core/settings/settings.h"

#include <chrono>

namespace lanshan::collect {

inline std::chrono::minutes CrawlGap(const settings::Settings& s) {
  return std::chrono::minutes(s.crawlgap);
}

} // namespace lanshan::collect
