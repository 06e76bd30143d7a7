#pragma once
// The page fixture's program folder with subscription categories, pages and
// items added, for the counts and the reminder list.

#include "page_fixture.h"

#include <string>

namespace lanshan::notify::testing {

class NotifyFixture : public pages::testing::PageFixture {
protected:
  std::int64_t AddTop(const std::string& name) {
    db_->Execute("insert into OrderTop(TopName, iord) values(?, 1)", name);
    return db_->LastInsertId();
  }
  std::int64_t AddPage(const std::string& name, std::int64_t top) {
    db_->Execute(
        "insert into OrderPage(webname, website, topid, isvalid) values(?, 'http://s.example.com/', ?, 1)",
        name, top);
    return db_->LastInsertId();
  }
  void AddSubscribed(std::int64_t page, const std::string& dtime, int zt) {
    db_->Execute(
        "insert into blogstab(keyid, title, dtime, url, source, zt) values(?, 't', ?, 'http://s/', 's', ?)",
        page, dtime, zt);
  }
  void AddNews(const std::string& keyword, const std::string& kind, const std::string& dtime, int zt) {
    pages::testing::NewItem item;
    item.keyword = keyword;
    item.newstype = kind;
    item.dtime = dtime;
    item.zt = zt;
    AddItem(item);
  }
};

} // namespace lanshan::notify::testing
