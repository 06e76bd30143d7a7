#pragma once
// Turning a chosen shortcut into the program it starts.

#include <string>
#include <string_view>

namespace lanshan::net {

// The target of a shortcut file, or empty when it cannot be read.
// A ".desktop" file (any letter case) gives the program of the Exec= line of
// its [Desktop Entry] group, resolved through PATH when it has no '/'.
// Any other file is read as a Windows shell link (.lnk): the local base path
// of its link-info block, plus the suffix the byte after it points to.
std::string ShortcutTargetPath(const std::string& path);

// The Windows shell-link rule applied to the file's bytes. Every offset is
// checked: a truncated or malformed file gives empty text.
std::string LnkTargetPath(std::string_view bytes);

// The unquoted program (first word) of the Exec= key in the [Desktop Entry]
// group of a desktop file's text, or empty.
std::string DesktopExecProgram(std::string_view text);

// `program` itself when it contains '/', otherwise the first executable file
// of that name in the ':'-separated folder list; empty when none is found.
std::string ResolveProgram(const std::string& program, std::string_view searchPath);

} // namespace lanshan::net
