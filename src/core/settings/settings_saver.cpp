/*
 * Writes Settings back to sysset. The four updates run inside one store::Transaction and are
 * committed together at the end.
 */
#include "core/settings/settings_saver.h"

namespace lanshan::settings {

namespace {

// Its own statement: a file the upgrade has not reached yet has no such column.
void SaveCrawlGap(store::Database& db, int crawlgap) {
  // Column names are compared without letter case.
  for (const std::string& column : db.ColumnNames("sysset")) {
    if (store::EqualsNoCase(column, "crawlgap")) {
      db.Execute("update sysset set crawlgap=? where rowid=(select rowid from sysset limit 1)", crawlgap);
      return;
    }
  }
}

} // namespace

void SaveSettings(store::Database& db, const Settings& s) {
  store::Transaction transaction(db);
  // No where clause: these eight columns are set in every row.
  db.Execute("update sysset set autorefreshtime=?,stockweb=?,clshomenum=?,clsnum=?,webopenstyle=?,simnum=?,"
             "newinfo=?,jysoft=?",
             s.autorefreshtime, s.stockweb, s.clshomenum, s.clsnum, s.webopenstyle, s.simnum, s.newinfo,
             s.jysoft);
  // The rest goes into the first row only, the one the program loads.
  db.Execute("update sysset set multiKey=?,news=?,blog=?,bbs=?,tieba=?,weibo=?,showweb=?,showstock=?,days=?,"
             "pageopenstyle=?,wbuser=?,wbpwd=?,newstyle=?,explorer=?,bClassbyKey=?,bk0=?,st0=?,bbbsStyle=?,"
             "newsnum=?,OrderCjfs=?,bprox=?,proxip=?,proxport=?,st1=? "
             "where rowid=(select rowid from sysset limit 1)",
             s.multiKey, s.news, s.blog, s.bbs, s.tieba, s.weibo, s.showweb, s.showstock, s.days,
             s.pageopenstyle, s.wbuser, s.wbpwd, s.newstyle, s.explorer, s.bClassbyKey, s.bk0, s.st0,
             s.bbbsStyle, s.newsnum, s.OrderCjfs, s.bprox, s.proxip, s.proxport, s.st1 != 0 ? 1 : 0);
  // When the column is absent, nothing is written and no error is raised.
  SaveCrawlGap(db, s.crawlgap);
  db.Execute("update sysset set robotstxt=? where rowid=(select rowid from sysset limit 1)", s.robotstxt);
  transaction.Commit();
}

} // namespace lanshan::settings
