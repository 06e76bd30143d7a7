/*
 * Checks that a lock tied to a program folder admits one holder at a time, lets the holder claim
 * again, and is freed when the holder is destroyed.
 */
#include "gui/app/single_instance.h"
#include "gui_test_support.h"

#include <QFile>

namespace lanshan::gui::testing {
namespace {

TEST(SingleInstanceLockTest, SecondCopyInTheSameFolderIsRefused) {
  ProgramFolder folder;
  auto first = std::make_unique<SingleInstanceLock>(folder.Path());
  ASSERT_TRUE(first->TryClaim());
  EXPECT_TRUE(first->TryClaim()); // asking again keeps it
  EXPECT_TRUE(QFile::exists(folder.Path() + QLatin1String(kInstanceLockFile)));

  SingleInstanceLock second(folder.Path());
  EXPECT_FALSE(second.TryClaim());

  ProgramFolder other;
  SingleInstanceLock elsewhere(other.Path());
  EXPECT_TRUE(elsewhere.TryClaim());

  // Destroying the first lock is what frees the folder, so a new lock there succeeds.
  first.reset();
  SingleInstanceLock later(folder.Path());
  EXPECT_TRUE(later.TryClaim());
}

} // namespace
} // namespace lanshan::gui::testing
