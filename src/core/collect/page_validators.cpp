#include "core/collect/page_validators.h"

#include "core/collect/page_scan.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

std::vector<std::string> PageValidators::Headers() const {
  std::vector<std::string> headers;
  if (!etag.empty()) headers.push_back("If-None-Match: " + etag);
  if (!lastModified.empty()) headers.push_back("If-Modified-Since: " + lastModified);
  return headers;
}

PageValidators PageValidatorStore::Load(const std::string& url, std::string* seen) {
  try {
    auto query = db_.Prepare("SELECT etag, lastmodified, seen FROM pagevalidators WHERE url=?");
    query.BindAll(url);
    if (query.Step()) {
      if (seen) *seen = query.Text(2);
      return {query.Text(0), query.Text(1)};
    }
  } catch (const store::DatabaseError&) {
    // without the table every request is a plain one
  }
  return {};
}

void PageValidatorStore::Keep(const std::string& url, const PageValidators& validators,
                              const std::string& stamp) {
  try {
    if (validators.Empty())
      db_.Execute("DELETE FROM pagevalidators WHERE url=?", url);
    else
      db_.Execute("INSERT OR REPLACE INTO pagevalidators(url, etag, lastmodified, seen) VALUES(?, ?, ?, ?)",
                  url, validators.etag, validators.lastModified, stamp);
  } catch (const store::DatabaseError&) {
    // the page is simply asked for whole next time
  }
}

std::optional<std::string> PageValidatorStore::Fetch(const std::string& url, std::string& finalUrl,
                                                     bool frame, bool fresh, const std::string& stamp,
                                                     const ConditionalFetch& fetch) {
  ConditionalPage conditional;
  std::string seen;
  if (!fresh) conditional.sent = Load(url, &seen);
  // Validators that stay the same are written at most once a day (the
  // clean-up's "last used"): most answers then cost no write at all.
  const auto keep = [&](const PageValidators& kept) {
    const bool sameDay = seen.compare(0, 10, stamp, 0, 10) == 0 && !seen.empty();
    if (kept == conditional.sent && (kept.Empty() || sameDay)) return;
    Keep(url, kept, stamp);
  };
  std::string text = fetch(url, finalUrl, &conditional);
  if (conditional.notModified) {
    // A 304 may bring new validators; without any the old ones stand.
    keep(conditional.received.Empty() ? conditional.sent : conditional.received);
    return std::nullopt;
  }
  const bool namesFrames = text::ContainsNoCase(text, kFrameTag) || text::ContainsNoCase(text, kIframeTag);
  // A page reached through a script redirect is another page than the one asked for.
  const bool kept = !text.empty() && (frame || !namesFrames) && finalUrl == url;
  keep(kept ? conditional.received : PageValidators{});
  return text;
}

} // namespace lanshan::collect
