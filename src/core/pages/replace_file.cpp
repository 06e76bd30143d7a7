/*
 * Writes the bytes to path.tmp beside the target and renames it over the target. On any failure it
 * removes the temporary file before throwing.
 */
#include "core/pages/replace_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace lanshan::pages {

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path file(path);
  std::error_code ignored;
  // A failure here is ignored; opening the temporary file then fails and reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

  // Same folder, so the rename stays on one file system and is atomic.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after close, so a failed flush counts as a failed write.
    if (!out) {
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("cannot write " + path);
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, file, renamed);
  if (renamed) {
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("cannot replace " + path + ": " + renamed.message());
  }
}

} // namespace lanshan::pages
