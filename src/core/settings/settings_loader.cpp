/*
 * Reads the sysset row into Settings and writes the main window's geometry back. LoadSettings
 * starts from the defaults of Settings and reads each column by name through RowReader, so missing
 * columns read as 0 or empty. It holds the dialog's numbers within their spin ranges and derives
 * pageDepth from days at the end. Only the first row the query returns is read.
 */
#include "core/settings/settings_loader.h"

#include "core/settings/settings_form.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lanshan::settings {

namespace {

// A column the database does not have reads like an empty one.
struct RowReader {
  const store::Statement& row;
  std::int64_t Wide(std::string_view name) const {
    const int index = row.ColumnIndex(name);
    // A missing column reads as 0.
    return index < 0 ? 0 : row.Int(index);
  }
  int Int(std::string_view name) const {
    // Clamps the 64-bit value into the int range, so an oversized value reads as the nearest int
    // instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(Wide(name), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
  // An edited or imported file may hold any number: the dialog's fields are
  // held in the dialog's range, so a retention of 10^9 days reads as 365.
  int Int(std::string_view name, SpinRange range) const {
    return static_cast<int>(std::clamp<std::int64_t>(Wide(name), range.min, range.max));
  }
  std::string Text(std::string_view name) const {
    const int index = row.ColumnIndex(name);
    return index < 0 ? std::string() : row.Text(index);
  }
  bool Bool(std::string_view name) const { return Int(name) != 0; }
};

void TakeWhenNotEmpty(std::string& field, std::string value) {
  if (!value.empty()) field = std::move(value);
}

} // namespace

Settings LoadSettings(store::Database& db) {
  Settings s;
  auto query = db.Prepare("select * from sysset");
  // With an empty table, every default stays, including pageDepth 5.
  if (!query.Step()) return s;
  const RowReader r{query};

  s.autorefreshtime = r.Int("autorefreshtime", kAutorefreshRange);
  s.clshomenum = r.Int("clshomenum", kClshomenumRange);
  s.btop = r.Int("btop");
  s.bleft = r.Int("bleft");
  s.bheight = r.Int("bheight");
  s.bwidth = r.Int("bwidth");
  s.simnum = r.Int("simnum", kSimnumRange);
  s.clsnum = r.Int("clsnum", kClsnumRange);
  s.days = r.Int("days", kDaysRange);
  s.p5height = r.Int("p5height");
  s.p2width = r.Int("p2width");
  s.mainleft = r.Int("mainleft");
  s.maintop = r.Int("maintop");
  s.mainwidth = r.Int("mainwidth");
  s.mainheight = r.Int("mainheight");
  s.newsnum = r.Int("newsnum", kNewsnumRange);
  s.proxport = r.Int("proxport", kProxportRange);
  // A file the upgrade has not reached yet keeps the default gap.
  if (query.ColumnIndex("crawlgap") >= 0) s.crawlgap = r.Int("crawlgap", kCrawlGapRange);

  s.webopenstyle = r.Text("webopenstyle");
  s.newinfo = r.Text("newinfo");
  s.jysoft = r.Text("jysoft");
  s.stockweb = r.Text("stockweb");
  s.explorer = r.Text("explorer");
  s.OrderCjfs = r.Text("OrderCjfs");
  s.multiKey = r.Text("multiKey");
  s.pageopenstyle = r.Text("pageopenstyle");
  s.proxip = r.Text("proxip");

  s.bprox = r.Bool("bprox");
  s.showweb = r.Bool("showweb");
  s.showstock = r.Bool("showstock");
  s.news = r.Bool("news");
  s.blog = r.Bool("blog");
  s.bbs = r.Bool("bbs");
  s.tieba = r.Bool("tieba");
  s.weibo = r.Bool("weibo");
  s.bClassbyKey = r.Bool("bClassbyKey");
  s.bbbsStyle = r.Bool("bbbsStyle");
  // A missing column would read as false, so the default true is kept instead.
  if (query.ColumnIndex("robotstxt") >= 0) s.robotstxt = r.Bool("robotstxt");

  // An empty text keeps the default item instead of replacing it with nothing.
  TakeWhenNotEmpty(s.bk0, r.Text("bk0"));
  TakeWhenNotEmpty(s.wbuser, r.Text("wbuser"));
  TakeWhenNotEmpty(s.wbpwd, r.Text("wbpwd"));
  TakeWhenNotEmpty(s.newstyle, r.Text("newstyle"));

  // An st0 of 0 or below keeps the default of 2.
  if (const int st0 = r.Int("st0"); st0 > 0) s.st0 = st0;
  s.st1 = r.Int("st1");
  s.st1NonZero = s.st1 != 0;
  // A zero size means none was stored; the defaults 700 and 800 apply.
  if (s.bheight == 0) s.bheight = 700;
  if (s.bwidth == 0) s.bwidth = 800;
  // days has been clamped to 1..365 by now, so pageDepth lies between 3 and 6.
  s.pageDepth = PageDepthForDays(s.days);
  return s;
}

void SaveMainWindowGeometry(store::Database& db, const MainWindowGeometry& g) {
  if (g.maximized) {
    // A maximized window keeps its position and stores a size of zero.
    db.Execute("update sysset set mainleft=?,maintop=?,mainwidth=0,mainheight=0", g.left, g.top);
  } else if (g.height > 300 && g.width > 300) {
    db.Execute("update sysset set mainleft=?,maintop=?,mainwidth=?,mainheight=?", g.left, g.top, g.width,
               g.height);
  }
  // No where clause, so every row gets the panel sizes.
  db.Execute("update sysset set p5height=?,p2width=?", g.panel5Height, g.panel2Width);
}

} // namespace lanshan::settings
