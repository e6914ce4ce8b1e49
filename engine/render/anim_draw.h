#pragma once

namespace eng::ui {
struct DrawItem;
}

namespace eng::render {

class UiEmitter;

// Particle systems and trails of engine/anim met in the UI's order: particles as
// quads of their sprite ("material" names it; a soft dot otherwise), trails as a
// strip that narrows and fades with age. False for a renderer of another kind.
bool DrawAnimRenderer(const ui::DrawItem& item, UiEmitter& emit);

}  // namespace eng::render
