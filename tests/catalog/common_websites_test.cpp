#include "catalog/common_websites.h"

#include "store/delivered_database.h"
#include "store/upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace lanshan::catalog {
namespace {

TEST(CommonWebsites, ListedInTheOrderTheyWereAdded) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("lanshan-catalog-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "news.mdb").string();
  {
    store::CreateDeliveredDatabase(path);
    store::Database db(path);
    ASSERT_TRUE(store::UpgradeDatabase(db));
    EXPECT_TRUE(LoadCommonWebsites(db).empty());
    db.Execute("insert into weblink(webname, website) values(?,?),(?,?)", "新浪财经",
               "https://finance.sina.com.cn", "东方财富", "https://www.eastmoney.com");
    const auto websites = LoadCommonWebsites(db);
    ASSERT_EQ(websites.size(), 2u);
    EXPECT_EQ(websites[0].name, "新浪财经");
    EXPECT_EQ(websites[0].address, "https://finance.sina.com.cn");
    EXPECT_EQ(websites[1].name, "东方财富");
    EXPECT_LT(websites[0].id, websites[1].id);
  }
  std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lanshan::catalog
