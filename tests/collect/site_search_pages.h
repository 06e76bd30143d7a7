#pragma once
// Result pages of the 360 News site search, made from the service's markers.

#include <string>
#include <vector>

namespace lanshan::collect::testing {

struct SiteEntry {
  std::string url;
  std::string title; // with <em> where the service highlights
  std::string date;  // "yyyy-mm-dd hh:mm:ss", or anything for bad dates
  std::string source = "新华网";
};

inline std::string SitePage(const std::vector<SiteEntry>& entries) {
  std::string page = "<html><body> <div id=\"container\"><ul id=\"news\">";
  for (const auto& e : entries)
    page += "<li class=\"res-list\"><h3><a href=\"" + e.url + "\" target=\"_blank\">" + e.title +
            "</a><span>" + e.source + " " + e.date + "</span></h3><p>摘要</p></li>";
  return page + "</ul></div></body></html>";
}

} // namespace lanshan::collect::testing
