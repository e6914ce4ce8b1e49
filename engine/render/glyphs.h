#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/textures.h"

// Glyphs drawn by SDL2_ttf into one alpha page, cached by character, pixel size,
// style and outline. The CJK font comes first and the Latin one fills its gaps.
namespace eng::render::glyphs {

struct Glyph {
    glm::vec4 uv{0.0f};     // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 size{0.0f};   // pixels
    float ascent = 0.0f;    // pixels from the top of the glyph box to the baseline
    bool valid = false;
};

// The glyph at pixelSize, or an invalid one (a font file is missing, or the
// character is in neither font).
Glyph Get(char32_t codePoint, int pixelSize, bool bold, bool italic, int outline);
// The page the glyphs live on; its version grows as glyphs are added.
const CpuImage& Page();
TextureId PageId();
// Increases when the page was cleared: glyphs handed out before are gone.
std::uint64_t Generation();

}  // namespace eng::render::glyphs
