/*
 * Shows the shop sections in a pop-up. The first showing builds the frames, enters them and lays
 * them out a moment later, with the jump following the layout; later showings reuse the frames and
 * jump at once. The scene name is fetched for each showing and forgotten when the page is
 * disabled.
 */
#include "shop/pages/ui_shop_page.h"

#include <memory>

#include "engine/async/component_routines.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/payload.h"
#include "framework/widgets/safe_area.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
void UIShopPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    itemCellTemplate = go->FindChild("Panel/Temp/ShopPartItemCell");
    content = go->FindChild("Panel/ScrollView/Viewport/Content");
    if (auto* b = go->FindChild("Panel/CloseBtn2")) closeBtn = b->GetComponent<AButton>();
    if (auto* view = go->FindChild("Panel/ScrollView")) scrollRect = view->GetComponent<eng::ui::ScrollRect>();
    auto self = eng::Weak<UIShopPage>(this);
    if (auto* b = closeBtn.Get()) {
        // The callback holds the page weakly, since the button may keep it longer than the page
        // lives.
        b->SetClickCallback([self] {
            if (self) self->Close();
        });
    }
    PubSubManager::instance().Register(GameGlobalEventConfig::Festival_Hide, *this,
                                       PlainHandler(this, &UIShopPage::UpdateLayout));
}

void UIShopPage::InitView() {
    UIBase::InitView();
    // Frames from an earlier showing are kept, so they only need fresh data and the scroll
    // position.
    if (!itemCellList.empty()) {
        OnItemCellListEnter();
        Jump();
        return;
    }
    const std::string scene = ShopController::instance().GetUIShopTrachEventScene("ShopPopout");
    if (auto* t = itemCellTemplate.Get()) itemCellList = ShopSections::Build(*t, content.Get(), scrollRect.Get(), scene);
    OnItemCellListEnter();
    OnDepthChanged();
    auto self = eng::Weak<UIShopPage>(this);
    // The layout waits 0.1 seconds after the build, and the page may be gone by then, hence the
    // weak handle.
    eng::tween::DelayedCall(0.1f, [self] {
        if (self) self->UpdateLayout();
    }, false, this);
}

void UIShopPage::OnItemCellListEnter() {
    const std::string scene = ShopController::instance().GetUIShopTrachEventScene("ShopPopout");
    ShopSections::Enter(itemCellList, scene, scene);
}

void UIShopPage::UpdateLayout() {
    auto self = eng::Weak<UIShopPage>(this);
    // This call only starts the routine, so Jump goes in as a callback rather than being called on
    // the next line, where the layout might not be done.
    eng::StartRoutine(*this, ShopSections::UpdateLayout(eng::Weak<eng::GameObject>(GetGameObject()), false, [self] {
                          if (self) self->Jump();
                      }));
}

void UIShopPage::Jump() {
    const auto* vo = PayloadAs<UIShopPageVo>(Data());
    // A payload with any index but 1 leaves the list where it is, and that includes the default 0.
    // Only an opening without a payload scrolls to item 0.
    if (vo != nullptr) {
        if (vo->jumpIndex == 1) ScrollRectExtensions::ScrollToItem(scrollRect.Get(), 1, 0.2f);
        return;
    }
    ScrollRectExtensions::ScrollToItem(scrollRect.Get(), 0, 0.2f);
}

void UIShopPage::OnDisable() {
    // Both holders of the scene are emptied; otherwise the next opening would still report the
    // scene of this one.
    ShopController::instance().tempSceneVal.clear();
    ShopPorts::Get<ShopFestivalQueries>().SetTempSceneVal("");
}

}  // namespace Orvane
