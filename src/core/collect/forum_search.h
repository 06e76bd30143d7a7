#pragma once
// The forum search of line two: Baidu real-time search when the second of the
// current time is odd, Google forum search when it is even, chosen once per
// keyword. Stores items of kind "论坛".

#include "core/collect/line_two_dates.h"
#include "core/collect/pass_work.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

inline constexpr char kKindForum[] = "论坛";

// Google's fixed opaque request values.
extern const char kGoogleEi[];
extern const char kGoogleVed[];

// One entry as cut from a forum result page; the date rules are applied by
// the service, in page order, from timeText.
struct ForumEntry {
  std::string url;
  std::string title;
  std::string source;
  std::string timeText;
  std::string text; // the whole result block
};

struct ForumPage {
  std::vector<ForumEntry> entries;
  bool noResults = false; // the first block was blank: the service ends for the keyword
  bool lastPage = false;  // no link to a next page: no further page is requested
};

// Baidu real-time search ("/s", tn=baidurt). source is "论坛" when the
// realtime field holds no "-"; timeText is untrimmed.
ForumPage ParseBaiduRealtimePage(std::string_view page);
// Google forum search ("/search", tbm=frm). The source is split off the title;
// timeText is trimmed with tags removed. lastPage is never set.
ForumPage ParseGoogleForumPage(std::string_view page);

ServiceEnd RunForumSearch(PassWork& work, const KeywordRow& keyword);

std::string BaiduRealtimeUrl(const std::string& base, const std::string& query, int page);
std::string GoogleForumUrl(const std::string& base, const std::string& query, int page);

} // namespace lanshan::collect
