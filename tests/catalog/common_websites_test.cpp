/*
 * Tests the common-website list. Each row passes CheckWebsiteInput, which normalises the address,
 * and is then added, edited, found by name or deleted, with name and address kept unique. The list
 * style is saved in sysset.
 */
#include "core/catalog/common_websites.h"

#include "catalog_fixture.h"

namespace lanshan::catalog {
namespace {

class CommonWebsites : public testing::CatalogFixture {
protected:
  // Checks the input first, failing the test if it is refused, then adds the checked row.
  Outcome Add(const std::string& name, const std::string& address) {
    const WebsiteInput input = CheckWebsiteInput(name, address);
    EXPECT_TRUE(input.ok) << input.message;
    return AddCommonWebsite(*db_, input);
  }
};

TEST_F(CommonWebsites, ListedInTheOrderTheyWereAdded) {
  EXPECT_TRUE(LoadCommonWebsites(*db_).empty());
  ASSERT_TRUE(Add("新浪财经", "https://finance.sina.com.cn").ok);
  ASSERT_TRUE(Add("东方财富", "WWW.EASTMONEY.COM").ok);
  const auto websites = LoadCommonWebsites(*db_);
  ASSERT_EQ(websites.size(), 2u);
  EXPECT_EQ(websites[0].name, "新浪财经");
  EXPECT_EQ(websites[0].address, "https://finance.sina.com.cn");
  EXPECT_EQ(websites[1].address, "http://www.eastmoney.com");
  // Ids grow with each insert, and the list follows that order.
  EXPECT_LT(websites[0].id, websites[1].id);
}

TEST_F(CommonWebsites, NamesAndAddressesAreUnique) {
  ASSERT_TRUE(Add("Sina", "sina.com").ok);
  // A name that matches in any letter case is refused, and so is an address equal after
  // normalising. The message shows the name as typed and the normalised address.
  EXPECT_EQ(Add("SINA", "other.com").message, "网站:SINA 或网址:http://other.com已经存在,不能重复添加!");
  EXPECT_EQ(Add("新浪", "SINA.COM").message, "网站:新浪 或网址:http://sina.com已经存在,不能重复添加!");
  EXPECT_EQ(LoadCommonWebsites(*db_).size(), 1u);
}

TEST_F(CommonWebsites, EditingChecksEveryOtherRow) {
  const std::int64_t sina = Add("新浪", "sina.com").id;
  Add("搜狐", "sohu.com");
  // Editing refuses a name or address held by another row. The row's own name does not count, so
  // 新浪 may keep its name.
  EXPECT_EQ(EditCommonWebsite(*db_, sina, CheckWebsiteInput("新浪", "sohu.com")).message,
            "网站:新浪 或网址:http://sohu.com已经存在,不能重复!");
  ASSERT_TRUE(EditCommonWebsite(*db_, sina, CheckWebsiteInput("新浪财经", "sina.com")).changed);
  const auto found = FindCommonWebsite(*db_, "新浪财经");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, sina);
  EXPECT_EQ(found->address, "http://sina.com");
}

TEST_F(CommonWebsites, DeletingRemovesTheRow) {
  const std::int64_t id = Add("it's <b>", "sina.com").id;
  // The stored name has lost its apostrophe, so lookup goes by the cleaned name.
  EXPECT_TRUE(FindCommonWebsite(*db_, "its <b>"));
  ASSERT_TRUE(DeleteCommonWebsite(*db_, id).changed);
  EXPECT_TRUE(LoadCommonWebsites(*db_).empty());
}

TEST_F(CommonWebsites, ListStyleIsStoredForTheNextStart) {
  SaveCommonWebsiteListStyle(*db_, true);
  // The style is stored as 1 or 0 in sysset.st1.
  EXPECT_EQ(db_->QueryInt("select st1 from sysset"), 1);
  SaveCommonWebsiteListStyle(*db_, false);
  EXPECT_EQ(db_->QueryInt("select st1 from sysset"), 0);
  db_->Execute("drop table sysset");
  SaveCommonWebsiteListStyle(*db_, true); // the failure stays quiet
}

} // namespace
} // namespace lanshan::catalog
