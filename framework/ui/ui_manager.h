#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stack>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/asset.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/singleton.h"
#include "framework/ui/ui_controller.h"
#include "framework/ui/ui_data.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/ui_popup.h"

namespace Orvane {

class UIBase;

// Opens and closes pages by id. A page's template is loaded on its first opening,
// the page object is made once and reused; placing and sorting go to UILayer, the
// animations to UIPopup, and input is blocked while a page loads or animates by
// "EventId_ScreenBlock" / "EventId_ScreenUnblock", which take effect when the bus
// next delivers.
class UIManager : public Singleton<UIManager> {
public:
    UIManager() = default;

    // Once, with the UI root ("UIFrame"), before any page opens.
    void Init(eng::ui::RectTransform* root);
    bool IsInited() const { return static_cast<bool>(uiController_); }

    // Opens the page with the payload; `ac` runs right after its enter animation
    // starts (inside this call for a hidden page, in the frame its template arrives
    // for a new one), and not at all when the page is shown already or still loading.
    void PushView(int id, std::any data = {}, std::function<void()> ac = nullptr);
    // Type None animates with the page's own type.
    void CloseView(int id, bool ani, PopupType type);
    // Takes the page off its layer, out of the open pages and destroys it.
    void DestroyView(int id);
    void CloseAllView(int ignoreId);

    bool IsShowView(int id) const;
    bool HasUI(int id) const;
    bool HasUIActive(int id) const { return IsShowView(id); }
    UIBase* GetUI(int id) const;
    // Whether the id's template is being loaded.
    bool IsLoading(int id) const;

    void OpenLoading();
    void CloseLoading();
    void OpenLoadingScene();
    // A close asked for while the page's template still loads keeps it from showing.
    void CloseLoadingScene();

    // The size and world position of the UI frame; false while there is none.
    bool GetFullRectSizeDelta(glm::vec2& size, glm::vec3& worldPos);

    void AddUILayerNum(LayerType layer);
    void RemoveUILayerNum(LayerType layer);
    // Pages shown on the layer plus pages of the layer still loading.
    int GetUILayerNum(LayerType layer) const;

    // Opening without input blocking or animation, from a template read at once.
    void ShowView(int id, std::any data = {});
    // Makes the page object now and keeps it for ShowView.
    void PreloadView(int id, std::function<void()> cb);
    // Nothing pushes onto the stack, so both only keep their shape.
    void PopView(std::function<void()> ac);
    void ClearViewStack();

    UIController* Controller() const { return uiController_.get(); }
    UILayer* uiLayer() const { return uiLayer_.get(); }
    UIPopup* uiPopup() const { return uiPopup_.get(); }

private:
    void CloseLoadingPage(int id);
    UIBase* MakePage(const std::shared_ptr<UIData>& data, eng::GameObject* copy);
    void OnTemplateArrived(int id, std::function<void()> ac,
                           const std::shared_ptr<eng::assets::Asset>& asset);
    void OnTemplateFailed(int id, const std::string& error);
    void FinishClose(UIBase* page);
    void ReleaseBlock();

    std::unique_ptr<UIController> uiController_;
    std::unordered_map<int, eng::Weak<eng::GameObject>> preloadMap_;
    std::unordered_map<int, eng::Weak<UIBase>> openMap;
    std::unique_ptr<UIPopup> uiPopup_;
    std::unique_ptr<UILayer> uiLayer_;
    std::vector<int> loadingMap;
    // closed while their template was still loading: made but not shown when it arrives
    std::set<int> closeOnArrival_;
    std::vector<eng::Weak<UIBase>> UIStack;
    eng::Weak<eng::ui::RectTransform> cacheUIRootRect;
    std::map<LayerType, int> uiLayerNumDic;
};

}  // namespace Orvane
