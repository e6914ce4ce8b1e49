#pragma once

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/shop_sections.h"

namespace Orvane {

struct UIShopPageVo : UIVo {
    int jumpIndex = 0;
};

// The shop as a pop-up (page 4004): the same six sections as the lobby's tab, built on the
// first showing and refreshed at every showing.
class UIShopPage : public UIBase {
public:
    UIShopPage() = default;
    UIShopPage(const UIShopPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;

    const ShopSections::Frames& Frames() const { return itemCellList; }
    eng::ui::ScrollRect* List() const { return scrollRect.Get(); }

protected:
    void OnDisable() override;

private:
    void OnItemCellListEnter();
    void UpdateLayout();
    void Jump();

    eng::Weak<eng::GameObject> itemCellTemplate;
    eng::Weak<eng::GameObject> content;
    eng::Weak<eng::ui::ScrollRect> scrollRect;
    eng::Weak<AButton> closeBtn;
    ShopSections::Frames itemCellList;
};

}  // namespace Orvane
