#pragma once
// Which page the quote window opens, and which addresses its tabs may load.
// Reading stockview never fails the window: a database error reads as no
// site, and the window falls back to its built-in page.

#include "core/settings/quote_sites.h"
#include "core/store/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::market {

// One of the delivered quote sites.
inline constexpr std::string_view kDefaultQuotePage = "https://finance.sina.com.cn/stock/";
inline constexpr std::string_view kBlankPage = "about:blank";

// The built-in page, or the address of the preferred site (`stockweb`) when
// stockview has that site. db may be null.
std::string PreferredQuotePage(store::Database* db, const std::string& preferredSite);

// Every site in display order; none after an error or without a database.
std::vector<settings::QuoteSite> ListQuoteSites(store::Database* db);

// The site of that name; none when missing, after an error or without a database.
std::optional<settings::QuoteSite> LookUpQuoteSite(store::Database* db, const std::string& name);

// Only http and https pages are loaded. Anything else a row may hold (empty,
// "javascript:", a local file) would run or reveal something instead.
bool IsQuotePageAddress(std::string_view address);

// What a tab loads for an address: the address itself when it is a web
// page, the blank page otherwise.
std::string TabAddress(std::string_view address);

} // namespace lanshan::market
