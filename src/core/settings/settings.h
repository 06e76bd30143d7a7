#pragma once
// The one settings row of `sysset` as the program holds it in memory.

#include <memory>
#include <string>

namespace lanshan::settings {

struct Settings {
  int autorefreshtime = 180;
  std::string stockweb;
  int clshomenum = 10;
  int clsnum = 200;
  std::string webopenstyle = "系统内部";
  int simnum = 75;
  std::string newinfo;
  std::string jysoft;
  std::string wbuser = "模糊匹配";
  std::string wbpwd = "全文匹配";
  bool bprox = false;
  std::string proxip;
  int proxport = 0;
  std::string explorer;
  std::string newstyle = "自动弹窗";
  std::string bk0 = "不限网站";
  int st0 = 2;
  int st1 = 0;
  bool st1NonZero = false;
  int bleft = 0;
  int btop = 0;
  int bwidth = 800;
  int bheight = 700;
  bool news = false;
  std::string OrderCjfs;
  std::string multiKey;
  bool blog = false;
  bool bbs = false;
  bool tieba = false;
  bool weibo = false;
  int days = 0;
  std::string pageopenstyle;
  bool bClassbyKey = false;
  bool showweb = false;
  int mainleft = 0;
  int maintop = 0;
  int mainwidth = 0;
  int mainheight = 0;
  int p5height = 0;
  int p2width = 0;
  bool showstock = false;
  int newsnum = 0;
  bool bbbsStyle = false;
  // Minutes between two crawls of the same website or subscribed page; 0: none.
  int crawlgap = 10;
  // The website crawler reads robots.txt for the pages it finds by itself.
  bool robotstxt = true;

  // Result pages a search collector requests per keyword; 5 until a row is loaded.
  int pageDepth = 5;

  bool operator==(const Settings&) const = default;
};

// Collector threads read the settings through an immutable snapshot.
using SettingsSnapshot = std::shared_ptr<const Settings>;

// pageDepth of a loaded row: 3, and for more than 5 days (days-5)/3+3, at most 6.
int PageDepthForDays(int days);

} // namespace lanshan::settings
