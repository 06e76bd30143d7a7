#pragma once
// Telling addresses of this machine and of private networks from public
// ones, so a page from the web cannot make the program call the user's
// router or intranet.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sockaddr;

namespace lanshan::net {

// True for loopback, private (10/8, 172.16/12, 192.168/16, 100.64/10, fc00::/7),
// link-local (169.254/16, fe80::/10), unspecified, multicast and broadcast
// addresses, IPv4-mapped and -compatible IPv6 forms of them included, and
// for any text that is no numeric IPv4 or IPv6 address: what cannot be
// judged is not trusted.
bool IsLocalAddress(std::string_view ip);

// Judges a numeric address as IsLocalAddress does; tests hand in their own.
using AddressClassifier = std::function<bool(std::string_view ip)>;

// The host of an http(s) address, without brackets, port or user; "" when
// the address does not parse.
std::string HostOf(std::string_view url);

// The numeric text of an IPv4 or IPv6 socket address; "" for other families.
std::string NumericAddress(const sockaddr* address);

// The numeric addresses `host` resolves to (a numeric host gives itself);
// empty when it does not resolve.
std::vector<std::string> ResolveHost(const std::string& host);

} // namespace lanshan::net
