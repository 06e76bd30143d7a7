#pragma once
// Writing a page file and showing it.

#include "core/pages/page_display.h"
#include "core/pages/page_lines.h"

#include <string>
#include <string_view>

namespace lanshan::pages {

inline constexpr char kNewsPageFile[] = "image/news.htm";

// Writes the lines as GBK, each ended by CR LF, replacing the file whole
// (ReplaceFile); characters GBK lacks become numeric character references.
// Throws std::runtime_error when the file cannot be written.
void WritePageFile(const std::string& path, const PageLines& lines);

// appDir (with its trailing '/') + fileName: write, show, snapshot, then
// let pending messages run.
void PublishPage(const std::string& appDir, PageDisplay& display, const PageLines& lines,
                 std::string_view fileName = kNewsPageFile);

} // namespace lanshan::pages
