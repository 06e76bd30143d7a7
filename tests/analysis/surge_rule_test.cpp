#include "core/analysis/surge_rule.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace lanshan::analysis {
namespace {

using test_support::CaseName;

struct SurgeCase {
  const char* name;
  int total;
  std::vector<int> others;
  bool surge;
};

class IsSurgeTest : public ::testing::TestWithParam<SurgeCase> {};
TEST_P(IsSurgeTest, ComparesWithMeanPlusThreeDeviations) {
  EXPECT_EQ(IsSurge(GetParam().total, GetParam().others), GetParam().surge);
}
// Others 1,3 (x7): mean 2, deviation 1, so the bound is 5.
INSTANTIATE_TEST_SUITE_P(Cases, IsSurgeTest,
                         ::testing::Values(SurgeCase{"AboveTheBound", 6, {1, 3, 1, 3, 1, 3, 1, 3}, true},
                                           SurgeCase{"OnTheBoundIsNot", 5, {1, 3, 1, 3, 1, 3, 1, 3}, false},
                                           SurgeCase{"FlatSeriesSameValue", 4, {4, 4, 4, 4}, false},
                                           SurgeCase{"FlatSeriesAnyRise", 5, {4, 4, 4, 4}, true},
                                           SurgeCase{"SilentKeywordWakesUp", 1, {0, 0, 0}, true},
                                           SurgeCase{"ZeroIsNever", 0, {0, 0, 0}, false},
                                           SurgeCase{"NoOtherDays", 9, {}, false},
                                           SurgeCase{"OneSpikeAmongOthers", 30, {2, 3, 2, 4, 3, 2, 3}, true},
                                           SurgeCase{"NoisySeries", 9, {1, 9, 2, 8, 1, 9, 2}, false}),
                         CaseName);

} // namespace
} // namespace lanshan::analysis
