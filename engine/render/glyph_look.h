#pragma once

// How a glyph is drawn at a size: dense scripts (Chinese, Japanese, Korean) lose the
// synthetic bold and most of the outline at small sizes, where either fills their strokes in.
namespace eng::render {

struct GlyphLook {
    bool bold = false;
    int outline = 0;  // pixels
};

// True for the ideographs, kana and hangul whose strokes lie close together.
bool IsDenseScript(char32_t codePoint);

// The look of codePoint at pixelSize for a label asking for `bold` and an outline (or none).
GlyphLook LookOf(char32_t codePoint, int pixelSize, bool bold, bool outlined);

}  // namespace eng::render
