#pragma once
// The Retry-After header of a 429 or 503 answer: delta-seconds or an HTTP date.

#include <chrono>
#include <optional>
#include <string_view>

namespace lanshan::net {

// No server keeps us off longer than this, whatever it asks.
inline constexpr std::chrono::hours kMaxRetryAfter{24};

// Until when the server asks us to wait, measured from `now` and held at most
// kMaxRetryAfter ahead; nothing when the value is neither a number of seconds
// nor an IMF-fixdate, RFC 850 or asctime date. A date in the past gives `now`.
std::optional<std::chrono::system_clock::time_point>
RetryAfterUntil(std::string_view value, std::chrono::system_clock::time_point now);

} // namespace lanshan::net
