// Levels played through the whole driver by tap lists: the harness levelgen proves its
// certificates with.
#include <gtest/gtest.h>

#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"
#include "tools/levelplay/driver_play.h"

namespace levelgen {
namespace {

// The nails in index order, on the first level where the settled model loses by them.
TEST(DriverPlayTest, ALevelIsWonByItsCertifiedTapsAndLostByTapsTheModelLosesBy) {
    Source s;
    Built b;
    std::string error;
    std::vector<int> inOrder;
    for (int id = 2; id < 60; ++id) {
        ASSERT_TRUE(LoadSource(SourcePath(".", {"normal", id}), s, &error)) << error;
        ASSERT_TRUE(Build(s, b, &error)) << error;
        inOrder.clear();
        for (int n = 0; n < s.NailCount(); ++n) inOrder.push_back(n);
        Orvane::model::Settled game(b.level, Orvane::model::DealColours(b.level, ColourSeed(s.id, 0)));
        for (const int n : inOrder) game.Tap(n);
        if (game.State() == Orvane::model::Outcome::Lost) break;
    }
    ASSERT_FALSE(s.certificate.taps[0].empty());
    const DriverOutcome won = PlayInDriver(".", s, 0, DecodeTaps(s.certificate.taps[0], s.NailCount()));
    EXPECT_TRUE(won.won) << "level " << s.id << "\n" << won.eventLog;
    EXPECT_EQ(won.boxesClosed, s.NailCount() / 3);
    const DriverOutcome lost = PlayInDriver(".", s, 0, inOrder);
    EXPECT_FALSE(lost.won) << "level " << s.id;
    EXPECT_TRUE(lost.lost) << "level " << s.id;
}

}  // namespace
}  // namespace levelgen
