#pragma once
// A news.mdb damaged the way disks and interrupted copies damage files: a
// page in the middle zeroed, or the last page cut off. Page 1 (the
// schema) stays whole. A zeroed page goes unnoticed by opening and upgrading;
// a file cut short fails there already.

#include "core/store/database.h"
#include "core/store/upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lanshan::store::testing {

enum class Damage { ZeroedPage, CutOff };

struct DamageCase {
  const char* name;
  Damage damage;
};

inline const DamageCase kDamageCases[] = {{"ZeroedPage", Damage::ZeroedPage}, {"CutOff", Damage::CutOff}};

// An upgraded database with enough items that they fill most of its pages.
inline void FillWithItems(const std::string& path) {
  Database db(path);
  std::string error;
  ASSERT_TRUE(UpgradeDatabase(db, &error)) << error;
  Transaction transaction(db);
  for (int i = 0; i < 400; ++i)
    db.Execute("INSERT INTO newstab(keyword, newstype, title, url) VALUES('k', '新闻', ?, ?)",
               "title " + std::to_string(i) + std::string(400, 'x'), "http://x/" + std::to_string(i));
  transaction.Commit();
  db.Checkpoint();
}

inline void DamageMiddle(const std::string& path, Damage damage) {
  const auto size = std::filesystem::file_size(path);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  unsigned char header[18] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const std::uintmax_t pageSize =
      header[16] == 0 && header[17] == 1 ? 65536u : header[16] * 256u + header[17];
  const std::uintmax_t middlePage = size / pageSize / 2;
  ASSERT_GT(middlePage, 1u);
  if (damage == Damage::ZeroedPage) {
    file.seekp(static_cast<std::streamoff>(middlePage * pageSize));
    file.write(std::string(pageSize, '\0').data(), static_cast<std::streamsize>(pageSize));
  } else {
    // The last page, where the newest items went, is lost.
    file.close();
    std::filesystem::resize_file(path, (size / pageSize - 1) * pageSize);
  }
}

} // namespace lanshan::store::testing
