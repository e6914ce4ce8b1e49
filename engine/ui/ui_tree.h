#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"

namespace eng::ui {

class Canvas;
class Graphic;
class GraphicRaycaster;
class UiCamera;

// A renderer outside the UI (particles, trails) drawn among a canvas's graphics by
// its own sorting order; the particle module's renderers implement it.
class ISortingRenderer {
public:
    virtual ~ISortingRenderer() = default;
    virtual int SortingOrder() const = 0;
    virtual void SetSortingOrder(int order) = 0;
};

// One graphic as drawn: where it falls in the draw order and what its canvases,
// groups and masks make of it. Drawing and hit testing both read this, so a hit
// is always on what is seen on top.
struct UiElement {
    Graphic* graphic = nullptr;                 // null for a sorting renderer
    ISortingRenderer* renderer = nullptr;
    Canvas* canvas = nullptr;               // nearest canvas
    GraphicRaycaster* raycaster = nullptr;  // the raycaster that covers it, or null
    UiCamera* camera = nullptr;             // null on overlay canvases
    int overlay = 0;                        // 1 on overlay canvases, which draw last
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    int index = 0;  // position in the hierarchy walk
    float alpha = 1.0f;  // canvas groups times the graphic's own alpha
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// Every active graphic (and sorting renderer) under an enabled root canvas, in draw order (first drawn
// first). out is cleared and reused, so a caller keeping it allocates once.
void CollectUi(std::vector<UiElement>& out);

// True when a draws before b.
bool DrawsBefore(const UiElement& a, const UiElement& b);

// The screen-space bounds of a rect through a camera (none: overlay).
Rect ScreenBounds(const RectTransform& rect, const UiCamera* camera);

}  // namespace eng::ui
