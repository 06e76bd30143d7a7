#include "core/settings/program_assets.h"

#include "core/settings/program_folder.h"

#include <cstdlib>

namespace lanshan::settings {

namespace fs = std::filesystem;

fs::path InstalledShareFolder(const std::string& executableFolder) {
  return (fs::path(executableFolder) / ".." / "share" / "lanshan-news").lexically_normal();
}

AssetsLookup FindAssets(const std::string& assetsVariable, const std::string& executableFolder) {
  std::error_code ec;
  if (!assetsVariable.empty()) {
    AssetsLookup named{fs::path(assetsVariable), true, {}};
    if (!fs::is_directory(named.dir, ec)) named.error = "LANSHAN_ASSETS 指向的目录不存在: " + assetsVariable;
    return named;
  }
  if (executableFolder.empty())
    return {{}, false, "找不到页面资源目录: 无法得知程序所在的文件夹 (可用 LANSHAN_ASSETS 指定)"};
  AssetsLookup installed{InstalledShareFolder(executableFolder) / "image", false, {}};
  if (!fs::is_directory(installed.dir, ec))
    installed.error = "找不到页面资源目录 " + installed.dir.string() + " (可用 LANSHAN_ASSETS 指定)";
  return installed;
}

AssetsLookup FindProgramAssets() {
  const char* variable = std::getenv("LANSHAN_ASSETS");
  return FindAssets(variable ? variable : "", ExecutableFolder());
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

} // namespace lanshan::settings
