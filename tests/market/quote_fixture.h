#pragma once
// A program folder with the delivered database, upgraded, whose quote sites
// the tests replace.

#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace lanshan::market::testing {

class QuoteFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device device;
    dir_ = std::filesystem::temp_directory_path() / ("lanshan-quotes-" + std::to_string(device()));
    std::filesystem::create_directories(dir_ / "image");
    store::CreateDeliveredDatabase((dir_ / "news.mdb").string());
    db_ = std::make_unique<store::Database>((dir_ / "news.mdb").string());
    std::string error;
    ASSERT_TRUE(store::UpgradeDatabase(*db_, &error)) << error;
  }
  void TearDown() override {
    db_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string AppDir() const { return dir_.string() + "/"; }

  void ReplaceSites(std::initializer_list<std::pair<const char*, const char*>> sites) {
    db_->Execute("delete from stockview");
    int id = 0;
    for (const auto& [name, address] : sites)
      db_->Execute("insert into stockview(id, hqweb, hqsite) values(?, ?, ?)", ++id, name, address);
  }

  std::filesystem::path dir_;
  std::unique_ptr<store::Database> db_;
};

} // namespace lanshan::market::testing
