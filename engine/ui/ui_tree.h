#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace eng::ui {

class Canvas;
class ILayoutElement;
class ILayoutController;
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
    float groupAlpha = 1.0f;  // the canvas groups' share alone
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    glm::mat4 world{1.0f};  // the graphic's local-to-world matrix
    unsigned kind = 0;       // what the graphic or renderer is (KindOf)
    bool hasRect = false;    // the graphic sits on a RectTransform
    Rect rect;               // its rect in its own space, when it has one
    std::array<glm::vec3, 4> corners{};  // the rect's lower-left, upper-left, upper-right, lower-right in world space
};

// What a component is to the UI, found once per class: walks over many objects
// test these bits instead of casting every component.
enum ComponentKind : unsigned {
    kKindCanvas = 1u << 0,
    kKindCanvasGroup = 1u << 1,
    kKindRectMask = 1u << 2,
    kKindGraphic = 1u << 3,
    kKindSortingRenderer = 1u << 4,
    kKindRaycaster = 1u << 5,
    kKindLayoutElement = 1u << 6,
    kKindLayoutController = 1u << 7,
    kKindRectTransform = 1u << 8,
    kKindImage = 1u << 9,
    kKindRawImage = 1u << 10,
    kKindText = 1u << 11,
    kKindLayoutElementComponent = 1u << 12,  // the LayoutElement component itself
};
unsigned KindOf(const Component* c);
// The interface side of a component, or null; as dynamic_cast, found once per class.
ILayoutElement* AsLayoutElement(Component* c);
ILayoutController* AsLayoutController(Component* c);

// A graphic that hit tests may land on, with the inverse of its world matrix.
struct RaycastTarget {
    int element = 0;  // index into the walked elements
    glm::mat4 inverse{1.0f};
    // Where on screen the rect can be hit, a little grown; points outside need no ray.
    bool bounded = false;
    Rect screenBounds;
};

// The UI as walked: every active graphic (and sorting renderer) under an enabled root
// canvas in draw order, alpha holding the canvas groups' share only (the graphics'
// own alpha is read when used), and the graphics under a raycaster that blocks, in
// hit order (topmost first). Kept until an object, a pose, a UI setting, a camera or
// the screen changes, so a settled page is walked once.
struct WalkedUi {
    std::vector<UiElement> elements;
    std::vector<RaycastTarget> targets;
};
const WalkedUi& CurrentUi();

// The alpha an element draws with: its groups' times the graphic's own.
float DrawnAlpha(const UiElement& e);

// Every active graphic (and sorting renderer) under an enabled root canvas, in draw order (first drawn
// first). out is cleared and reused, so a caller keeping it allocates once.
void CollectUi(std::vector<UiElement>& out);

// True when a draws before b.
bool DrawsBefore(const UiElement& a, const UiElement& b);

// Whether the screen point, seen through the camera, lands inside rect drawn with
// this local-to-world matrix; the point on the rect's plane in its own space.
bool HitRect(const glm::mat4& world, const Rect& rect, glm::vec2 screenPoint, const UiCamera* camera,
             glm::vec2& localPoint);
// The same with the matrix's inverse already at hand.
bool HitRectInverse(const glm::mat4& inverse, const Rect& rect, glm::vec2 screenPoint, const UiCamera* camera,
                    glm::vec2& localPoint);

// The screen-space bounds of a rect through a camera (none: overlay).
Rect ScreenBounds(const RectTransform& rect, const UiCamera* camera);

}  // namespace eng::ui
