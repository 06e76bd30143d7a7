/*
 * Fetches HTTP and HTTPS resources with libcurl and turns every failure into a FetchError
 * subclass. FetchRaw sets up one easy handle and drives it through a private multi handle in
 * Perform, so that a stop request ends the transfer at once. Its callbacks share one Transfer to
 * collect the body and Retry-After and to watch for idleness and stops. An address filter, when
 * given, judges each connection through the open-socket callback, or, behind a proxy, each hop's
 * resolved host name; FetchRaw then follows redirects hop by hop itself. FetchDirect,
 * FetchFallback and the page helpers wrap it with fixed options and a retry order.
 */
#include "core/net/fetch.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <sys/socket.h>

#include "core/net/address_class.h"
#include "core/net/charset.h"
#include "core/net/line_breaks.h"

namespace lanshan::net {
namespace {

using Clock = std::chrono::steady_clock;

// A whole request never runs longer than this, however slowly the server
// trickles data; the per-wait time-out alone would not stop a slow drip.
constexpr long kTransferCeilingMs = 120'000;
// Limits both libcurl's own redirect following and the hop loop in FetchRaw.
constexpr long kMaxRedirects = 10;

// The first FetchRaw call on any thread initialises libcurl; every later call skips it.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// How long one wait for the sockets may last; libcurl's own timers and a stop
// request end it earlier.
constexpr int kPollMs = 1000;

// State shared by the callbacks of one request through libcurl's user pointers. It lives on
// FetchRaw's stack across every hop, and `body` is cleared before each hop.
struct Transfer {
  std::string body;
  std::size_t cap = kMaxBodyBytes;
  bool overCap = false;
  // With cutAtCap, the first `cap` bytes are kept and an overflow ends as success instead of an
  // error.
  bool cutAtCap = false;
  // Set from the time-out; OnProgress ends the transfer when no body or header data arrived for
  // longer than this.
  std::chrono::milliseconds idleLimit{0};
  Clock::time_point lastActivity = Clock::now();
  bool idleExpired = false;
  std::stop_token stop;
  bool stopped = false;
  // Points at the caller's FetchOptions::allowAddress; null means no filter.
  const std::function<bool(std::string_view)>* allow = nullptr;
  std::string refused;    // the address a connection was refused to
  std::string retryAfter; // of the answer read last
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // The room left is computed as cap minus body.size(), which never goes below zero because `body`
  // never grows past `cap`. For example, with cap 1000, 900 bytes held and 200 arriving, cutAtCap
  // keeps 100 more bytes. Returning 0 then gives a write error, which FetchRaw turns back into
  // success.
  const std::size_t n = size * count;
  t->lastActivity = Clock::now();
  if (n > t->cap - t->body.size()) {
    t->overCap = true;
    if (t->cutAtCap) t->body.append(data, t->cap - t->body.size());
    return 0; // makes libcurl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

// Keeps the Retry-After value of the latest answer (redirects start afresh).
void NoteRetryAfter(Transfer& t, std::string_view line) {
  // A status line clears the value, so after redirects only the last response's Retry-After
  // remains. The name is matched ignoring case; trailing line ends and spaces and leading spaces
  // are dropped, and at most 128 characters are kept.
  constexpr std::string_view kName = "retry-after:";
  if (line.starts_with("HTTP/")) t.retryAfter.clear();
  if (line.size() < kName.size()) return;
  for (std::size_t i = 0; i < kName.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return;
  line.remove_prefix(kName.size());
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  while (!line.empty() && line.front() == ' ')
    line.remove_prefix(1);
  t.retryAfter = std::string(line.substr(0, 128));
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // Header lines count as activity for the idle limit; returning the full length lets libcurl go
  // on.
  t->lastActivity = Clock::now();
  NoteRetryAfter(*t, std::string_view(data, size * count));
  return size * count;
}

// libcurl calls this repeatedly even while no data flows, so the idle check works against a silent
// server. Returning 1 aborts the transfer, and the flag set here tells FetchRaw which cause it
// was.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->stop.stop_requested()) {
    t->stopped = true;
    return 1;
  }
  if (Clock::now() - t->lastActivity > t->idleLimit) {
    t->idleExpired = true;
    return 1;
  }
  return 0;
}

// Every connection to the server (never the resolver's) passes the filter first.
curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  // Only sockets for the transfer's own connections are filtered; other purposes open unchecked.
  // An address of another family reaches the filter as empty text and is reported as an unknown
  // address.
  if (purpose == CURLSOCKTYPE_IPCXN && t->allow) {
    const std::string ip = NumericAddress(&address->addr);
    if (!(*t->allow)(ip)) {
      t->refused = ip.empty() ? std::string("an unknown address") : ip;
      return CURL_SOCKET_BAD;
    }
  }
  return socket(address->family, address->socktype, address->protocol);
}

// Behind a proxy only names can be judged: the host's addresses as resolved
// here. A name that does not resolve here is left to the proxy.
std::string RefusedByName(const std::string& url, const std::function<bool(std::string_view)>& allow) {
  for (const std::string& ip : ResolveHost(HostOf(url)))
    if (!allow(ip)) return ip;
  return {};
}

std::string ProxyHost(const std::string& host) {
  // A bare IPv6 literal such as ::1 becomes [::1] so that the proxy string is not read as
  // host:port; names and already bracketed literals stay as given.
  if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
  return host;
}

[[noreturn]] void Fail(const std::string& url, const std::string& what) {
  throw FetchError("fetch " + url + ": " + what);
}

// curl_easy_perform waits up to a second between progress calls; a multi
// handle woken by the stop request ends the transfer at once instead.
CURLcode Perform(CURL* h, Transfer& t) {
  // The easy handle joins a fresh multi handle on each call and is removed before returning, so
  // the same handle can run again on the next hop. Any failure of the multi interface is reported
  // as CURLE_FAILED_INIT.
  MultiHandle multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), h) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  bool done = false;
  {
    // Declared after the multi handle, so it is gone before the handle is.
    std::stop_callback wake(t.stop, [m = multi.get()] { curl_multi_wakeup(m); });
    int running = 1;
    // Each round lets libcurl work and collects a finished result, then sleeps in curl_multi_poll
    // for up to kPollMs unless the stop callback's curl_multi_wakeup interrupts it.
    while (!done) {
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      int queued = 0;
      while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
          result = message->data.result;
          done = true;
        }
      }
      if (done) break;
      if (running == 0) { // ended without a result: never expected, never waited on
        result = CURLE_FAILED_INIT;
        break;
      }
      // A stop seen between rounds aborts without waiting for OnProgress to notice it.
      if (t.stop.stop_requested()) {
        t.stopped = true;
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
    }
  }
  curl_multi_remove_handle(multi.get(), h);
  return result;
}

// Owns the curl_slist of request headers and frees it when FetchRaw returns; copying is deleted so
// that the list is freed only once.
struct HeaderList {
  explicit HeaderList(const std::vector<std::string>& headers) {
    for (const std::string& header : headers)
      list = curl_slist_append(list, header.c_str());
  }
  ~HeaderList() { curl_slist_free_all(list); }
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  curl_slist* list = nullptr;
};

std::string LastHeader(CURL* h, const char* name) {
  curl_header* header = nullptr;
  // Reads the first instance of the header from the last request (request -1), which after
  // redirects is the final response; a missing header gives empty text.
  if (curl_easy_header(h, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header || !header->value)
    return {};
  return header->value;
}

// The validators of the last response, for a conditional request next time.
void ReadValidators(CURL* h, FetchResponse& response) {
  response.etag = LastHeader(h, "ETag");
  response.lastModified = LastHeader(h, "Last-Modified");
}

std::string PageText(std::string_view raw) {
  return NormaliseLineBreaks(DecodePageText(raw));
}

// Only stop, time-out and redirects are set here; allowAddress is left untouched, so whether
// libcurl follows redirects itself depends on that field's default.
FetchOptions FallbackOptions(std::stop_token stop) {
  FetchOptions o;
  o.stop = std::move(stop);
  o.timeoutMs = kFallbackTimeoutMs;
  // The component this request stands in for follows redirects on its own.
  o.followRedirects = true;
  return o;
}

} // namespace

FetchResponse FetchRaw(const std::string& url, const FetchOptions& options, const ProxySettings& proxy) {
  // A stop requested before the call throws before any handle is made.
  if (options.stop.stop_requested()) throw FetchStopped("fetch " + url + ": stopped");
  GlobalInitOnce();
  CurlHandle handle(curl_easy_init());
  if (!handle) Fail(url, "could not create an HTTP client");
  CURL* h = handle.get();
  // The time-out is at least 1 ms, since it serves as the idle limit and the connect time-out.
  const long timeoutMs = std::max(options.timeoutMs, 1);
  std::optional<Clock::time_point> deadline;
  // A positive totalMs becomes one deadline shared by all hops, each hop getting only the time
  // left.
  if (options.totalMs > 0) deadline = Clock::now() + std::chrono::milliseconds(options.totalMs);
  Transfer t;
  t.cap = options.maxBodyBytes;
  t.cutAtCap = options.cutAtMax;
  t.idleLimit = std::chrono::milliseconds(timeoutMs);
  t.stop = options.stop;
  if (options.allowAddress) t.allow = &options.allowAddress;
  // Each redirect target is judged before it is asked for.
  const bool ownRedirects = options.followRedirects && options.allowAddress;
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  // libcurl follows redirects itself only when no filter applies; with a filter, the hop loop
  // below does it, so each target is judged by RefusedByName or OnOpenSocket.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.followRedirects && !ownRedirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Without cutAtMax, libcurl's size limit can fail an oversized body early; with it, a large
  // Content-Length must not fail the request, and OnBody alone enforces the cap.
  if (!options.cutAtMax)
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  // Progress calls must be on for OnProgress, which carries the idle and stop checks.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  if (!options.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.c_str());
  const HeaderList headers(options.headers);
  if (headers.list) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  if (options.lowSpeedBytes > 0 && options.lowSpeedSeconds > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytes);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  }
  // Only the program's own setting decides about a proxy; the environment's
  // http_proxy / no_proxy are ignored so behaviour does not depend on the shell.
  if (proxy.enabled) {
    if (proxy.host.empty()) Fail(url, "proxy is enabled but has no host");
    if (proxy.port <= 0 || proxy.port > 65535)
      Fail(url, "proxy port " + std::to_string(proxy.port) + " is invalid");
    const std::string host = ProxyHost(proxy.host);
    curl_easy_setopt(h, CURLOPT_PROXY, host.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // An empty exception list sends every host, local ones included, through the proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
  } else {
    // An empty proxy string switches proxies off, including any the environment names.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // The socket filter is used only without a proxy, since behind one the socket leads to the
    // proxy and RefusedByName judges names instead.
    if (t.allow) {
      curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
      curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &t);
    }
  }

  std::string current = url;
  long status = 0;
  for (long hop = 0;; ++hop) {
    // Behind a proxy, each hop's host is resolved here, and the hop is refused before any request
    // when one of its addresses fails the filter.
    if (t.allow && proxy.enabled) {
      const std::string refused = RefusedByName(current, options.allowAddress);
      if (!refused.empty()) throw FetchRefused("fetch " + current + ": address " + refused + " refused");
    }
    // Without a deadline, a hop with timeoutMs 5000 gets 120000 ms in total and 5000 ms to
    // connect. With 3000 ms left before the deadline, it gets 3000 ms in total and min(5000, 3000)
    // to connect.
    long totalMs = std::max(kTransferCeilingMs, timeoutMs);
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) throw FetchTimedOut("fetch " + current + ": out of time");
      totalMs = static_cast<long>(left);
    }
    curl_easy_setopt(h, CURLOPT_URL, current.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, totalMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, totalMs);
    t.body.clear();
    t.lastActivity = Clock::now();
    CURLcode rc = Perform(h, t);
    // A cut at the cap surfaces as the write error from OnBody's 0 return, and here it counts as
    // success.
    if (t.overCap && t.cutAtCap && rc == CURLE_WRITE_ERROR) rc = CURLE_OK;

    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // The flags are checked before the generic codes because a stop, a refusal, an oversized body
    // or an idle time-out each also ends as some libcurl error, such as CURLE_ABORTED_BY_CALLBACK.
    if (rc != CURLE_OK) {
      if (t.stopped) throw FetchStopped("fetch " + url + ": stopped");
      if (!t.refused.empty()) throw FetchRefused("fetch " + current + ": address " + t.refused + " refused");
      if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED)
        Fail(url, "body larger than " + std::to_string(options.maxBodyBytes) + " bytes");
      if (t.idleExpired)
        throw FetchTimedOut("fetch " + url + ": no data for " + std::to_string(timeoutMs) + " ms");
      if (rc == CURLE_OPERATION_TIMEDOUT)
        throw FetchTimedOut("fetch " + url + ": " + (errorText[0] != '\0' ? errorText : "timed out"));
      // CURLOPT_FAILONERROR makes a status of 400 or above end here, carrying the last
      // Retry-After.
      if (rc == CURLE_HTTP_RETURNED_ERROR)
        throw FetchHttpStatus("fetch " + url + ": HTTP status " + std::to_string(status), status,
                              t.retryAfter);
      Fail(url, errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(rc)));
    }
    const char* next = nullptr;
    // Another hop runs only when the redirects are handled here, the status is 3xx, fewer than
    // kMaxRedirects hops have been made and libcurl reports a target; otherwise the last response
    // stands.
    if (!ownRedirects || status < 300 || status >= 400 || hop >= kMaxRedirects ||
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
      break;
    current = next;
  }
  // A 304 returns only its status and validators when the caller accepts it; otherwise it fails
  // below like any other 3xx.
  if (status == 304 && options.acceptNotModified) {
    FetchResponse unchanged;
    unchanged.status = status;
    ReadValidators(h, unchanged);
    return unchanged;
  }
  // Any 3xx still left here is an unfollowed redirect, or one beyond the hop limit or without a
  // target.
  if (status >= 300 && status < 400)
    Fail(url,
         "HTTP status " + std::to_string(status) +
             (options.followRedirects ? " (redirect without a usable target)" : " (redirect not followed)"));
  if (status < 200 || status >= 300) Fail(url, "HTTP status " + std::to_string(status));

  // The body kept is the final hop's, since it was cleared before each hop.
  FetchResponse response;
  response.body = std::move(t.body);
  const char* contentType = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
    response.contentType = contentType;
  const char* finalUrl = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
    response.finalUrl = finalUrl;
  response.status = status;
  ReadValidators(h, response);
  return response;
}

// Apart from the time-out, redirects and stop, FetchOptions keeps its defaults; the raw body comes
// back without decoding.
std::string FetchDirect(const std::string& url, int timeoutMs, bool followRedirects,
                        const ProxySettings& proxy, std::stop_token stop) {
  FetchOptions o;
  o.timeoutMs = timeoutMs;
  o.followRedirects = followRedirects;
  o.stop = std::move(stop);
  return FetchRaw(url, o, proxy).body;
}

std::string FetchFallbackRaw(const std::string& url, const ProxySettings& proxy, std::stop_token stop) {
  return FetchRaw(url, FallbackOptions(std::move(stop)), proxy).body;
}

// Decodes only by the Content-Type charset, without looking at <meta> tags.
std::string FetchFallback(const std::string& url, const ProxySettings& proxy, std::stop_token stop) {
  FetchResponse r = FetchRaw(url, FallbackOptions(std::move(stop)), proxy);
  return DecodeToUtf8(r.body, CharsetFromContentType(r.contentType));
}

// Tries the fallback request first; a stop is rethrown at once, while any other FetchError or an
// empty page moves on to FetchPageRetry.
std::string FetchPage(const std::string& url, const ProxySettings& proxy, std::stop_token stop) {
  std::string text;
  try {
    text = PageText(FetchFallbackRaw(url, proxy, stop));
  } catch (const FetchStopped&) {
    throw;
  } catch (const FetchError&) {
    // The first attempt is allowed to fail; the next ones decide.
  }
  if (!text.empty()) return text;
  return FetchPageRetry(url, proxy, std::move(stop));
}

// Tries a direct fetch with the fallback time-out and redirects followed; if that fails, one more
// fallback request runs and its errors reach the caller.
std::string FetchPageRetry(const std::string& url, const ProxySettings& proxy, std::stop_token stop) {
  try {
    return PageText(FetchDirect(url, kFallbackTimeoutMs, true, proxy, stop));
  } catch (const FetchStopped&) {
    throw;
  } catch (const FetchError&) {
    return PageText(FetchFallbackRaw(url, proxy, std::move(stop)));
  }
}

} // namespace lanshan::net
