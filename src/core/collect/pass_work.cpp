/*
 * PassWork is the per-pass handle on the collector context. Its three fetch methods count each
 * call once as asked, and as answered when text comes back, so NoAnswerSince can spot a service
 * that stayed silent for a keyword. The file-local wrappers turn any std::exception from the net
 * layer into an empty optional, so a failed request never escapes as an exception.
 * ReadSearchKeywords supplies the rows a pass walks, and ItemFor turns a parsed entry of one of
 * them into the row to store.
 */
#include "core/collect/pass_work.h"

#include "core/collect/service_hosts.h"
#include "core/net/charset.h"
#include "core/net/fetch.h"

namespace lanshan::collect {

std::vector<KeywordRow> ReadSearchKeywords(store::Database& db, SearchLine line) {
  // The stamp column is part of the text, so each line has its own.
  const char* sql = line == SearchLine::One
                        ? "SELECT id, keyword FROM keystrings WHERE isvalid<>0 AND source=? "
                          "ORDER BY cjdt1, random()"
                        : "SELECT id, keyword FROM keystrings WHERE isvalid<>0 AND source=? "
                          "ORDER BY cjdt2, random()";
  std::vector<KeywordRow> rows;
  auto query = db.Prepare(sql);
  // The one placeholder, source=?, is bound to "全部"; random() only breaks ties between equal
  // stamps, so keywords with the same stamp come in a fresh order on each read.
  query.BindAll("全部");
  while (query.Step())
    rows.push_back({query.Int(0), query.Text(1)});
  return rows;
}

std::string PassWork::Base(const std::string& key) const {
  return ServiceBase(ctx_.hosts, key);
}

net::ProxySettings PassWork::Proxy() const {
  // One snapshot is read, so the switch, address and port always come from the same settings
  // state.
  const auto settings = Settings();
  return net::ProxySettings{settings->bprox, settings->proxip, settings->proxport};
}

namespace {

std::optional<std::string> Direct(const std::string& url, int timeoutMs, const net::ProxySettings& proxy,
                                  const std::stop_token& stop) {
  // Only std::exception and its subclasses are caught; anything else thrown by the fetch still
  // propagates.
  try {
    return net::FetchDirect(url, timeoutMs, proxy, stop);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> Fallback(const std::string& url, const net::ProxySettings& proxy,
                                    const std::stop_token& stop) {
  try {
    return net::FetchFallback(url, proxy, stop);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> Page(const std::string& url, const net::ProxySettings& proxy,
                                const std::stop_token& stop) {
  try {
    return net::FetchPage(url, proxy, stop);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

} // namespace

std::optional<std::string> PassWork::FetchPrimary(const std::string& url, int timeoutMs) const {
  ++ctx_.counts.asked;
  // Proxy() is read again on every call, so a settings change takes effect from the next request.
  auto body = Direct(url, timeoutMs, Proxy(), ctx_.stop);
  if (body) ++ctx_.counts.answered;
  return body;
}

std::optional<std::string> PassWork::FetchWithFallback(const std::string& url, int timeoutMs) const {
  ++ctx_.counts.asked;
  const auto proxy = Proxy();
  std::optional<std::string> text;
  // Only the primary body is decoded here; the secondary request's text is used as it comes back.
  if (auto body = Direct(url, timeoutMs, proxy, ctx_.stop))
    text = net::DecodePageText(*body);
  else
    text = Fallback(url, proxy, ctx_.stop);
  if (text) ++ctx_.counts.answered;
  return text;
}

std::optional<std::string> PassWork::FetchText(const std::string& url, TextRoute route) const {
  // The counter rises once whatever the route, so a route that tries two requests is still one
  // asked.
  ++ctx_.counts.asked;
  const auto proxy = Proxy();
  std::optional<std::string> text;
  switch (route) {
  case TextRoute::PageOnly:
    text = Page(url, proxy, ctx_.stop);
    break;
  case TextRoute::SecondaryOnly:
    text = Fallback(url, proxy, ctx_.stop);
    break;
  case TextRoute::SecondaryThenPage:
    text = Fallback(url, proxy, ctx_.stop);
    // An empty string is a value, not nullopt, so an empty page ends the route and counts as
    // answered.
    if (!text) text = Page(url, proxy, ctx_.stop);
    break;
  case TextRoute::PageThenSecondary:
    text = Page(url, proxy, ctx_.stop);
    if (!text) text = Fallback(url, proxy, ctx_.stop);
    break;
  }
  if (text) ++ctx_.counts.answered;
  return text;
}

NewItem ItemFor(const KeywordRow& keyword, const ResultEntry& entry, const char* kind,
                const text::LocalDateTime& date, const text::LocalDateTime& now) {
  NewItem item;
  item.keyid = keyword.id;
  item.keyword = keyword.keyword;
  item.newstype = kind;
  item.title = entry.title;
  item.dtime = text::FormatDateTime(date);
  item.nrzy = entry.summary;
  item.url = entry.url;
  item.source = entry.source;
  // dtime carries the entry's own date with its time, while cjdate is only the day of collection.
  item.cjdate = text::FormatDate(now);
  return item;
}

} // namespace lanshan::collect
