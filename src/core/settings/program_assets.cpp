/*
 * Finds the shipped page assets and copies them into a folder. FindAssets prefers the
 * LANSHAN_ASSETS value; otherwise it looks in share/lanshan-news/image under the executable
 * folder's parent. Problems are carried as error text in the lookup rather than stopping it.
 * CopyAssets walks the source tree and copies only files whose content differs, each one through
 * CopyOver's write-and-rename.
 */
#include "core/settings/program_assets.h"

#include "core/settings/program_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lanshan::settings {

namespace fs = std::filesystem;

fs::path InstalledShareFolder(const std::string& executableFolder) {
  // For example, "/opt/x/bin" gives "/opt/x/share/lanshan-news".
  return (fs::path(executableFolder) / ".." / "share" / "lanshan-news").lexically_normal();
}

AssetsLookup FindAssets(const std::string& assetsVariable, const std::string& executableFolder) {
  std::error_code ec;
  if (!assetsVariable.empty()) {
    // A set variable is used even when it names no folder; the lookup then carries an error and
    // the installed folder is not tried.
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

namespace {

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // A missing target, a size difference or a size error counts as different; only files of equal
  // size are compared byte by byte.
  if (!fs::is_regular_file(b, ec) || fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream left(a, std::ios::binary);
  std::ifstream right(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(right), std::istreambuf_iterator<char>());
}

// Written beside the target and renamed over it: a page shown meanwhile
// reads the old file or the new one, never half of one.
void CopyOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::path partial = to;
  partial += ".partial";
  // Overwrites any leftover ".partial" file from an earlier failed copy.
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(partial, ignored);
  }
}

} // namespace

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
    // Each source entry maps to the same relative path under the target.
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) break;
    if (it->is_directory(ec)) {
      if (fs::weakly_canonical(it->path(), ec) == targetItself) {
        // Skips the target's own subtree.
        it.disable_recursion_pending();
        continue;
      }
      fs::create_directories(target, ec);
    } else if (!ec && !SameContent(it->path(), target)) {
      CopyOver(it->path(), target, ec);
      if (!ec) ++copied;
    }
  }
  return copied;
}

} // namespace lanshan::settings
