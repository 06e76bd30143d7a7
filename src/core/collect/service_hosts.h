#pragma once
// Where the search services live. news.ini section "hosts" may point any of
// them elsewhere (a mirror, or a local server in tests); the paths and query
// keys of each request are fixed and appended to the base.

#include <map>
#include <string>

namespace lanshan::collect {

using ServiceHosts = std::map<std::string, std::string>;

// Keys of news.ini [hosts].
inline constexpr char kHost360News[] = "news360";
inline constexpr char kHostBaiduNews[] = "baidunews";
inline constexpr char kHostSinaSearch[] = "sinasearch";
inline constexpr char kHostSogou[] = "sogou";
inline constexpr char kHostTieba[] = "tieba";
inline constexpr char kHostBaidu[] = "baidu";
inline constexpr char kHostGoogle[] = "google";
inline constexpr char kHostBing[] = "bing";

// Every key with the real service's scheme://host.
ServiceHosts DefaultServiceHosts();

// The defaults overridden by the non-empty values of the file's [hosts]
// section; a final "/" of a value is dropped. A missing file gives the defaults.
ServiceHosts LoadServiceHosts(const std::string& iniPath);

// The base of one service: the map's value, else the default, without a final "/".
std::string ServiceBase(const ServiceHosts& hosts, const std::string& key);

} // namespace lanshan::collect
