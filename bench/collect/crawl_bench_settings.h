#pragma once
// The settings the website crawler benches run under: three days, title-only
// loose matching, each item once, near test at 75 %.

#include "core/settings/settings.h"

namespace lanshan::bench {

inline settings::Settings CrawlSettings() {
  settings::Settings s;
  s.days = 3;
  s.simnum = 75;
  s.multiKey = "只采集一次";
  s.wbuser = "模糊匹配";
  s.wbpwd = "标题匹配";
  return s;
}

} // namespace lanshan::bench
