#pragma once
// A program folder in a temporary directory holding the delivered database,
// upgraded to the current layout, open as db_.

#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace lanshan::testing {

class ProgramFolderFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device device;
    dir_ = std::filesystem::temp_directory_path() / ("lanshan-folder-" + std::to_string(device()));
    std::filesystem::create_directories(dir_ / "image");
    const std::string path = (dir_ / "news.mdb").string();
    store::CreateDeliveredDatabase(path);
    db_ = std::make_unique<store::Database>(path);
    std::string error;
    ASSERT_TRUE(store::UpgradeDatabase(*db_, &error)) << error;
  }
  void TearDown() override {
    db_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Ends with '/'.
  std::string AppDir() const { return dir_.string() + "/"; }

  std::filesystem::path dir_;
  std::unique_ptr<store::Database> db_;
};

} // namespace lanshan::testing
