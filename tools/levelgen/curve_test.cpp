#include "tools/levelgen/curve.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tools/levelgen/generate.h"

namespace levelgen {
namespace {

Source Level(const std::string& kind, int id, int grade) {
    Source s;
    s.kind = kind;
    s.id = id;
    s.row.difficult = grade;
    return s;
}

TEST(CurveTest, EachGradeAsksItsOwnRates) {
    struct Case {
        Source level;
        double floor, cap, withTwo;
    };
    const Case cases[] = {
        {Level("normal", 12, 1), 1.0, 1.0, 0.0},   // a lesson: won on every seed
        {Level("normal", 61, 1), 0.85, 1.0, 0.0},  // light: winnable, however it feels
        {Level("normal", 20, 3), 0.4, 1.0, 0.0},   // before the felt curve starts
        {Level("normal", 35, 2), 0.6, 0.4, 0.5},
        {Level("normal", 590, 3), 0.4, 0.3, 0.5},
        {Level("easter", 3, 2), 0.6, 0.4, 0.5},
    };
    for (const Case& c : cases) {
        const CurveTarget t = TargetFor(c.level);
        EXPECT_DOUBLE_EQ(t.solverFloor, c.floor) << c.level.kind << " " << c.level.id;
        EXPECT_DOUBLE_EQ(t.casualCap, c.cap) << c.level.kind << " " << c.level.id;
        EXPECT_DOUBLE_EQ(t.casualWithTwo, c.withTwo) << c.level.kind << " " << c.level.id;
    }
}

TEST(CurveTest, AnAttemptFitsOnlyWhenEveryRateIsOnItsSideOfTheTarget) {
    const CurveTarget hard = TargetFor(Level("normal", 100, 3));
    struct Case {
        double solver;
        CasualRates casual;
        double shortfall;
    };
    const Case cases[] = {
        {0.9, {0.25, 0.4, 0.6}, 0.0},
        {0.3, {0.25, 0.4, 0.6}, 0.1},   // the solver wins too few seeds
        {0.9, {0.45, 0.5, 0.6}, 0.15},  // a casual player wins too often
        {0.9, {0.2, 0.3, 0.35}, 0.15},  // props do not rescue it
        {0.3, {0.4, 0.4, 0.4}, 0.3},    // each miss adds up
    };
    for (const Case& c : cases) EXPECT_NEAR(Shortfall(hard, c.solver, c.casual), c.shortfall, 1e-9) << c.solver;
}


// The recipes' spikes: a hard level early on is much bigger than the light levels beside it,
// where a small spike was felt by nobody; late the spike is the base one and mixes less.
TEST(CurveTest, HardLevelsSpikeFurthestAboveTheirNeighboursEarlyOn) {
    auto boxes = [](int id) { return RecipeFor("normal", id).boxes; };
    auto above = [&](int id) { return boxes(id) - std::max(boxes(id - 1), boxes(id + 1)); };
    struct Case {
        int id, atLeast, atMost;
    };
    const Case cases[] = {{30, 8, 10}, {35, 5, 7}, {200, 5, 7}, {520, 2, 4}};
    for (const Case& c : cases) {
        EXPECT_GE(above(c.id), c.atLeast) << c.id;
        EXPECT_LE(above(c.id), c.atMost) << c.id;
    }
    EXPECT_LT(RecipeFor("normal", 590).mix, 0.8);  // late very hard levels keep some order
    EXPECT_GT(RecipeFor("normal", 40).mix, RecipeFor("normal", 39).mix + 0.3);
    EXPECT_GT(RecipeFor("normal", 150).boxes, 6) << "an all-random hard level may grow past six boxes";
}

// Late, where the light levels are big already, a hard level's spike is felt in its boxes: its
// colours, mixing and stars come down to its neighbours', or it was lost even with two props.
TEST(CurveTest, LateHardLevelsSpikeInBoxesOnlyNotInColoursMixingOrStars) {
    struct Case {
        int id;
        double starsAtMost;
    };
    const Case cases[] = {{420, 0.0}, {480, 0.0}, {525, 0.09}, {555, 0.09}, {585, 0.09}, {600, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Recipe hard = RecipeFor("normal", c.id);
        const Recipe before = RecipeFor("normal", c.id - 1), after = RecipeFor("normal", c.id + 1);
        EXPECT_GT(hard.boxes, std::max(before.boxes, after.boxes));
        EXPECT_LE(hard.colours, std::max(before.colours, after.colours));
        EXPECT_LE(hard.mix, std::max(before.mix, after.mix) + 0.01);
        EXPECT_LE(hard.stars, c.starsAtMost);
    }
    EXPECT_GT(RecipeFor("normal", 60).colours, RecipeFor("normal", 59).colours) << "early on the spike is in everything";
}

}  // namespace
}  // namespace levelgen
