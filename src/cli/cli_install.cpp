#include "cli/cli_install.h"

#include <cstdlib>

namespace lanshan::cli {

namespace fs = std::filesystem;

namespace {

// The build names the source tree's assets/image.
fs::path BuiltInAssetsDir() {
  return fs::path(LANSHAN_ASSETS_DIR);
}

} // namespace

AssetsSource FindAssets() {
  if (const char* env = std::getenv("LANSHAN_ASSETS"); env && *env) return {fs::path(env), true};
  return {BuiltInAssetsDir(), false};
}

std::size_t CopyAssets(const fs::path& from, const fs::path& to, std::error_code& ec) {
  std::size_t copied = 0;
  ec.clear();
  fs::create_directories(to, ec);
  if (ec) return copied;
  // The target may lie inside the source folder; never copy it into itself.
  const fs::path targetItself = fs::weakly_canonical(to, ec);
  if (ec) return copied;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) break;
    if (it->is_directory(ec)) {
      if (fs::weakly_canonical(it->path(), ec) == targetItself) {
        it.disable_recursion_pending();
        continue;
      }
      fs::create_directories(target, ec);
    } else if (!ec) {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      if (!ec) ++copied;
    }
  }
  return copied;
}

std::string AppDirOf(const fs::path& dir) {
  std::string text = dir.string();
  if (text.empty()) return "./";
  if (text.back() != '/') text.push_back('/');
  return text;
}

} // namespace lanshan::cli
