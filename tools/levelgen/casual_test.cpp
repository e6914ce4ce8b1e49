/*
 * Checks the casual player on levels built from their source files: a sure win, plays that repeat
 * for their seed, and props that never turn a win into a loss.
 */
#include "tools/levelgen/casual.h"

#include <gtest/gtest.h>

#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

namespace levelgen {
namespace {

// The source path starts at the working directory, so the tests must run where the level sources
// can be found from ".".
Built BuiltLevel(int id) {
    Source s;
    Built b;
    std::string error;
    EXPECT_TRUE(LoadSource(SourcePath(".", {"normal", id}), s, &error)) << error;
    EXPECT_TRUE(Build(s, b, &error)) << error;
    return b;
}

TEST(CasualPlayerTest, TheFirstLevelIsAlwaysWonAndTheSamePlayRepeatsForItsSeed) {
    const Built b = BuiltLevel(1);
    // An exact compare works here: 16 seeds of 4 plays, all won, give 64 / 64.
    EXPECT_EQ(CasualWinRates(b.level, 16).noProps, 1.0);
    const Built late = BuiltLevel(590);
    const auto deal = Orvane::model::DealColours(late.level, ColourSeed(590, 0));
    for (std::uint64_t seed = 1; seed < 6; ++seed)
        EXPECT_EQ(CasualPlayout(late.level, deal, seed, 0), CasualPlayout(late.level, deal, seed, 0));
}

// The same player with a spare slot more plays the same taps until the one without would have
// lost: every play won without props is won with them.
TEST(CasualPlayerTest, APropNeverLosesAPlayWonWithoutIt) {
    for (const int id : {50, 150, 300, 450, 590, 600}) {
        const Built b = BuiltLevel(id);
        int gained = 0;
        for (int k = 0; k < 8; ++k) {
            const auto deal = Orvane::model::DealColours(b.level, ColourSeed(id, k));
            for (std::uint64_t seed = 0; seed < 4; ++seed) {
                // The three plays share deal and seed, so they are compared play by play, not by
                // their averages.
                const bool none = CasualPlayout(b.level, deal, seed, 0), one = CasualPlayout(b.level, deal, seed, 1),
                           two = CasualPlayout(b.level, deal, seed, 2);
                EXPECT_TRUE(!none || one) << id;
                EXPECT_TRUE(!one || two) << id;
                gained += two && !none;
            }
        }
        // Only recorded, since a level where props gain nothing is no failure.
        RecordProperty("gained_" + std::to_string(id), gained);
    }
}

}  // namespace
}  // namespace levelgen
