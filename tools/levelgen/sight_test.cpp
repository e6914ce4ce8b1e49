// What a player can see of a nail, on a level whose certified taps once asked for a nail that
// only showed through the gaps of a plate swinging in front of it.
#include <gtest/gtest.h>

#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

namespace levelgen {
namespace {

using namespace Orvane::model;

// Level 425, seed 38: once f0425_4 (two layers up) hangs on its second nail, it hangs down in
// front of nail 27 of f0425_13 and swings across it at every turn a player tries first. The
// head is free, but a tap meets the plate.
TEST(SightTest, ANailBehindAPlateHangingInFrontCannotBeTappedThoughItsHeadIsFree) {
    Source s;
    Built b;
    std::string error;
    ASSERT_TRUE(LoadSource(SourcePath(".", {"normal", 425}), s, &error)) << error;
    ASSERT_TRUE(Build(s, b, &error)) << error;
    Settled game(b.level, DealColours(b.level, ColourSeed(s.id, 38)));
    EXPECT_TRUE(game.Seen(27));
    for (const int n : {0, 1, 3, 4, 2, 9, 10, 6}) ASSERT_TRUE(game.Tap(n)) << n;
    EXPECT_TRUE(game.Seen(27));  // f0425_4 still rests above it
    ASSERT_TRUE(game.Tap(7));
    ASSERT_EQ(game.HangsOn(3), 1);
    EXPECT_FALSE(game.Covered(27));
    EXPECT_FALSE(game.Seen(27));
    EXPECT_FALSE(game.CanTap(27));
    ASSERT_TRUE(game.Tap(8));  // it falls, and the nail shows again
    EXPECT_TRUE(game.CanTap(27));
}

}  // namespace
}  // namespace levelgen
