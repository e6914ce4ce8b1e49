#include "events/progress/turntable/turntable_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "engine/core/log.h"
#include "puzzle/pages/page_test_assets.h"

namespace Orvane {
namespace {

struct Row {
    int id;
    int Ratio;
};

// Draw counts of each row over `draws` seeded draws, with the log off (two lines a row).
template <class R>
std::map<int, int> Tally(const std::vector<const R*>& rows, int draws, std::uint64_t seed) {
    const bool logging = eng::log::Enabled();
    eng::log::SetEnabled(false);
    eng::Random random(seed);
    std::map<int, int> tally;
    for (int i = 0; i < draws; ++i) tally[DrawByRatio(rows, random, "Turntable")->id] += 1;
    eng::log::SetEnabled(logging);
    return tally;
}

// The share each row should win: its weight, plus one chance for the first row and one less
// for the last (the walk takes the first running sum that reaches the drawn number).
template <class R>
void ExpectShares(const std::vector<const R*>& rows, const std::map<int, int>& tally, int draws) {
    int total = 0;
    for (const R* r : rows) total += r->Ratio;
    ASSERT_GT(total, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int chances = rows[i]->Ratio + (i == 0 ? 1 : 0) - (i + 1 == rows.size() ? 1 : 0);
        const double p = static_cast<double>(chances) / total;
        const double sigma = std::sqrt(p * (1 - p) / draws);
        const auto it = tally.find(rows[i]->id);
        const double got = it == tally.end() ? 0.0 : static_cast<double>(it->second) / draws;
        EXPECT_NEAR(got, p, 4.5 * sigma + 1e-9) << "row " << rows[i]->id;
    }
}

TEST(TurntableDrawTest, ASmallTableWinsByItsWeightsWithTheWalksOffByOne) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"10 20 30: 11, 20 and 29 of 60", {{1, 10}, {2, 20}, {3, 30}}},
        {"a zero weight at the head still wins on a drawn 0", {{1, 0}, {2, 50}, {3, 50}}},
        {"one row always wins", {{7, 5}}},
        {"equal weights", {{1, 25}, {2, 25}, {3, 25}, {4, 25}}},
    };
    constexpr int kDraws = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const Row*> rows;
        for (const Row& r : c.rows) rows.push_back(&r);
        ExpectShares(rows, Tally(rows, kDraws, 41), kDraws);
    }
}

TEST(TurntableDrawTest, AllZeroWeightsGiveTheFirstRowAndNoRowsGiveNone) {
    const Row a{1, 0}, b{2, 0};
    eng::Random random(1);
    EXPECT_EQ(DrawByRatio(std::vector<const Row*>{&a, &b}, random, "Turntable")->id, 1);
    EXPECT_EQ(DrawByRatio(std::vector<const Row*>{}, random, "Turntable"), nullptr);
}

TEST(TurntableDrawTest, TheDrawLogsTheTotalAndEachRunningSum) {
    eng::LogCapture log;
    const Row a{4, 10}, b{9, 20};
    eng::Random random(3);
    DrawByRatio(std::vector<const Row*>{&a, &b}, random, "Turntable");
    EXPECT_TRUE(log.Contains("总：30  随机："));
    EXPECT_TRUE(log.Contains("当前id：4  概率：10"));
}

// Each wheel and chest list of the shipped tables: eight prizes a wheel, and 100,000 seeded
// draws of each list against its weights.
TEST(TurntableDrawTest, TheShippedWheelsHoldEightPrizesAndDrawByTheirWeights) {
    using namespace GameConfig;
    auto wheels = BuildReader<Game_TurntableCfgReader>(testing::ReadAsset("Assets/Adr/Config/Game_TurntableCfg.json"));
    auto chests =
        BuildReader<Game_TurntableBoxCfgReader>(testing::ReadAsset("Assets/Adr/Config/Game_TurntableBoxCfg.json"));
    ASSERT_TRUE(wheels && chests);
    constexpr int kDraws = 100000;
    for (int wheel : {0, 1}) {
        SCOPED_TRACE("wheel " + std::to_string(wheel));
        std::vector<const Game_TurntableCfg*> prizes;
        for (const auto* r : wheels->GetAll())
            if (r->Type == wheel) prizes.push_back(r);
        std::vector<const Game_TurntableBoxCfg*> boxes;
        for (const auto* r : chests->GetAll())
            if (r->Type == wheel) boxes.push_back(r);
        // held as the controller holds them, in `Sort` order
        const auto bySort = [](const auto* a, const auto* b) { return a->Sort < b->Sort; };
        std::stable_sort(prizes.begin(), prizes.end(), bySort);
        std::stable_sort(boxes.begin(), boxes.end(), bySort);
        EXPECT_EQ(prizes.size(), 8u);
        EXPECT_FALSE(boxes.empty());
        ExpectShares(prizes, Tally(prizes, kDraws, 7 + wheel), kDraws);
        ExpectShares(boxes, Tally(boxes, kDraws, 11 + wheel), kDraws);
    }
}

}  // namespace
}  // namespace Orvane
