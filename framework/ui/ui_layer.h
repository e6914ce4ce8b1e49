#pragma once

#include <functional>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

class UIBase;

// The four layers under the UI root, the dark overlays of the sole and panel layers,
// and the sorting orders of pages placed on them: a layer's base plus 40 for every
// active object already shown on it.
class UILayer {
public:
    static constexpr int layerSort = 200;
    static constexpr int layerChildSort = 40;
    static constexpr int kLoadingPageOrder = 599;

    // Takes the layer objects "scene", "sole", "panel", "loading" and the overlays
    // "soleBlack" (under sole) and "panelBlack" (under panel) from the root, making
    // any that the root's template does not have.
    void InitLayer(eng::ui::RectTransform* root);

    // Places and sorts a page on its descriptor's layer; `ac` runs as the layer says.
    void AddLayerAsync(UIBase* ui, PopupType type, std::function<void()> ac);
    // Places without sorting.
    void AddLayer(UIBase* ui);
    // Deactivates and detaches a shown page and refreshes the overlay.
    void RemoveLayer(UIBase* ui);
    void CloseLayerAll(int ignoreId);

    eng::GameObject* Layer(LayerType type) const;
    eng::GameObject* panelBlack() const { return panelBlack_.Get(); }
    eng::GameObject* soleBlack() const { return soleBlack_.Get(); }

    // The order a page placed on the layer now gets.
    int OrderFor(LayerType type, const UIBase* ui) const;

private:
    void CloseLayerAsync(UIBase* curUi, LayerType type, PopupType popupType, int ignoreId,
                         std::function<void()> ac);
    void CloseLayer(LayerType type, int ignoreId);
    void FlushDarkLayer(LayerType type);

    eng::Weak<eng::GameObject> sceneLayer, soleLayer, panelLayer, loadingLayer;
    eng::Weak<eng::GameObject> soleBlack_, panelBlack_;
};

// Direct children of the object whose own flag is on.
int ActiveChildCount(const eng::GameObject* layer);

}  // namespace Orvane
