/*
 * Keeps the list of enabled canvases and works out what a canvas takes from its place in the
 * hierarchy: parent, root, sorting order, scale and event camera. Each answer walks up the parents
 * afresh, so a reparented or disabled canvas counts at the next call. FitToScreen turns the root's
 * scale into the size and placement of its rect. The group queries at the end share one upward
 * walk and differ in how they combine what it meets.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lazy.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

namespace {
std::vector<Weak<Canvas>>& Registry() {
    static Lazy<std::vector<Weak<Canvas>>> list;
    return list.Get();
}
}  // namespace

void Canvas::OnEnable() {
    EnsureHooks();
    Registry().push_back(Weak<Canvas>(this));
}

void Canvas::OnDisable() {
    auto& list = Registry();
    // Empty entries go in the same sweep. A canvas enabled again is appended, so it moves to the
    // end of the order.
    std::erase_if(list, [this](const Weak<Canvas>& w) { return !w || w.Get() == this; });
}

void Canvas::OnCloned(const ObjectRemap& remap) { worldCamera_ = remap.Map(worldCamera_.Get()); }

std::vector<Canvas*> Canvas::Active() {
    std::vector<Canvas*> out;
    Active(out);
    return out;
}

void Canvas::Active(std::vector<Canvas*>& out) {
    out.clear();
    auto& list = Registry();
    std::erase_if(list, [](const Weak<Canvas>& w) { return !w; });
    for (auto& w : list) {
        if (w->IsActiveAndEnabled()) out.push_back(w.Get());
    }
}

Canvas* Canvas::ParentCanvas() const {
    const GameObject* go = GetGameObject();
    if (go == nullptr) return nullptr;
    for (GameObject* p = go->Parent(); p != nullptr; p = p->Parent()) {
        Canvas* found = nullptr;
        ForEachComponent<Canvas>(p, [&](Canvas* c) {
            // A disabled canvas is passed over, so what lies below it attaches to the next enabled
            // one further up.
            if (c->Enabled()) found = c;
            return found == nullptr;
        });
        if (found != nullptr) return found;
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

int Canvas::SortingOrder() const {
    // Order 5 under a root of order 2 gives 2 without the override and 5 with it; a root uses its
    // own order either way.
    if (overrideSorting_) return sortingOrder_;
    Canvas* parent = ParentCanvas();
    return parent != nullptr ? parent->SortingOrder() : sortingOrder_;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    while (Canvas* p = root->ParentCanvas()) root = p;
    if (root->renderMode_ == RenderMode::WorldSpace) return 1.0f;
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled() ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

UiCamera* Canvas::EventCamera() const {
    const Canvas* root = this;
    while (Canvas* p = root->ParentCanvas()) root = p;
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_.Get();
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    auto* rect = AsRect(GetTransform());
    if (rect == nullptr) return;
    glm::vec2 screen = ScreenSize();
    float scale = ScaleFactor();
    // The scale divides the screen size below, and a constant scale of zero can get this far.
    if (scale <= 0.0f || !std::isfinite(scale)) scale = 1.0f;
    rect->SetPivot(glm::vec2(0.5f));
    // With the default scaler, a 1440 by 3200 screen has scale 1.333, so the rect becomes 1080 by
    // 2400 design units.
    rect->SetSizeDelta(screen / scale);
    UiCamera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (camera == nullptr) {
        rect->SetPosition(glm::vec3(screen * 0.5f, 0.0f));
        rect->SetRotation(glm::quat(1, 0, 0, 0));
        rect->SetLocalScale(glm::vec3(scale));
        return;
    }
    glm::vec3 center = camera->ScreenToWorldPoint(screen * 0.5f, planeDistance_);
    // The world distance between two points one pixel apart, taken at the plane distance, tells
    // how large a pixel is there.
    glm::vec3 right = camera->ScreenToWorldPoint(screen * 0.5f + glm::vec2(1, 0), planeDistance_);
    float unitsPerPixel = glm::length(right - center);
    rect->SetPosition(center);
    rect->SetRotation(camera->GetTransform()->Rotation());
    rect->SetLocalScale(glm::vec3(unitsPerPixel * scale));
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    if (reference_.x <= 0.0f || reference_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5 at match
    // 0.5 give 1, where a plain average gives 1.25.
    float m = std::clamp(match_, 0.0f, 1.0f);
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    return std::exp2(logW + (logH - logW) * m);
}

void CanvasGroup::SetAlpha(float a) { SetSetting(alpha_, std::clamp(a, 0.0f, 1.0f)); }

namespace {
template <typename F>
void WalkGroups(const GameObject* object, F&& f) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        bool stop = false;
        ForEachComponent<CanvasGroup>(o, [&](CanvasGroup* g) {
            if (!g->Enabled()) return true;
            // The group that ignores its parents is itself still visited; the walk ends after it,
            // leaving out later groups on the same object too.
            stop = !f(*g) || g->IgnoreParentGroups();
            return !stop;
        });
        if (stop) return;
    }
}
}  // namespace

float GroupAlpha(const GameObject* object) {
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        a *= g.Alpha();
        return true;
    });
    return a;
}

bool GroupsAllowInteraction(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Overwriting is enough, since the walk ends at the first false; with no enabled group the
        // answer stays true.
        ok = g.Interactable();
        return ok;
    });
    return ok;
}

bool GroupsBlockRaycasts(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        ok = g.BlocksRaycasts();
        return ok;
    });
    return ok;
}

}  // namespace eng::ui
