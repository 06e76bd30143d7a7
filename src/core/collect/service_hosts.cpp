/*
 * Builds the table of service bases. Each key has a fixed default, which a non-empty trimmed value
 * from the ini file's [hosts] section replaces, with trailing slashes stripped. ServiceBase
 * answers one key from a loaded table and falls back to the defaults when the key is absent or its
 * value is empty.
 */
#include "core/collect/service_hosts.h"

#include "core/settings/ini_file.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

namespace {

std::string WithoutFinalSlash(std::string value) {
  while (!value.empty() && value.back() == '/')
    value.pop_back();
  return value;
}

} // namespace

ServiceHosts DefaultServiceHosts() {
  return {
      {kHost360News, "https://news.so.com"},           {kHostBaiduNews, "https://news.baidu.com"},
      {kHostSinaSearch, "https://search.sina.com.cn"}, {kHostSogou, "https://www.sogou.com"},
      {kHostTieba, "https://tieba.baidu.com"},         {kHostBaidu, "https://www.baidu.com"},
      {kHostGoogle, "https://www.google.com"},         {kHostBing, "https://cn.bing.com"},
  };
}

ServiceHosts LoadServiceHosts(const std::string& iniPath) {
  ServiceHosts hosts = DefaultServiceHosts();
  for (auto& [key, value] : hosts) {
    std::string configured(text::TrimBlanks(settings::ReadIniValue(iniPath, "hosts", key)));
    // A blank value keeps the default instead of blanking the service.
    if (!configured.empty()) value = WithoutFinalSlash(std::move(configured));
  }
  return hosts;
}

std::string ServiceBase(const ServiceHosts& hosts, const std::string& key) {
  if (auto found = hosts.find(key); found != hosts.end() && !found->second.empty())
    return WithoutFinalSlash(found->second);
  const ServiceHosts defaults = DefaultServiceHosts();
  auto fallback = defaults.find(key);
  // A key with no default gives an empty base.
  return fallback == defaults.end() ? std::string() : fallback->second;
}

} // namespace lanshan::collect
