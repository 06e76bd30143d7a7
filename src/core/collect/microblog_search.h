#pragma once
// Line two's Baidu microblog search (tn=baiduwb): pages of 100 microblogs,
// up to pageDepth, the last one being the page without a next-page link.

#include "core/collect/pass_work.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// One microblog as cut from a result page.
struct MicroblogEntry {
  std::string face;     // the raw text block, starting with its <div class="weibo_face">
  std::string title;    // the first 66 GBK-width units of the face without markup
  std::string timeText; // as written ("5分钟前", …)
  std::string source;
};

struct MicroblogPage {
  std::vector<MicroblogEntry> entries;
  bool lastPage = false; // no link to a next page
};

MicroblogPage ParseMicroblogPage(std::string_view page);

// The stored bt: the first 120 GBK-width units of the face without <em> and </em>.
std::string MicroblogBt(std::string_view face);

ServiceEnd RunMicroblogSearch(PassWork& work, const KeywordRow& keyword);

} // namespace lanshan::collect
