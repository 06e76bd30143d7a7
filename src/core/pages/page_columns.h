#pragma once
// The left and middle columns of a portal-layout row and the separator table
// under a row, shared by the news and microblog pages.

#include "core/pages/page_lines.h"

#include <string>
#include <string_view>

namespace lanshan::pages {

inline constexpr char kListOpen[] = "<UL> ";
inline constexpr char kLeftColumnEnd[] = " </UL></DIV></DIV></DIV> ";
inline constexpr char kMiddleColumnEnd[] = "</UL></DIV></DIV></DIV></DIV></DIV> ";
inline constexpr char kSeparatorImage[] = "image/layout_line3.gif";

// A left column up to its item list: `heading` is the whole heading line
// (escape any name in it), `listOpen` the line that opens the list.
void LeftColumnHead(PageLines& lines, std::string heading, std::string_view listOpen = kListOpen);

// The same for a middle column.
void MiddleColumnHead(PageLines& lines, std::string heading, std::string_view listOpen = kListOpen);

// The three lines of the table drawn under a row.
void SeparatorTable(PageLines& lines, std::string_view image = kSeparatorImage);

} // namespace lanshan::pages
