#include "core/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(DrawRandom());
    return out;
}

TEST(RandomSource, ARunStartsWith41And18467And6334And26500) {
    ResetRandomSource();
    EXPECT_EQ(draws(4), (std::vector<int>{41, 18467, 6334, 26500}));
}

TEST(RandomSource, The181stAnd182ndNumbersAre8281And4734) {
    ResetRandomSource();
    std::vector<int> run = draws(182);
    EXPECT_EQ(run[180], 8281);
    EXPECT_EQ(run[181], 4734);
}

TEST(RandomSource, NumbersStayWithinFifteenBitsAndAResetRepeatsTheRun) {
    ResetRandomSource();
    std::vector<int> first = draws(70000);
    for (int r : first) {
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    ResetRandomSource();
    EXPECT_EQ(draws(70000), first);
}

}  // namespace
