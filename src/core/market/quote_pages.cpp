/*
 * Wraps the settings lookups of quote sites so that a null database or any thrown exception
 * becomes an empty result, and checks that an address is an http or https page before a tab may
 * load it.
 */
#include "core/market/quote_pages.h"

#include <cctype>
#include <exception>

namespace lanshan::market {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The part after "scheme://" must name a host.
bool HasHostAfter(std::string_view address, std::size_t start) {
  if (address.size() <= start) return false;
  const char first = address[start];
  return first != '/' && first != '?' && first != '#' && !std::isspace(static_cast<unsigned char>(first));
}

} // namespace

std::string PreferredQuotePage(store::Database* db, const std::string& preferredSite) {
  if (auto site = LookUpQuoteSite(db, preferredSite)) return site->address;
  return std::string(kDefaultQuotePage);
}

std::vector<settings::QuoteSite> ListQuoteSites(store::Database* db) {
  if (!db) return {};
  try {
    return settings::LoadQuoteSites(*db);
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<settings::QuoteSite> LookUpQuoteSite(store::Database* db, const std::string& name) {
  if (!db) return std::nullopt;
  try {
    return settings::FindQuoteSite(*db, name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool IsQuotePageAddress(std::string_view address) {
  // Any control byte or DEL rejects the whole address before its scheme is looked at.
  for (char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    if (StartsWithNoCase(address, scheme)) return HasHostAfter(address, scheme.size());
  return false;
}

std::string TabAddress(std::string_view address) {
  return std::string(IsQuotePageAddress(address) ? address : kBlankPage);
}

} // namespace lanshan::market
