// Every shipped level's certificate proved in the game: its first certified seed (not struck as
// lost in the driver), played by its stored taps through the whole level driver, wins. One test a level, so a failure names
// the level; all of them in the optimised build, a sample in the debug build, where a play
// costs seconds.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"
#include "tools/levelplay/driver_play.h"

namespace levelgen {

void PrintTo(const LevelKey& key, std::ostream* os) { *os << key.kind << " " << key.id; }

namespace {

std::vector<LevelKey> Replayed() {
    std::vector<LevelKey> out;
    for (const LevelKey& key : AllLevels(".")) {
#ifndef NDEBUG
        if (!(key.id == 1 || (key.kind == "normal" && (key.id % 80 == 1 || key.id == 541 || key.id == 566)))) continue;
#endif
        out.push_back(key);
    }
    return out;
}

class ShippedLevel : public ::testing::TestWithParam<LevelKey> {};

TEST_P(ShippedLevel, WinsItsFirstCertifiedSeedInTheDriver) {
    const LevelKey& key = GetParam();
    Source s;
    std::string error;
    ASSERT_TRUE(LoadSource(SourcePath(".", key), s, &error)) << error;
    const auto& taps = s.certificate.taps;
    int seed = 0;
    const auto& struck = s.certificate.driver_lost;
    while (seed < static_cast<int>(taps.size()) &&
           (taps[static_cast<std::size_t>(seed)].empty() || std::find(struck.begin(), struck.end(), seed) != struck.end()))
        ++seed;
    ASSERT_LT(seed, static_cast<int>(taps.size())) << "no certified seed";
    eng::log::SetEnabled(false);  // the driver's log of a play runs to thousands of lines
    const DriverOutcome out = PlayInDriver(".", s, seed, DecodeTaps(taps[static_cast<std::size_t>(seed)], s.NailCount()));
    // the end of the log, where the play went wrong
    const std::size_t tail = out.eventLog.size() > 2000 ? out.eventLog.size() - 2000 : 0;
    EXPECT_TRUE(out.won) << key.kind << " " << key.id << " seed " << seed << (out.lost ? ": lost" : ": stalled") << "\n"
                         << out.eventLog.substr(tail);
    EXPECT_EQ(out.boxesClosed, s.NailCount() / 3);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, ::testing::ValuesIn(Replayed()),
                         [](const ::testing::TestParamInfo<LevelKey>& info) {
                             return info.param.kind + "_" + std::to_string(info.param.id);
                         });

}  // namespace
}  // namespace levelgen
