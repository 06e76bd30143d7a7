#pragma once
// One collected item as the page builders read it.

#include <cstdint>
#include <string>

namespace lanshan::pages {

struct ItemRow {
  std::int64_t id = 0;
  std::string keyword;
  bool userdefine = false;
  std::string title; // may hold <em> highlights; raw from the web
  std::string bt;
  std::string dtime; // "yyyy-mm-dd hh:mm:ss"
  std::string url;
  std::string source;
  int zt = 0; // 0 unread
  std::string newstype;
};

} // namespace lanshan::pages
