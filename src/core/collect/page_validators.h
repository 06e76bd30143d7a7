#pragma once
// Conditional requests of the website crawlers: the ETag and Last-Modified
// a start page, frame or subscribed page last came with are kept in
// `pagevalidators` by address and sent back as If-None-Match and
// If-Modified-Since; a 304 answer means the page has not changed since.

#include "core/store/database.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lanshan::collect {

struct PageValidators {
  std::string etag;
  std::string lastModified;
  bool Empty() const { return etag.empty() && lastModified.empty(); }
  // The request headers that send them back.
  std::vector<std::string> Headers() const;
  bool operator==(const PageValidators&) const = default;
};

// One page request's validators: those sent, those the answer came with,
// and whether the answer was "not modified".
struct ConditionalPage {
  PageValidators sent;
  PageValidators received;
  bool notModified = false;
};

// Validators not used for this long are dropped by the start-up clean-up.
inline constexpr int kValidatorKeepDays = 30;

// Reads a page as FetchCrawlPage does, conditionally when given a ConditionalPage.
using ConditionalFetch =
    std::function<std::string(const std::string& url, std::string& finalUrl, ConditionalPage* conditional)>;

class PageValidatorStore {
public:
  explicit PageValidatorStore(store::Database& db) : db_(db) {}

  // The page at `url`, or nothing when it has not changed since its
  // validators were kept. `fresh`: ask unconditionally (a source new or
  // changed since its last crawl). A page that names frames is not a frame
  // itself (`frame` false) keeps no validators: its frames are read anew from
  // it every time. `stamp`: now, as stored text. Store errors never fail a fetch.
  std::optional<std::string> Fetch(const std::string& url, std::string& finalUrl, bool frame, bool fresh,
                                   const std::string& stamp, const ConditionalFetch& fetch);

  // `seen`, when given, receives when they were last kept.
  PageValidators Load(const std::string& url, std::string* seen = nullptr);
  // Keeps the validators (none: forgets the address).
  void Keep(const std::string& url, const PageValidators& validators, const std::string& stamp);

private:
  store::Database& db_;
};

} // namespace lanshan::collect
