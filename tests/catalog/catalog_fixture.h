/*
 * Gives each catalogue test a fresh folder under the system temp directory holding an upgraded
 * delivered news.mdb, open as db_. OpenFresh adds more databases in the same folder, and TearDown
 * closes db_ and removes the folder.
 */
#pragma once
// A temporary folder with an upgraded delivered database for the catalogue suites.

#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace lanshan::catalog::testing {

class CatalogFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // A random number in the name keeps runs that happen at the same time in different folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("lanshan-catalog-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    db_ = OpenFresh("news.mdb");
  }

  void TearDown() override {
    // The database is closed before its folder is removed.
    db_.reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(dir_, ignored);
  }

  // Another delivered database in the same folder (an import target).
  std::unique_ptr<store::Database> OpenFresh(const std::string& name) {
    const std::string path = (dir_ / name).string();
    store::CreateDeliveredDatabase(path);
    auto db = std::make_unique<store::Database>(path);
    std::string error;
    // A failed upgrade fails the test without stopping it, and the database is still returned.
    EXPECT_TRUE(store::UpgradeDatabase(*db, &error)) << error;
    return db;
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
  std::unique_ptr<store::Database> db_;
};

} // namespace lanshan::catalog::testing
