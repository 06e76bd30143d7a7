#pragma once
// Line two's Baidu Tieba post search: one page of 100 posts per keyword,
// queried with the keyword's GBK bytes.

#include "core/collect/pass_work.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// One post as cut from a result page.
struct TiebaEntry {
  std::string url;    // the site's base address + the link
  std::string title;  // trimmed, highlights kept
  std::string source; // the forum's name + "贴吧"
  std::string date;   // as written on the page
};

// The posts of a result page in page order; nothing for a page without posts.
std::vector<TiebaEntry> ParseTiebaPage(std::string_view page, std::string_view base);

// The query value: the keyword trimmed (each word quoted in exact mode), its
// GBK bytes percent-encoded; nothing when the keyword without quotes is blank.
std::optional<std::string> TiebaQuery(std::string_view keyword, const settings::Settings& settings);

ServiceEnd RunTiebaSearch(PassWork& work, const KeywordRow& keyword);

} // namespace lanshan::collect
