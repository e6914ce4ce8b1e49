#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace Orvane {

// Keeps nested canvases and sorting renderers (particles, trails) of a subtree above the
// order of what holds them: each is cached once with its order when first seen, and every
// rebase sets first-seen order plus the holder's, so repeated calls never accumulate.
class DepthCache {
public:
    enum class Kind { CanvasesAndRenderers, Trails };

    void AddCanvas(eng::ui::Canvas* canvas);
    void AddRenderer(eng::Component* renderer);
    // Caches what is new under root (inactive objects included; `own` is skipped), then
    // rebases everything cached on `order`. A cached object that is gone is skipped.
    void Rebase(const eng::GameObject& root, int order, const eng::ui::Canvas* own, Kind kind);

private:
    std::vector<int> canvasSort_;
    std::vector<eng::Weak<eng::ui::Canvas>> canvases_;
    std::vector<int> rendererSort_;
    std::vector<eng::Weak<eng::Component>> renderers_;
};

// Particle and trail renderers join the canvas order through ui::ISortingRenderer;
// a trail is one whose registered class is "TrailRenderer".
bool IsTrailRenderer(const eng::Component& component);

}  // namespace Orvane
