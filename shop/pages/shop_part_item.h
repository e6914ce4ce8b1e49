#pragma once

#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/template/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

// What a host hands each section frame: the section's shop ids, its place, the host's
// vertical list and the analytics scene.
struct ShopPartItemData {
    std::vector<int> Ids;
    int index = 0;
    eng::Weak<eng::ui::ScrollRect> parentScrollRect;
    std::string scene;
};

// Base of the six shop sections: one family of shop rows, shown or hidden by its own rule.
class ShopPartItem : public ABehaviour {
public:
    ShopPartItem(const ShopPartItem&) = default;

    // The rows whose id is listed, in the table file's order.
    virtual void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal);
    virtual void UpdateShopPartScene(const std::string& sceneVal);
    virtual void RefreshUI() {}
    virtual void UpdateLanguage() {}
    // Shows or hides the whole section, frame and title with it.
    virtual void ParentHandle(bool isactive, bool isinit);
    virtual void SetExScrollRect(eng::ui::ScrollRect* /*scrollRect*/) {}

    const std::vector<int>& Ids() const { return Ids_; }
    const std::string& Scene() const { return scene; }

protected:
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }
    ShopPartItem() = default;
    void DestroyView() override;

    std::vector<int> Ids_;
    std::vector<const GameConfig::Game_ShopCfg*> cfgs;
    eng::Weak<eng::GameObject> parent;
    std::string scene;
};

}  // namespace Orvane
