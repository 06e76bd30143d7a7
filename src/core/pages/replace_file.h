#pragma once
// Replacing a file whole: the new bytes go to a file beside it, which is then
// renamed over it. A reader (the browser showing the page) or a crash in
// between sees the old file or the new one, never a truncated one.

#include <string>
#include <string_view>

namespace lanshan::pages {

// Creates the parent folders as needed. Throws std::runtime_error when the
// bytes cannot be written or the rename fails; the old file is then left as
// it was and no temporary file remains.
void ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace lanshan::pages
