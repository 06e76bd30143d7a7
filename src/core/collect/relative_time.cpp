/*
 * Turns line two's relative time texts into dates. The first phrase found picks the unit. The
 * phrase is cut out, and what is left is read as an integer in the service's way. The current time
 * is then moved back by count times unit, clamped to a century either way.
 */
#include "core/collect/relative_time.h"

#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace lanshan::collect {

namespace {

// A signed decimal integer that fits 32 bits, nothing else.
std::optional<std::int64_t> ReadInteger(std::string_view digits) {
  // IsInt32Text is the range gate; the loop below still rejects any character after the sign that
  // is not a digit.
  if (!text::IsInt32Text(digits)) return std::nullopt;
  std::int64_t value = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    value = value * 10 + (digits[i] - '0');
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> NumberBefore(std::string_view text, std::string_view phrase,
                                         NumberReading reading) {
  std::string rest(text);
  // This find cannot miss, because RelativeTime calls this only after finding the phrase; only its
  // first occurrence is removed, so "5分钟前" leaves "5".
  rest.erase(rest.find(phrase), phrase.size());
  switch (reading) {
  case NumberReading::TagsRemoved:
    rest = text::RemoveTagsAndStrays(rest);
    break;
  case NumberReading::Trimmed:
    rest = std::string(text::TrimBlanks(rest));
    break;
  case NumberReading::AsIs:
    break;
  }
  return ReadInteger(rest);
}

text::LocalDateTime Back(const text::LocalDateTime& now, std::int64_t count, std::int64_t unitSeconds) {
  // A negative count moves the date forward. The clamp bounds the shift to about 3.16e9 seconds.
  // The product itself cannot overflow, since 2^31 days is about 1.9e14 seconds.
  constexpr std::int64_t kCentury = 100LL * 366 * 86400;
  const std::int64_t seconds = std::clamp(count * unitSeconds, -kCentury, kCentury);
  return text::ToLocalDateTime(text::FromLocalDateTime(now) - std::chrono::seconds(seconds));
}

} // namespace

std::optional<text::LocalDateTime> RelativeTime(std::string_view timeText, const text::LocalDateTime& now,
                                                NumberReading reading) {
  struct Rule {
    std::string_view phrase;
    std::int64_t unitSeconds;
  };
  // For example, "10小时前" has no "分钟前", matches "小时前", reads 10 and goes back 36000 seconds.
  for (const Rule rule : {Rule{"分钟前", 60}, Rule{"小时前", 3600}, Rule{"天前", 86400}}) {
    if (timeText.find(rule.phrase) == std::string_view::npos) continue;
    const auto count = NumberBefore(timeText, rule.phrase, reading);
    // Once a phrase is found, a bad number gives nothing; the later rules are not tried.
    if (!count) return std::nullopt;
    return Back(now, *count, rule.unitSeconds);
  }
  // Any text holding "秒" counts as the current moment, whatever number it has.
  if (timeText.find("秒") != std::string_view::npos) return now;
  return std::nullopt;
}

} // namespace lanshan::collect
