#include <gtest/gtest.h>

#include "tools/levelgen/fit.h"

namespace levelgen {
namespace {

// One square plate of the given half-width standing on the origin, turned about y.
Source Board(double half, double wanted, double turn = 0.0) {
    Source s;
    s.row.scale = wanted;
    s.row.layers = {{wanted * 1.1, {1}}};
    SrcItem item;
    item.id = 1;
    item.turn = turn;
    item.pos = {0, half, 0};
    item.outline = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    item.nails = {{{0, 0}}};
    s.items = {item};
    return s;
}

TEST(FitTest, ALevelTooLargeForTheBandShrinksAndASmallOneKeepsItsScale) {
    struct Case {
        const char* name;
        double half, wanted;
        bool shrinks;
    };
    const Case cases[] = {
        {"small board", 1.5, 1.2, false},
        {"wide board", 4.0, 1.0, true},
        {"tall board at its wanted scale", 2.5, 1.0, false},
        {"tall board grown past the band", 2.5, 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Source s = Board(c.half, c.wanted);
        const double fit = FitScale(s, c.wanted);
        EXPECT_LE(fit, c.wanted);
        EXPECT_EQ(fit < c.wanted, c.shrinks);
        // what it settles on is itself a fit
        EXPECT_DOUBLE_EQ(FitScale(s, fit), fit);
        // the plate's corner and its height both stay in their bounds
        EXPECT_LE(fit * c.half, kMaxDrawnRadius);
        EXPECT_LE(fit * 2.0 * c.half, kMaxDrawnHeight);
    }
}

TEST(FitTest, TheLayersZoomShrinksByTheSameFactorAsTheLevel) {
    const Source s = Board(4.0, 1.0);
    const SrcRow row = FittedRow(s);
    ASSERT_LT(row.scale, 1.0);
    ASSERT_EQ(row.layers.size(), 1u);
    EXPECT_NEAR(row.layers[0].scale / row.scale, 1.1, 1e-3);
    EXPECT_EQ(row.layers[0].items, s.row.layers[0].items);
}

}  // namespace
}  // namespace levelgen
