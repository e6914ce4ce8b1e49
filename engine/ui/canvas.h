#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

struct Registration;


// Calls f(T*) for each live component of type T on the object, without the
// allocation GetComponents makes; stops when f answers false.
template <typename T, typename F>
void ForEachComponent(const GameObject* go, F&& f) {
    if (go == nullptr) return;
    int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c)) {
            if (!f(t)) return;
        }
    }
}

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A tree of UI drawn together. A root canvas fills the screen in design units; a
// nested canvas draws inside its parent's order unless it overrides sorting.
// Draw order is the sorting order, then the order in the hierarchy; overlay
// canvases draw over camera canvases.
class Canvas : public Component {
public:
    friend struct Registration;
    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { SetSetting(renderMode_, m); }
    UiCamera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(UiCamera* camera) {
        if (worldCamera_.Get() == camera) return;
        worldCamera_ = camera;
        SettingsChanged();
    }
    // Distance in front of the camera at which a screen-space-camera canvas sits.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { SetSetting(planeDistance_, d); }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { SetSetting(overrideSorting_, on); }
    // The order as set; SortingOrder() is the order it draws at.
    int OwnSortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { SetSetting(sortingOrder_, order); }
    int SortingOrder() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The nearest enabled canvas above this one, or null.
    Canvas* ParentCanvas() const;
    // Pixels per design unit of the root canvas.
    float ScaleFactor() const;
    // The camera screen points go through for this canvas: none for overlay.
    UiCamera* EventCamera() const;

    // Places and sizes a root canvas for the current screen; the layout phase does
    // this every frame.
    void FitToScreen();

    // Enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> Active();
    static void Active(std::vector<Canvas*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Weak<UiCamera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Scales a root canvas so the UI is authored in design units. With the defaults a
// 1080 by 1920 reference fills the screen's width; a taller phone gains height.
class CanvasScaler : public Component {
public:
    friend struct Registration;
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode Mode() const { return mode_; }
    void SetMode(ScaleMode m) { mode_ = m; }
    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r) { reference_ = r; }
    // 0 matches the width, 1 the height, between blends logarithmically.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    float ConstantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float s) { constantScale_ = s; }

    // Pixels per design unit for a screen of this size.
    float ScaleFor(glm::vec2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

// Alpha multiplied down the subtree, and switches for hits and interaction.
class CanvasGroup : public Component {
public:
    friend struct Registration;
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float Alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { SetSetting(interactable_, on); }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { SetSetting(blocksRaycasts_, on); }
    // Stops the walk upwards: groups above this one have no say.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { SetSetting(ignoreParentGroups_, on); }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The product of the enabled groups' alpha from the object up.
float GroupAlpha(const GameObject* object);
bool GroupsAllowInteraction(const GameObject* object);
bool GroupsBlockRaycasts(const GameObject* object);

// Makes the graphics of its canvas (and of nested canvases without a raycaster of
// their own) hittable by the event system. Pages add one at run time.
class GraphicRaycaster : public Component {
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;
    Canvas* GetCanvas() const { return GetComponent<Canvas>(); }
};

}  // namespace eng::ui
