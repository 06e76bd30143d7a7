#include "collect/pass_work.h"

#include "collect/service_hosts.h"
#include "net/charset.h"
#include "net/fetch.h"

namespace lanshan::collect {

std::string PassWork::Base(const std::string& key) const {
  return ServiceBase(ctx_.hosts, key);
}

net::ProxySettings PassWork::Proxy() const {
  const auto settings = Settings();
  return net::ProxySettings{settings->bprox, settings->proxip, settings->proxport};
}

std::optional<std::string> PassWork::FetchPrimary(const std::string& url, int timeoutMs) const {
  try {
    return net::FetchDirect(url, timeoutMs, Proxy(), ctx_.stop);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> PassWork::FetchWithFallback(const std::string& url, int timeoutMs) const {
  if (auto body = FetchPrimary(url, timeoutMs)) return net::DecodePageText(*body);
  try {
    return net::FetchFallback(url, Proxy(), ctx_.stop);
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
  item.cjdate = text::FormatDate(now);
  return item;
}

} // namespace lanshan::collect
