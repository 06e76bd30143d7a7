/*
 * Sorts IP address text into local or private versus public, and supplies what a fetch needs to
 * judge a connection: the host of a URL, the numeric text of a socket address, and the addresses a
 * name resolves to. IsLocalAddress parses the text with inet_pton, as IPv4 first and then as IPv6,
 * and checks it against fixed prefixes. Text that parses as neither counts as local. HostOf uses
 * libcurl's URL parser, and ResolveHost goes through getaddrinfo and NumericAddress.
 */
#include "core/net/address_class.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace lanshan::net {
namespace {

bool IsLocalV4(std::uint32_t a) { // host byte order
  const auto in = [a](std::uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  return in(0x00000000, 8) ||  // "this network", 0.0.0.0
         in(0x0A000000, 8) ||  // 10/8
         in(0x64400000, 10) || // 100.64/10, carrier-grade NAT
         in(0x7F000000, 8) ||  // loopback
         in(0xA9FE0000, 16) || // link-local
         in(0xAC100000, 12) || // 172.16/12
         in(0xC0A80000, 16) || // 192.168/16
         in(0xE0000000, 4) ||  // multicast
         in(0xF0000000, 4);    // reserved and broadcast
}

// Builds the host-order value from four bytes in network order, most significant first, as
// inet_pton stores them.
std::uint32_t V4At(const unsigned char* b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

bool IsLocalV6(const std::array<unsigned char, 16>& b) {
  // Ranges are told apart by their leading bytes; the mapped and NAT64 forms hand their last four
  // bytes to the IPv4 rule.
  bool zeroHead = true; // the first ten bytes
  for (int i = 0; i < 10; ++i)
    zeroHead = zeroHead && b[i] == 0;
  if (zeroHead && b[10] == 0xFF && b[11] == 0xFF) return IsLocalV4(V4At(&b[12])); // ::ffff:a.b.c.d
  if (zeroHead && b[10] == 0 && b[11] == 0) return true;  // ::, ::1 and IPv4-compatible forms
  if ((b[0] & 0xFE) == 0xFC) return true;                 // unique local
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return true; // link-local
  if (b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) return true; // old site-local
  if (b[0] == 0xFF) return true;                          // multicast
  if (b[0] == 0x00 && b[1] == 0x64 && b[2] == 0xFF && b[3] == 0x9B) return IsLocalV4(V4At(&b[12])); // NAT64
  return false;
}

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

} // namespace

// The 16-byte buffer fits either family; an IPv4 parse fills only the first four bytes. Text
// carrying a port or a zone id fails both parses and so counts as local.
bool IsLocalAddress(std::string_view ip) {
  const std::string text(ip);
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return IsLocalV4(V4At(bytes.data()));
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) return IsLocalV6(bytes);
  return true;
}

// An allocation failure and a URL that does not parse both give an empty string.
// CURLU_NON_SUPPORT_SCHEME lets libcurl parse URLs whose scheme it does not itself support.
std::string HostOf(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return {};
  const std::string text(url);
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return {};
  char* host = nullptr;
  // libcurl allocates the host text; it is copied out and then released with curl_free.
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return {};
  std::string result(host);
  curl_free(host);
  // A zone id ("%25eth0") stays: it names a link of this machine, and the
  // address no longer parses, so it is judged local.
  if (result.size() >= 2 && result.front() == '[' && result.back() == ']')
    result = result.substr(1, result.size() - 2);
  return result;
}

// A null address or any other family gives empty text; a buffer of INET6_ADDRSTRLEN bytes holds
// either textual form.
std::string NumericAddress(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  const void* where = nullptr;
  if (address && address->sa_family == AF_INET)
    where = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
  else if (address && address->sa_family == AF_INET6)
    where = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
  if (!where || !inet_ntop(address->sa_family, where, text, sizeof text)) return {};
  return text;
}

// The SOCK_STREAM hint keeps getaddrinfo to stream entries, so an address is not listed again for
// each socket type.
std::vector<std::string> ResolveHost(const std::string& host) {
  std::vector<std::string> addresses;
  if (host.empty()) return addresses;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // A failed lookup returns the empty list; `found` is freed only after a successful call, which
  // is when getaddrinfo allocated it.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return addresses;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    std::string text = NumericAddress(a->ai_addr);
    if (!text.empty()) addresses.push_back(std::move(text));
  }
  freeaddrinfo(found);
  return addresses;
}

} // namespace lanshan::net
