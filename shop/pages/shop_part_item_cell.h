#pragma once

#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/template/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "shop/pages/shop_part_item.h"

namespace Orvane {

// A section's frame: a title bar and a slot holding one section made from the template of
// its index.
class ShopPartItemCell : public ABehaviour {
public:
    ShopPartItemCell() = default;
    ShopPartItemCell(const ShopPartItemCell&) = default;

    void InitEvent() override;
    void SetData(const ShopPartItemData& itemData);
    void OnShopPartItemRefreshUI(const std::string& sceneVal);
    // The frame's configured ids while it shows and has data, else none.
    std::vector<int> GetActiveShopIds() const;
    void UpdateLanguage();

    ShopPartItem* Section() const { return shopPartItemList.empty() ? nullptr : shopPartItemList.front().Get(); }
    const ShopPartItemData& Data() const { return data; }

    eng::Weak<eng::ui::Text> titleText;
    eng::Weak<eng::ui::Image> title_Bg;
    eng::Weak<eng::GameObject> Content;
    std::vector<eng::Weak<eng::GameObject>> Templates;
    std::vector<std::string> bgs;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTitle();

    ShopPartItemData data;
    std::vector<int> shopTitle;
    bool isSetData = false;
    int languageId = -1;
    std::vector<eng::Weak<ShopPartItem>> shopPartItemList;
};

}  // namespace Orvane
