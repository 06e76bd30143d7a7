// Damage that opening the file passes over is found before the start-up copy
// would carry it into news.bak.
#include "core/store/database_check.h"
#include "core/store/startup_database.h"

#include "damaged_database.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::store::testing {
namespace {

// The fixture is parameterised by damage kind; the TEST_F tests share it without reading a
// parameter.
class DamagedDatabaseTest : public ::testing::TestWithParam<DamageCase> {
protected:
  void SetUp() override {
    CreateDeliveredDatabase(dbPath_);
    // Items fill most pages, so the middle page that DamageMiddle picks lies among them.
    FillWithItems(dbPath_);
  }

  TempDir dir_;
  // This is initialised from dir_, so dir_ must stay declared above it.
  std::string dbPath_ = dir_.File(kDatabaseFile);
};

TEST_F(DamagedDatabaseTest, SoundFilePassesAndIsCopied) {
  Database db(dbPath_);
  EXPECT_EQ(QuickCheck(db).kind, CheckOutcome::Kind::Sound);
  EXPECT_EQ(StartupBackup(dir_.path()).kind, BackupOutcome::Kind::Copied);
  EXPECT_TRUE(Exists(dir_.File(kBackupFile)));
}

// A file cut short already fails to open; a zeroed page is only found by reading it.
TEST_F(DamagedDatabaseTest, ZeroedPageIsFoundAlthoughTheFileOpens) {
  DamageMiddle(dbPath_, Damage::ZeroedPage);
  const auto opened = OpenNewsDatabase(dir_.path());
  ASSERT_EQ(opened.kind, OpenOutcome::Kind::Opened) << opened.error;
  const CheckOutcome check = QuickCheck(*opened.db);
  EXPECT_EQ(check.kind, CheckOutcome::Kind::Damaged);
  EXPECT_FALSE(check.report.empty());
}

TEST_P(DamagedDatabaseTest, DamagedFileNeverReplacesTheLastBackup) {
  // A first backup from the sound file gives the copy that must survive.
  ASSERT_EQ(StartupBackup(dir_.path()).kind, BackupOutcome::Kind::Copied);
  const std::string goodCopy = ReadBytes(dir_.File(kBackupFile));
  DamageMiddle(dbPath_, GetParam().damage);

  const BackupOutcome outcome = StartupBackup(dir_.path());

  EXPECT_EQ(outcome.kind, BackupOutcome::Kind::SourceDamaged);
  EXPECT_FALSE(outcome.report.empty());
  EXPECT_EQ(ReadBytes(dir_.File(kBackupFile)), goodCopy);
  // No half-written copy may be left in the folder either.
  for (const auto& name : ListDir(dir_.path()))
    EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDatabaseTest, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& c) {
                           return std::string(c.param.name);
                         });

} // namespace
} // namespace lanshan::store::testing
