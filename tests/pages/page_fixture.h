/*
 * Test fixture base for the page tests. It extends the program-folder fixture with page settings,
 * a view state and a display that records what the page code shows. It also offers helpers that
 * insert categories, keywords and news items through the database. A test adds rows first, then
 * hands Environment() to the page code, then inspects display_ or the page file on disk. All times
 * come from one fixed local clock, and Ago() and Environment() share the same base moment at
 * second 1, so item ages are exact.
 */
#pragma once
// A program folder with settings for the pages, plus helpers to fill the
// catalogue and items.

#include "core/pages/page_display.h"
#include "core/pages/page_environment.h"
#include "core/store/database.h"
#include "core/text/date_time.h"
#include "support/program_folder_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lanshan::pages::testing {

// Stands in for the real display: it reports a fixed browser width and keeps every shown path and
// every snapshot in call order for tests to read afterwards.
class RecordingDisplay : public PageDisplay {
public:
  // 1400 is wide enough that CountLineLeft puts the count line at 410 rather than 270.
  int width = 1400;
  std::vector<std::string> shown;
  std::vector<std::vector<std::string>> snapshots;
  int BrowserWidth() const override { return width; }
  void ShowPageFile(const std::string& path) override { shown.push_back(path); }
  void SaveSnapshot(const std::vector<std::string>& lines) override { snapshots.push_back(lines); }
};

struct NewItem {
  std::string keyword;
  std::string title = "标题";
  std::string dtime;
  std::string newstype = "新闻";
  std::string url = "http://news.example.com/a";
  std::string source = "新浪财经";
  int zt = 0;
  bool userdefine = false;
};

class PageFixture : public ::lanshan::testing::ProgramFolderFixture {
protected:
  // The base set-up runs first; the page settings are then given known values so tests do not rest
  // on defaults.
  void SetUp() override {
    ProgramFolderFixture::SetUp();
    settings_.clshomenum = 10;
    settings_.days = 15;
    settings_.bbs = settings_.tieba = settings_.blog = true;
    settings_.showstock = false;
  }

  std::string PagePath() const { return AppDir() + "image/news.htm"; }

  // 2024-06-15 12:00:<second>, local time.
  static std::chrono::system_clock::time_point At(int second) {
    return text::FromLocalDateTime(text::LocalDateTime{2024, 6, 15, 12, 0, second});
  }
  // Takes the base moment (second 1 of the fixed day), subtracts whole days and then seconds, and
  // returns stored text. Ago(0) equals the page's now under Environment(), and Ago(1, 2) is the
  // day before at 11:59:59.
  static std::string Ago(int days, int seconds = 0) {
    const auto base = text::AddDays(text::LocalDateTime{2024, 6, 15, 12, 0, 1}, -days);
    return text::FormatDateTime(text::FromLocalDateTime(base) - std::chrono::seconds(seconds));
  }

  // The page's current moment is At(second); the default 1 matches the base that Ago counts back
  // from.
  PageEnvironment Environment(int second = 1) {
    return PageEnvironment{*db_, settings_, view_, display_, AppDir(), At(second), {}};
  }

  std::int64_t AddCategory(const std::string& name, int iord) {
    // Returns the new row's id so keywords can point at the category through clsid.
    db_->Execute("insert into clstab(cls, iord) values(?, ?)", name, iord);
    return db_->LastInsertId();
  }
  void AddKeyword(const std::string& keyword, std::int64_t clsid, bool valid = true) {
    // Every keyword is stored with source 全部.
    db_->Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, ?, '全部')", keyword,
                 clsid, valid);
  }
  std::int64_t AddItem(const NewItem& item) {
    // The title is written into both title and bt.
    db_->Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine) "
                 "values(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 item.keyword, item.title, item.title, item.dtime, item.url, item.source, item.zt,
                 item.newstype, item.userdefine);
    return db_->LastInsertId();
  }

  // `count` items made from `item`, titles and addresses ending 0, 1, …,
  // each one second older than the one before unless `sameTime`.
  void AddItems(NewItem item, int count, bool sameTime = false) {
    // One transaction around the loop, so all inserts are committed together by the single Commit
    // at the end.
    store::Transaction transaction(*db_);
    const std::string title = item.title;
    const std::string url = item.url;
    const std::string dtime = item.dtime;
    for (int i = 0; i < count; ++i) {
      item.title = title + std::to_string(i);
      item.url = url + std::to_string(i);
      if (!sameTime) {
        // dtime must be text that ParseDateTime accepts whenever sameTime is false, since its
        // result is dereferenced. Item i gets dtime minus i seconds, so item 0 is the newest.
        const auto at = text::ParseDateTime(dtime);
        item.dtime = text::FormatDateTime(text::FromLocalDateTime(*at) - std::chrono::seconds(i));
      }
      AddItem(item);
    }
    transaction.Commit();
  }

  // Addresses of the items listed in each block, in page order: one entry
  // per "--新闻"/"--网页" heading.
  static std::vector<std::vector<std::string>> BlockUrls(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> blocks;
    for (const auto& line : lines) {
      // A heading line opens a new block; links met before the first heading are skipped while
      // blocks is still empty.
      if (line.find("--新闻</H3>") != std::string::npos || line.find("--网页</H3>") != std::string::npos)
        blocks.emplace_back();
      const auto start = line.find("<A href=\"");
      if (start == std::string::npos || blocks.empty()) continue;
      // 9 is the length of <A href=" so from points at the address, which runs up to the next
      // double quote.
      const auto from = start + 9;
      blocks.back().push_back(line.substr(from, line.find('"', from) - from));
    }
    return blocks;
  }

  // The lines of the last page shown.
  const std::vector<std::string>& LastPage() const { return display_.snapshots.back(); }

  // Adds a newline after every line, the last one included.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
      all += line + "\n";
    return all;
  }

  static int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // Restarting at p + 1 counts overlapping matches: CountOf("aaa", "aa") is 2.
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
      ++count;
    return count;
  }

  std::string ReadPageBytes(const std::string& file = "image/news.htm") const {
    // Binary mode keeps the bytes as written; a missing file gives an empty string.
    std::ifstream in(AppDir() + file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

  // Tests change settings_ before calling Environment(), which hands it to the page code together
  // with view_ and display_.
  settings::Settings settings_;
  ViewState view_;
  RecordingDisplay display_;
};

} // namespace lanshan::pages::testing
