#include "cli/cli_install.h"
#include "cli/commands.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace lanshan::cli {

namespace fs = std::filesystem;

namespace {

void Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(path + suffix, ec);
}

} // namespace

int RunInit(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    Fail("usage: lanshan-cli init DIR");
    return 2;
  }
  const AssetsSource assets = FindAssets();
  std::error_code ec;
  const bool haveAssets = fs::is_directory(assets.dir, ec);
  // A folder named on purpose must be there; the built-in one may be absent in an install.
  if (!haveAssets && assets.fromEnvironment) {
    Fail("LANSHAN_ASSETS 指向的目录不存在: " + assets.dir.string());
    return 1;
  }

  const fs::path dir(args[0]);
  fs::create_directories(dir, ec);
  if (ec) {
    Fail("无法创建目录 " + dir.string() + ": " + ec.message());
    return 1;
  }
  const std::string appDir = AppDirOf(dir);
  const std::string dbPath = appDir + store::kDatabaseFile;
  if (fs::exists(fs::symlink_status(dbPath, ec))) {
    Fail(dbPath + " 已存在,不会覆盖");
    return 1;
  }

  try {
    store::CreateDeliveredDatabase(dbPath);
    std::string error;
    bool upgraded = false;
    {
      store::Database db(dbPath);
      upgraded = store::UpgradeDatabase(db, &error);
    }
    if (!upgraded) {
      RemoveDatabaseFiles(dbPath);
      Fail(std::string(store::kUpgradeFailedMessage) + error);
      return 1;
    }
  } catch (const std::exception& e) {
    Fail(std::string("创建数据库失败: ") + e.what());
    return 1;
  }
  std::printf("已创建 %s\n", dbPath.c_str());

  const fs::path imageDir = dir / "image";
  if (haveAssets) {
    const std::size_t files = CopyAssets(assets.dir, imageDir, ec);
    if (ec) {
      Fail("复制 " + assets.dir.string() + " 到 " + imageDir.string() + " 失败: " + ec.message());
      return 1;
    }
    std::printf("已复制 %zu 个文件: %s -> %s\n", files, assets.dir.string().c_str(),
                imageDir.string().c_str());
  } else {
    fs::create_directories(imageDir, ec);
    std::fprintf(stderr, "警告: 找不到页面资源目录 %s (可用 LANSHAN_ASSETS 指定), %s 为空\n",
                 assets.dir.string().c_str(), imageDir.string().c_str());
  }

  const std::string iniPath = appDir + "news.ini";
  if (!fs::exists(iniPath, ec)) {
    std::ofstream ini(iniPath, std::ios::binary);
    ini << "[sys]\n";
    ini.close();
    if (!ini) {
      Fail("无法写入 " + iniPath);
      return 1;
    }
    std::printf("已创建 %s\n", iniPath.c_str());
  }
  return 0;
}

} // namespace lanshan::cli
