/*
 * Table tests for SurgeMarks and IsSurge. SurgeMarks marks each day of a series after the first
 * `days` against the `days` days just before it. IsSurge judges one count against given earlier
 * counts.
 */
#include "core/analysis/surge_rule.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanshan::analysis {
namespace {

using test_support::CaseName;

struct SurgeCase {
  const char* name;
  std::vector<int> series; // oldest first
  int days;
  std::vector<bool> marks; // one for each day after the first `days`
};

// Together the cases fix three conditions: above the spread bound, at least twice the mean (4 to 8
// is marked, 10 to 19 is not), and at least five items (0,0,0 then 4 is not marked).
class SurgeMarksTest : public ::testing::TestWithParam<SurgeCase> {};
// In LaterDaysDoNotCount, 9 is judged by 1,1,1 and the first 40 by 1,1,9. The second 40 is judged
// by 1,9,40, whose spread holds it under the bound.
TEST_P(SurgeMarksTest, EachDayAgainstTheDaysBeforeIt) {
  EXPECT_EQ(SurgeMarks(GetParam().series, GetParam().days), GetParam().marks);
}
// 1,3,1,3: mean 2, deviation 1, so a day needs more than 5 (and at least 5 items).
INSTANTIATE_TEST_SUITE_P(
    Cases, SurgeMarksTest,
    ::testing::Values(SurgeCase{"AboveTheBound", {1, 3, 1, 3, 6}, 4, {true}},
                      SurgeCase{"OnTheBoundIsNot", {1, 3, 1, 3, 5}, 4, {false}},
                      SurgeCase{"FlatRunThenSmallRise", {4, 4, 4, 4, 5}, 4, {false}},
                      SurgeCase{"FlatRunThenTwice", {4, 4, 4, 4, 8}, 4, {true}},
                      SurgeCase{"BelowTwiceTheMean", {10, 10, 10, 10, 19}, 4, {false}},
                      SurgeCase{"SilentKeywordWakesUpWithFive", {0, 0, 0, 5}, 3, {true}},
                      SurgeCase{"FewerThanFiveIsNever", {0, 0, 0, 4}, 3, {false}},
                      SurgeCase{"LaterDaysDoNotCount", {1, 1, 1, 9, 40, 40}, 3, {true, true, false}},
                      SurgeCase{"OneSpikeAmongOthers", {2, 3, 2, 4, 3, 2, 3, 30}, 7, {true}},
                      SurgeCase{"NoisySeries", {1, 9, 2, 8, 1, 9, 2, 9}, 7, {false}},
                      SurgeCase{"NoDaysBefore", {9, 9}, 0, {}},
                      SurgeCase{"SeriesNoLongerThanTheWindow", {0, 9}, 2, {}}),
    CaseName);

TEST(IsSurge, NeedsDaysToCompareWith) {
  // An empty history never marks, however large the count.
  EXPECT_FALSE(IsSurge(100, {}));
  const std::vector<int> silent(3, 0);
  // Against all-zero days, the least item count alone is enough for a mark.
  EXPECT_TRUE(IsSurge(kSurgeLeastItems, silent));
}

} // namespace
} // namespace lanshan::analysis
