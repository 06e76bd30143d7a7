#pragma once
// A program folder with the delivered database, upgraded, whose quote sites
// the tests replace.

#include "support/program_folder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace lanshan::market::testing {

class QuoteFixture : public ::lanshan::testing::ProgramFolderFixture {
protected:
  void ReplaceSites(std::initializer_list<std::pair<const char*, const char*>> sites) {
    db_->Execute("delete from stockview");
    int id = 0;
    for (const auto& [name, address] : sites)
      db_->Execute("insert into stockview(id, hqweb, hqsite) values(?, ?, ?)", ++id, name, address);
  }
};

} // namespace lanshan::market::testing
