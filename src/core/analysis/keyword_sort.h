#pragma once
// The four orders of the keyword counts and the captions that name them.

#include <optional>
#include <string_view>

namespace lanshan::analysis {

enum class KeywordSort { Total, News, Microblog, Other };

inline constexpr char kSortTotal[] = "总计数量";
inline constexpr char kSortNews[] = "新闻数量";
inline constexpr char kSortMicroblog[] = "微博数量";
inline constexpr char kSortOther[] = "其它数量";

// "总计数量", "新闻数量", "微博数量" or "其它数量".
std::string_view SortCaption(KeywordSort sort);
// The order a caption names; nothing for any other text.
std::optional<KeywordSort> SortFromCaption(std::string_view caption);

} // namespace lanshan::analysis
