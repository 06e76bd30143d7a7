#pragma once
// Which item kinds the news pages list, from the collection switches.

#include "core/settings/settings.h"

#include <string>
#include <vector>

namespace lanshan::pages {

inline constexpr char kKindNews[] = "新闻";
inline constexpr char kKindForum[] = "论坛";
inline constexpr char kKindTieba[] = "贴吧";
inline constexpr char kKindBlog[] = "博客";
inline constexpr char kKindWeibo[] = "微博";

// "新闻" always, then "论坛" (bbs), "贴吧" (tieba), "博客" (blog) when on.
// Never "微博". These are bound as parameters, never spliced into SQL.
std::vector<std::string> KindNames(const settings::Settings& settings);

// The same names quoted and comma-separated: '新闻','论坛','贴吧','博客'.
std::string KindList(const settings::Settings& settings);

} // namespace lanshan::pages
