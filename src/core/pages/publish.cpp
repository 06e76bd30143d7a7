/*
 * Turns page lines into a GBK file that replaces the old one whole. It then shows the file through
 * PageDisplay in this order: write, show, snapshot, pending messages.
 */
#include "core/pages/publish.h"

#include "core/pages/replace_file.h"
#include "core/text/gbk_codec.h"

namespace lanshan::pages {

void WritePageFile(const std::string& path, const PageLines& lines) {
  std::string page;
  std::size_t size = 0;
  for (const std::string& line : lines)
    size += line.size() + 2;
  page.reserve(size);
  for (const std::string& line : lines) {
    page += line;
    page += "\r\n";
  }
  ReplaceFile(path, text::ToGbkWithReferences(page));
}

void PublishPage(const std::string& appDir, PageDisplay& display, const PageLines& lines,
                 std::string_view fileName) {
  const std::string path = appDir + std::string(fileName);
  WritePageFile(path, lines);
  display.ShowPageFile(path);
  display.SaveSnapshot(lines);
  display.ProcessPendingMessages();
}

} // namespace lanshan::pages
