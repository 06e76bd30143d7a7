// The info-source website crawler over arbitrary pages held in memory: the
// input is the site's pages separated by NUL bytes, handed out in the order
// the crawler asks for them (mode 2, a small page cap). Whatever it reads,
// a pass ends, and every stored row is a whole one.
//
//   fuzz_web_crawl fuzz/corpus/web_crawl -max_total_time=120
#include "core/collect/web_thread.h"
#include "core/settings/settings_store.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lanshan;
using fuzz::Check;

// news.mdb in a temporary folder that goes away with the program.
struct FuzzFolder {
  std::string dir;
  std::unique_ptr<store::Database> db;
  FuzzFolder() {
    dir = (std::filesystem::temp_directory_path() / "lanshan-fuzz-web-XXXXXX").string();
    Check(::mkdtemp(dir.data()) != nullptr);
    dir += "/";
    store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
    db = store::OpenNewsDatabase(dir).db;
    db->Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES ('降准', 1, 1, '全部')");
    db->Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES ('a', 1, 1, '全部')");
    db->Execute("INSERT INTO websource (webname, website, newstype, idepth) "
                "VALUES ('站', 'http://www.fuzz.example.com/', '新闻', 2)");
  }
  ~FuzzFolder() {
    db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

store::Database& Db() {
  static FuzzFolder folder;
  return *folder.db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::InputText(data, size);
  std::vector<std::string> pages;
  for (std::size_t from = 0; from <= input.size();) {
    const std::size_t cut = std::min(input.find('\0', from), input.size());
    pages.emplace_back(input.substr(from, cut - from));
    from = cut + 1;
  }
  store::Database& db = Db();
  db.Execute("DELETE FROM newstab");
  const settings::SettingsStore settings([] {
    settings::Settings s;
    s.days = 30000;
    s.simnum = 75;
    s.wbpwd = "全文匹配";
    return s;
  }());
  collect::SilentEvents events;
  collect::WebCrawlOptions options;
  options.pageCap = 8;
  std::size_t next = 0;
  options.pages = [&](const std::string&, std::string&) { return next < pages.size() ? pages[next++] : ""; };
  collect::CollectorContext ctx{db, settings, events, {}, std::stop_token()};
  (void)collect::RunWebPass(ctx, options);
  Check(db.QueryInt("SELECT count(*) FROM newstab WHERE title='' OR url='' OR dtime='' OR userdefine=0") ==
        0);
  return 0;
}
