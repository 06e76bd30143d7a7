#pragma once
// One keyword's items of one day, newest first, as the statistics list them.

#include "core/store/database.h"
#include "core/text/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::analysis {

struct KeywordItem {
  std::int64_t id = 0;
  std::string title;
  std::string dtime;
  std::string url;
  std::string source;
  std::string nrzy;
  std::string newstype;
};

std::vector<KeywordItem> ItemsOfKeyword(store::Database& db, std::string_view keyword,
                                        const text::LocalDateTime& day);

// A title or source as listed: tags and stray ">" removed, then every "&nbsp;"
// (ASCII case ignored). «<b>股票</b>&nbsp;上涨» → «股票上涨».
std::string CleanListedText(std::string_view text);

} // namespace lanshan::analysis
