/*
 * Tests in tables of cases which characters count as dense and how size, bold and outline requests
 * turn into the look a glyph gets.
 */
#include "engine/render/glyph_look.h"

#include <gtest/gtest.h>

namespace eng::render {
namespace {

TEST(GlyphLookTest, DenseScriptsAreTheIdeographsKanaAndHangul) {
    struct Case {
        char32_t cp;
        bool dense;
    };
    // The fullwidth '！' (U+FF01) is not dense although CJK text uses it, as it lies outside the
    // ranges that are checked.
    for (const Case& c : {Case{U'繼', true}, Case{U'续', true}, Case{U'カ', true}, Case{U'の', true}, Case{U'한', true},
                          Case{U'A', false}, Case{U'9', false}, Case{U'é', false}, Case{U'！', false}, Case{U'%', false}}) {
        EXPECT_EQ(IsDenseScript(c.cp), c.dense) << static_cast<unsigned>(c.cp);
    }
}

// A small bold outlined "繼續" fills its strokes in; Latin text and large CJK text keep their look.
TEST(GlyphLookTest, SmallDenseGlyphsDropTheBoldAndThinTheOutline) {
    struct Case {
        char32_t cp;
        int px;
        bool bold, outlined;
        GlyphLook look;
    };
    // 47 and 48 sit on either side of the size limit: at 47 the outline is 47 / 24 = 1, at 48 it
    // is 48 / 12 = 4 and bold is allowed.
    for (const Case& c : {Case{U'繼', 26, true, true, {false, 1}}, Case{U'續', 40, true, true, {false, 1}},
                          Case{U'續', 47, false, true, {false, 1}}, Case{U'續', 48, true, true, {true, 4}},
                          Case{U'繼', 96, true, true, {true, 8}}, Case{U'C', 26, true, true, {true, 2}},
                          Case{U'C', 40, true, false, {true, 0}}, Case{U'繼', 26, false, false, {false, 0}}}) {
        SCOPED_TRACE(c.px);
        const GlyphLook got = LookOf(c.cp, c.px, c.bold, c.outlined);
        EXPECT_EQ(got.bold, c.look.bold);
        EXPECT_EQ(got.outline, c.look.outline);
    }
}

}  // namespace
}  // namespace eng::render
