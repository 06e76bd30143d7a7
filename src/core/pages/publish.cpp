#include "pages/publish.h"

#include "text/gbk_codec.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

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
  const std::string bytes = text::ToGbkWithReferences(page);

  const std::filesystem::path file(path);
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::filesystem::remove(file, ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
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
