#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/lazy.h"
#include "engine/scene/changes.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

namespace {
// What a class is to the UI, and where its interfaces sit inside it: within one
// complete class those offsets never change, so they are measured on its first object.
struct KindEntry {
    const std::type_info* type;
    unsigned kind;
    std::ptrdiff_t elementOffset;
    std::ptrdiff_t controllerOffset;
};

std::ptrdiff_t OffsetOf(const Component* c, const void* part) {
    return part == nullptr ? 0 : reinterpret_cast<const char*>(part) - reinterpret_cast<const char*>(c);
}

const KindEntry& EntryOf(const Component* c) {
    // per class, not per world: it stays valid across teardowns
    static std::vector<KindEntry> cache;
    const std::type_info* type = &typeid(*c);
    for (const auto& e : cache) {
        if (e.type == type) return e;
    }
    unsigned kind = 0;
    if (dynamic_cast<const Canvas*>(c) != nullptr) kind |= kKindCanvas;
    if (dynamic_cast<const CanvasGroup*>(c) != nullptr) kind |= kKindCanvasGroup;
    if (dynamic_cast<const RectMask*>(c) != nullptr) kind |= kKindRectMask;
    if (dynamic_cast<const Graphic*>(c) != nullptr) kind |= kKindGraphic;
    if (dynamic_cast<const ISortingRenderer*>(c) != nullptr) kind |= kKindSortingRenderer;
    if (dynamic_cast<const GraphicRaycaster*>(c) != nullptr) kind |= kKindRaycaster;
    if (dynamic_cast<const ILayoutElement*>(c) != nullptr) kind |= kKindLayoutElement;
    if (dynamic_cast<const ILayoutController*>(c) != nullptr) kind |= kKindLayoutController;
    if (dynamic_cast<const RectTransform*>(c) != nullptr) kind |= kKindRectTransform;
    if (dynamic_cast<const Image*>(c) != nullptr) kind |= kKindImage;
    if (dynamic_cast<const RawImage*>(c) != nullptr) kind |= kKindRawImage;
    if (dynamic_cast<const Text*>(c) != nullptr) kind |= kKindText;
    if (dynamic_cast<const LayoutElement*>(c) != nullptr) kind |= kKindLayoutElementComponent;
    cache.push_back(KindEntry{type, kind, OffsetOf(c, dynamic_cast<const ILayoutElement*>(c)),
                              OffsetOf(c, dynamic_cast<const ILayoutController*>(c))});
    return cache.back();
}
}  // namespace

unsigned KindOf(const Component* c) { return c == nullptr ? 0 : EntryOf(c).kind; }

ILayoutElement* AsLayoutElement(Component* c) {
    if (c == nullptr) return nullptr;
    const KindEntry& e = EntryOf(c);
    if ((e.kind & kKindLayoutElement) == 0) return nullptr;
    return reinterpret_cast<ILayoutElement*>(reinterpret_cast<char*>(c) + e.elementOffset);
}

ILayoutController* AsLayoutController(Component* c) {
    if (c == nullptr) return nullptr;
    const KindEntry& e = EntryOf(c);
    if ((e.kind & kKindLayoutController) == 0) return nullptr;
    return reinterpret_cast<ILayoutController*>(reinterpret_cast<char*>(c) + e.controllerOffset);
}

namespace {

struct WalkState {
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    UiCamera* camera = nullptr;
    int overlay = 0;
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    glm::vec2 mn = glm::max(a.Min(), b.Min());
    glm::vec2 mx = glm::min(a.Max(), b.Max());
    mx = glm::max(mn, mx);
    return Rect::MinMax(mn, mx);
}

// Translation times rotation times scale, built column by column.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    glm::vec3 s = t.LocalScale();
    glm::vec3 p = t.LocalPosition();
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                     glm::vec4(p, 1.0f));
}

// Both are affine: the last row is (0, 0, 0, 1).
glm::mat4 MultiplyAffine(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 out(1.0f);
    for (int c = 0; c < 4; ++c) {
        glm::vec3 col = glm::vec3(a[0]) * b[c].x + glm::vec3(a[1]) * b[c].y + glm::vec3(a[2]) * b[c].z;
        if (c == 3) col += glm::vec3(a[3]);
        out[c] = glm::vec4(col, c == 3 ? 1.0f : 0.0f);
    }
    return out;
}

void Walk(GameObject* go, WalkState st, const glm::mat4& parentWorld, std::vector<UiElement>& out, int& index,
          bool& readsPlain) {
    if (!go->ActiveInHierarchy()) return;
    if (AsRect(go->GetTransform()) == nullptr) readsPlain = true;
    glm::mat4 world = MultiplyAffine(parentWorld, LocalMatrix(*go->GetTransform()));
    int n = go->ComponentCount();
    unsigned present = 0;
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        unsigned kind = KindOf(c);
        present |= kind;
        if ((kind & (kKindCanvas | kKindCanvasGroup | kKindRectMask)) == 0) continue;
        if ((kind & kKindCanvas) != 0) {
            auto* canvas = static_cast<Canvas*>(c);
            st.canvas = canvas;
            st.sortingOrder = canvas->SortingOrder();
            if (auto* r = go->GetComponent<GraphicRaycaster>(); r != nullptr && r->Enabled()) st.raycaster = r;
        } else if ((kind & kKindCanvasGroup) != 0) {
            auto* group = static_cast<CanvasGroup*>(c);
            if (group->IgnoreParentGroups()) {
                st.alpha = group->Alpha();
                st.blocks = group->BlocksRaycasts();
            } else {
                st.alpha *= group->Alpha();
                st.blocks = st.blocks && group->BlocksRaycasts();
            }
        } else if ((kind & kKindRectMask) != 0) {
            if (auto* rect = AsRect(go->GetTransform())) {
                Rect r = ScreenBounds(*rect, st.camera);
                st.clip = st.clipped ? Intersect(st.clip, r) : r;
                st.clipped = true;
            }
        }
    }
    for (int i = 0; (present & (kKindGraphic | kKindSortingRenderer)) != 0 && i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        unsigned kind = KindOf(c);
        if ((kind & kKindGraphic) != 0) {
            auto* g = static_cast<Graphic*>(c);
            UiElement e;
            e.graphic = g;
            e.canvas = st.canvas;
            e.raycaster = st.raycaster;
            e.camera = st.camera;
            e.overlay = st.overlay;
            e.cameraDepth = st.cameraDepth;
            e.sortingOrder = st.sortingOrder;
            e.index = index++;
            e.groupAlpha = st.alpha;
            e.alpha = st.alpha;
            e.blocksRaycasts = st.blocks;
            e.clipped = st.clipped;
            e.clip = st.clip;
            e.world = world;
            e.kind = kind;
            if (const RectTransform* rect = g->Rect()) {
                e.hasRect = true;
                e.rect = rect->GetRect();
                const Rect& r = e.rect;
                auto w = [&world](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)); };
                e.corners = {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height),
                             w(r.x + r.width, r.y)};
            }
            out.push_back(e);
        } else if ((kind & kKindSortingRenderer) != 0) {
            auto* r = dynamic_cast<ISortingRenderer*>(c);
            UiElement e;
            e.renderer = r;
            e.canvas = st.canvas;
            e.camera = st.camera;
            e.overlay = st.overlay;
            e.cameraDepth = st.cameraDepth;
            e.sortingOrder = r->SortingOrder();
            e.index = index++;
            e.groupAlpha = st.alpha;
            e.alpha = st.alpha;
            e.blocksRaycasts = false;
            e.clipped = st.clipped;
            e.clip = st.clip;
            e.world = world;
            e.kind = kind;
            out.push_back(e);
        }
    }
    int children = go->ChildCount();
    for (int i = 0; i < children; ++i) {
        GameObject* child = go->GetChild(i);
        if (child != nullptr && child->IsAlive()) Walk(child, st, world, out, index, readsPlain);
    }
}

}  // namespace

bool DrawsBefore(const UiElement& a, const UiElement& b) {
    if (a.overlay != b.overlay) return a.overlay < b.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.index < b.index;
}

Rect ScreenBounds(const RectTransform& rect, const UiCamera* camera) {
    auto corners = rect.WorldCorners();
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (const auto& w : corners) {
        glm::vec2 s = WorldToScreenPoint(camera, w);
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return Rect::MinMax(mn, mx);
}

bool HitRect(const glm::mat4& world, const Rect& rect, glm::vec2 screenPoint, const UiCamera* camera,
             glm::vec2& localPoint) {
    return HitRectInverse(glm::inverse(world), rect, screenPoint, camera, localPoint);
}

bool HitRectInverse(const glm::mat4& inv, const Rect& rect, glm::vec2 screenPoint, const UiCamera* camera,
                    glm::vec2& localPoint) {
    glm::vec3 origin, dir;
    if (camera == nullptr) {
        origin = glm::vec3(screenPoint, -1.0f);
        dir = glm::vec3(0, 0, 1);
    } else {
        camera->ScreenPointToRay(screenPoint, origin, dir);
    }
    glm::vec3 o(inv * glm::vec4(origin, 1.0f));
    glm::vec3 d(inv * glm::vec4(dir, 0.0f));
    if (std::abs(d.z) < 1e-9f) return false;
    float t = -o.z / d.z;
    localPoint = glm::vec2(o + d * t);
    return rect.Contains(localPoint);
}

namespace {

// readsPlain: whether a transform other than a rect took part (a canvas under a 3D object).
void WalkAll(std::vector<UiElement>& out, bool& readsPlain) {
    out.clear();
    readsPlain = false;
    int index = 0;
    static std::vector<Canvas*> canvases;
    Canvas::Active(canvases);
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas()) continue;
        WalkState st;
        st.overlay = canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        st.camera = canvas->EventCamera();
        if (st.overlay == 0 && st.camera == nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceCamera) {
            st.overlay = 1;  // a camera canvas without a camera draws as an overlay
        }
        st.cameraDepth = st.camera != nullptr ? st.camera->Depth() : 0.0f;
        GameObject* go = canvas->GetGameObject();
        Transform* parent = go->GetTransform()->GetParent();
        for (Transform* above = parent; above != nullptr && !readsPlain; above = above->GetParent()) {
            if (AsRect(above) == nullptr) readsPlain = true;
        }
        Walk(go, st, parent != nullptr ? parent->LocalToWorldMatrix() : glm::mat4(1.0f), out, index, readsPlain);
    }
    // most pages need no reordering: the walk is already in draw order
    if (!std::is_sorted(out.begin(), out.end(), DrawsBefore)) std::stable_sort(out.begin(), out.end(), DrawsBefore);
}

// What the walk read beyond the scene and the UI settings: the cameras (their place is
// compared as it is, so the 3D scene moving leaves the walk alone), the screen (their
// aspect) and the orders particle renderers report.
struct CameraSeen {
    UiCamera* camera = nullptr;
    bool orthographic = true;
    float size = 0.0f;
    float fieldOfView = 0.0f;
    float depth = 0.0f;
    glm::mat4 world{1.0f};
    bool operator==(const CameraSeen&) const = default;
};

CameraSeen Seen(UiCamera* camera) {
    return {camera,          camera->Orthographic(), camera->OrthographicSize(), camera->FieldOfView(),
            camera->Depth(), camera->GetTransform()->LocalToWorldMatrix()};
}

struct UiCache {
    WalkedUi ui;
    bool valid = false;
    std::uint64_t tree = 0;
    std::uint64_t rectPose = 0;
    bool readsPlain = false;
    std::uint64_t plainPose = 0;
    std::uint64_t settings = 0;
    glm::vec2 screen{-1.0f};
    std::vector<CameraSeen> cameras;
};

UiCache& Cache() {
    static Lazy<UiCache> cache;
    return cache.Get();
}

bool StillValid(const UiCache& c) {
    if (!c.valid || c.tree != changes::Tree() || c.rectPose != changes::Pose(RectTransform::kRectPoses) ||
        c.settings != SettingsGeneration() || c.screen != ScreenSize()) {
        return false;
    }
    if (c.readsPlain && c.plainPose != changes::Pose(0)) return false;
    for (const CameraSeen& seen : c.cameras) {
        if (!(Seen(seen.camera) == seen)) return false;
    }
    for (const UiElement& e : c.ui.elements) {
        if (e.renderer != nullptr && e.renderer->SortingOrder() != e.sortingOrder) return false;
    }
    return true;
}

RaycastTarget Target(const UiElement& e, int index) {
    RaycastTarget t;
    t.element = index;
    t.inverse = glm::inverse(e.world);
    // the rect's outline on screen holds every point the ray test can take; a corner
    // behind a perspective camera has no outline, so those graphics always take the ray
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    bool bounded = true;
    for (const glm::vec3& corner : e.corners) {
        glm::vec2 s;
        if (e.camera == nullptr) {
            s = glm::vec2(corner);
        } else {
            glm::vec3 p = e.camera->WorldToScreenPoint(corner);
            if (!(p.z > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y)) bounded = false;
            s = glm::vec2(p);
        }
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    if (bounded && std::isfinite(mn.x) && std::isfinite(mn.y) && std::isfinite(mx.x) && std::isfinite(mx.y)) {
        // grown by a pixel and a rounding share, so an edge the ray test takes is never refused
        glm::vec2 margin = glm::vec2(1.0f) + (glm::abs(mn) + glm::abs(mx)) * 1e-5f;
        t.bounded = true;
        t.screenBounds = Rect::MinMax(mn - margin, mx + margin);
    }
    return t;
}

void Rebuild(UiCache& c) {
    c.tree = changes::Tree();
    c.rectPose = changes::Pose(RectTransform::kRectPoses);
    c.plainPose = changes::Pose(0);
    c.settings = SettingsGeneration();
    c.screen = ScreenSize();
    WalkAll(c.ui.elements, c.readsPlain);
    c.cameras.clear();
    c.ui.targets.clear();
    for (int i = static_cast<int>(c.ui.elements.size()) - 1; i >= 0; --i) {
        const UiElement& e = c.ui.elements[static_cast<size_t>(i)];
        if (e.camera != nullptr &&
            std::none_of(c.cameras.begin(), c.cameras.end(), [&e](const CameraSeen& s) { return s.camera == e.camera; })) {
            c.cameras.push_back(Seen(e.camera));
        }
        if (e.graphic == nullptr || e.raycaster == nullptr || !e.blocksRaycasts || !e.hasRect) continue;
        c.ui.targets.push_back(Target(e, i));
    }
    c.valid = true;
}

}  // namespace

const WalkedUi& CurrentUi() {
    UiCache& c = Cache();
    if (!StillValid(c)) Rebuild(c);
    return c.ui;
}

float DrawnAlpha(const UiElement& e) {
    return e.graphic != nullptr ? e.groupAlpha * e.graphic->Alpha() * e.graphic->RendererAlpha() : e.groupAlpha;
}

void CollectUi(std::vector<UiElement>& out) {
    const WalkedUi& ui = CurrentUi();
    out.assign(ui.elements.begin(), ui.elements.end());
    for (UiElement& e : out) e.alpha = DrawnAlpha(e);
}

}  // namespace eng::ui
