#pragma once
// Page requests of the collectors. Every call makes one libcurl handle of its
// own and releases it before returning, so any thread may call any of these at
// any time. No cookie is sent, and no header or user-agent of ours unless the
// options name them. A stop token
// handed to a call ends its transfer as soon as stop is requested, whatever
// the server does, with FetchStopped.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/net/proxy_settings.h"

namespace lanshan::net {

// Any failed request: no connection, a time-out, a status outside 2xx, a body
// over the size cap, a scheme other than http or https, a bad proxy setting.
class FetchError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The request ran out of time: its total time, a wait for data, or the
// low-speed limit.
class FetchTimedOut : public FetchError {
public:
  using FetchError::FetchError;
};

// The request would have connected to an address its filter refuses.
class FetchRefused : public FetchError {
public:
  using FetchError::FetchError;
};

// The request was given up because its stop token asked for it.
class FetchStopped : public FetchError {
public:
  using FetchError::FetchError;
};

// The server answered with an error status (400 and up). retryAfter: the
// Retry-After header of that answer, as sent; empty when there was none.
class FetchHttpStatus : public FetchError {
public:
  FetchHttpStatus(const std::string& what, long httpStatus, std::string retryAfterValue)
      : FetchError(what), status(httpStatus), retryAfter(std::move(retryAfterValue)) {}
  long status;
  std::string retryAfter;
};

inline constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
// Time-out of the secondary request and of FetchPage's own attempts.
inline constexpr int kFallbackTimeoutMs = 5000;

struct FetchOptions {
  // Bounds the connection set-up and every wait for more data.
  int timeoutMs = kFallbackTimeoutMs;
  bool followRedirects = false;
  std::size_t maxBodyBytes = kMaxBodyBytes;
  // A longer body is cut at maxBodyBytes instead of failing the request.
  bool cutAtMax = false;
  std::stop_token stop;
  // The whole request, redirects included; 0 leaves the ceiling of 120 s.
  int totalMs = 0;
  // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds ends
  // as a time-out; 0 turns the check off.
  long lowSpeedBytes = 0;
  long lowSpeedSeconds = 0;
  // When set, every address connected to (redirects included) must pass it,
  // else FetchRefused. Behind a proxy the host names are judged by what they
  // resolve to here, as the proxy's own connections cannot be seen.
  std::function<bool(std::string_view ip)> allowAddress;
  // Sent as given when not empty.
  std::string userAgent;
  std::vector<std::string> headers; // "Name: value"
  // A 304 answer comes back as a response of that status with no body
  // instead of failing: for requests that carry validators.
  bool acceptNotModified = false;
};

struct FetchResponse {
  std::string body;        // raw bytes as sent
  std::string contentType; // the Content-Type header of the final response, or empty
  std::string finalUrl;    // the address answered last (differs after redirects)
  long status = 0;
  std::string etag;         // the final response's ETag, or empty
  std::string lastModified; // its Last-Modified, or empty
};

// One GET request. Throws FetchError; never returns part of a failed body.
FetchResponse FetchRaw(const std::string& url, const FetchOptions& options, const ProxySettings& proxy);

// The collectors' primary request: the raw body bytes (callers decode them).
std::string FetchDirect(const std::string& url, int timeoutMs, bool followRedirects,
                        const ProxySettings& proxy, std::stop_token stop = {});
inline std::string FetchDirect(const std::string& url, int timeoutMs, const ProxySettings& proxy,
                               std::stop_token stop = {}) {
  return FetchDirect(url, timeoutMs, false, proxy, std::move(stop));
}

// The secondary request: 5000 ms time-outs, redirects followed, raw bytes.
std::string FetchFallbackRaw(const std::string& url, const ProxySettings& proxy, std::stop_token stop = {});

// The secondary request decoded to UTF-8 by the charset the response names,
// else by the DecodePageText rule.
std::string FetchFallback(const std::string& url, const ProxySettings& proxy, std::stop_token stop = {});

// The shared general fetch: the secondary request (errors swallowed) decoded
// by DecodePageText; when that text is empty, a direct request with redirects
// followed; when that fails, the secondary request once more, whose error
// reaches the caller. Line breaks come out as CR LF, the text ends with CR LF.
std::string FetchPage(const std::string& url, const ProxySettings& proxy, std::stop_token stop = {});

// FetchPage from its direct request on: for callers that have already made
// (and judged) the first secondary request themselves.
std::string FetchPageRetry(const std::string& url, const ProxySettings& proxy, std::stop_token stop = {});

} // namespace lanshan::net
