#pragma once
// Subscribed pages (table OrderPage, listed through the view vworderpage):
// add, edit, delete and the batch change of their category, with the checks
// and messages of the subscription page window. Names may repeat; addresses
// may not.

#include "core/catalog/outcome.h"
#include "core/catalog/website_address.h"
#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

namespace subscription_messages {
inline constexpr char kNoCategoryYet[] = "订阅栏目尚未设置，请先设置好栏目!";
inline constexpr char kDeletePageCaption[] = "删除订阅网页确认";
inline constexpr char kTickForCategory[] = "请先勾选需要批量修改所属栏目的网页!";
inline constexpr char kEditPageError[] = "修改订阅网页出错:";
} // namespace subscription_messages

struct SubscribedPage {
  std::int64_t id = 0;
  std::string name;
  std::string address;
  std::string category; // the category's name
  std::string cjdt;     // last crawl; empty before the first
};

// Pages whose category exists, oldest first.
std::vector<SubscribedPage> ListSubscribedPages(store::Database& db);

// The subscription page window's guard before anything is added: the
// message when there is no category to put a page in, else empty.
std::string AddPageGuard(store::Database& db);

// `input` is checked again as the website dialog checks it, so an address
// that is not http(s) never gets in. A category name that is not found puts
// the page under category id 0. The outcome's id is the new row's.
Outcome AddSubscribedPage(store::Database& db, const WebsiteInput& input, std::string_view category);
Outcome EditSubscribedPage(store::Database& db, std::int64_t id, const WebsiteInput& input,
                           std::string_view category);
Outcome DeleteSubscribedPage(store::Database& db, std::int64_t id);
// The page's items stay in blogstab; the question names the page.
std::string DeletePageQuestion(std::string_view name);

// Moves the pages one by one into the category; a failure ends the batch
// quietly and leaves the pages done so far moved. Returns how many were done.
std::size_t MovePagesToCategory(store::Database& db, const std::vector<std::int64_t>& ids,
                                std::int64_t categoryId);

} // namespace lanshan::catalog
