#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_camera.h"

namespace eng::ui {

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

void Walk(GameObject* go, WalkState st, std::vector<UiElement>& out, int& index) {
    if (!go->ActiveInHierarchy()) return;
    int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c)) {
            st.canvas = canvas;
            st.sortingOrder = canvas->SortingOrder();
            if (auto* r = go->GetComponent<GraphicRaycaster>(); r != nullptr && r->Enabled()) st.raycaster = r;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            if (group->IgnoreParentGroups()) {
                st.alpha = group->Alpha();
                st.blocks = group->BlocksRaycasts();
            } else {
                st.alpha *= group->Alpha();
                st.blocks = st.blocks && group->BlocksRaycasts();
            }
        } else if (dynamic_cast<RectMask*>(c) != nullptr) {
            if (auto* rect = AsRect(go->GetTransform())) {
                Rect r = ScreenBounds(*rect, st.camera);
                st.clip = st.clipped ? Intersect(st.clip, r) : r;
                st.clipped = true;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            UiElement e;
            e.graphic = g;
            e.canvas = st.canvas;
            e.raycaster = st.raycaster;
            e.camera = st.camera;
            e.overlay = st.overlay;
            e.cameraDepth = st.cameraDepth;
            e.sortingOrder = st.sortingOrder;
            e.index = index++;
            e.alpha = st.alpha * g->Alpha() * g->RendererAlpha();
            e.blocksRaycasts = st.blocks;
            e.clipped = st.clipped;
            e.clip = st.clip;
            out.push_back(e);
        } else if (auto* r = dynamic_cast<ISortingRenderer*>(c)) {
            UiElement e;
            e.renderer = r;
            e.canvas = st.canvas;
            e.camera = st.camera;
            e.overlay = st.overlay;
            e.cameraDepth = st.cameraDepth;
            e.sortingOrder = r->SortingOrder();
            e.index = index++;
            e.alpha = st.alpha;
            e.blocksRaycasts = false;
            e.clipped = st.clipped;
            e.clip = st.clip;
            out.push_back(e);
        }
    }
    int children = go->ChildCount();
    for (int i = 0; i < children; ++i) {
        GameObject* child = go->GetChild(i);
        if (child != nullptr && child->IsAlive()) Walk(child, st, out, index);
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

void CollectUi(std::vector<UiElement>& out) {
    out.clear();
    int index = 0;
    for (Canvas* canvas : Canvas::Active()) {
        if (!canvas->IsRootCanvas()) continue;
        WalkState st;
        st.overlay = canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        st.camera = canvas->EventCamera();
        if (st.overlay == 0 && st.camera == nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceCamera) {
            st.overlay = 1;  // a camera canvas without a camera draws as an overlay
        }
        st.cameraDepth = st.camera != nullptr ? st.camera->Depth() : 0.0f;
        Walk(canvas->GetGameObject(), st, out, index);
    }
    std::stable_sort(out.begin(), out.end(), DrawsBefore);
}

}  // namespace eng::ui
