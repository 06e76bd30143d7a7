#pragma once
// Result pages of the forum and news services of line two, built from the
// services' own markers.

#include <cstddef>
#include <string>
#include <vector>

namespace lanshan::collect::testing {

struct RealtimeEntry {
  std::string url;
  std::string title;
  std::string field; // the realtime field: "source&nbsp;-&nbsp;time" or a bare time
};

inline std::string PageRealtime(const std::vector<RealtimeEntry>& entries, bool nextLink) {
  std::string page = "<html><body><div>百度风云榜 热点</div><a onmousedown=\"return ns_c(1)\">top</a><ol>";
  for (const auto& e : entries)
    page += "<li><h3><a this.innerHTML=\"\" href=\"" + e.url + "\" target=\"_blank\">" + e.title +
            "</a></h3><div class=\"realtime\">" + e.field +
            "</div><a onmousedown=\"return ns_c(2)\">快照</a></li>";
  page += "</ol>";
  if (nextLink) page += "<a href=\"/s?pn=100\">下一页&gt;</a>";
  return page + "</body></html>";
}

struct GoogleEntry {
  std::string url;
  std::string title; // "title - source" as Google writes it
  std::string time;  // "2013年10月29日", "3小时前", ...
};

inline std::string PageGoogle(const std::vector<GoogleEntry>& entries) {
  std::string page = "<html><body><div id=\"resultStats\">约 2 条搜索结果</div><ol>";
  for (const auto& e : entries)
    page += "<li class=\"g\"><h3 class=\"r\"><a href=\"" + e.url +
            "\" onmousedown=\"return rwt(this)\" target=\"_blank\">" + e.title +
            "</a></h3><div class=\"s\"><div class=\"f slp\">" + e.time +
            " - 12 个帖子</div><span class=\"st\">摘要</span></div></li>";
  return page + "</ol></body></html>";
}

struct BingEntryText {
  std::string url;
  std::string title; // with <strong> marks
  std::string snippet;
  std::string source;
  std::string time; // "2013/10/29", "5分钟前", ...
};

inline std::string PageBing(const std::vector<BingEntryText>& entries) {
  std::string page = "<html><body><div class=\"sn_r\">head</div><div id=\"results\">";
  for (const auto& e : entries)
    page += "<div class=\"newstitle\"><a href=\"" + e.url + "\" target=\"_blank\" h=\"ID=1\">" + e.title +
            "</a></div><div class=\"sn_txt\"><span class=\"sn_snip\">" + e.snippet +
            "</span><div class=\"sn_oi\"><cite class=\"sn_src\"> " + e.source +
            " </cite>&nbsp;&#0183;&nbsp;<span class=\"sn_tm\"> " + e.time +
            " </span></div></div><div class=\"sn_r\">x</div>";
  return page + "</div></body></html>";
}

// About `bytes` of list items in which the end markers of the Tieba,
// microblog and site-search parsers recur but none of their start markers.
inline std::string PageWithoutStartMarkers(std::size_t bytes) {
  std::string page = "<html><body><ol class=\"holder\" id=\"weibo\"> <div id=\"container\"><ul>";
  while (page.size() < bytes)
    page += "<li class=\"item\"><div class=\"s_post\">正文正文正文正文正文正文</div></li>";
  return page + "</ul></div></ol></body></html>";
}

} // namespace lanshan::collect::testing
