#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/system/random.h"

namespace eng {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { teardown::RunAll(); }
};

TEST_F(RandomTest, SameSeedSameSequence) {
    Random a(12345);
    Random b(12345);
    Random c(12346);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        differs = differs || x != c.NextU64();
    }
    EXPECT_TRUE(differs);
}

TEST_F(RandomTest, IntRangeExcludesTheTopAndReachesEveryValue) {
    Random random(1);
    std::array<int, 4> hits{};
    for (int i = 0; i < 4000; ++i) {
        const int v = random.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        const int slot = v + 1;
        ++hits[static_cast<std::size_t>(slot)];
    }
    for (int h : hits) EXPECT_GT(h, 800);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // the full int span does not overflow
    const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST_F(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(2);
    float low = 1;
    float high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v - 2.0f);
        high = std::max(high, v - 2.0f);
        const float reversed = random.Range(3.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, ShuffleGivesEveryOrderAlike) {
    Random random(3);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> items = {1, 2, 3};
        random.Shuffle(std::span<int>(items));
        ++seen[items];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    std::vector<int> none;
    random.Shuffle(std::span<int>(none));
    EXPECT_TRUE(none.empty());
}

TEST_F(RandomTest, SeedingTheSharedGeneratorRepeatsARunUntilTeardown) {
    random::Seed(99);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(random::Shared().Range(0, 1000000));
    const auto childSeed = random::NewSeed();
    random::Seed(99);
    std::vector<int> second;
    for (int i = 0; i < 10; ++i) second.push_back(random::Shared().Range(0, 1000000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(random::NewSeed(), childSeed);

    teardown::RunAll();
    std::vector<int> fresh;
    for (int i = 0; i < 10; ++i) fresh.push_back(random::Shared().Range(0, 1000000));
    EXPECT_NE(fresh, first);
}

}  // namespace
}  // namespace eng
