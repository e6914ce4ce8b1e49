/*
 * Hosts the shop sections in a lobby tab: InitEvent finds the children and builds the frames, and
 * each showing starts a layout pass and then enters the sections under the scene "Shop".
 */
#include "shop/pages/tab_page_shop.h"

#include "engine/async/component_routines.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

void TabPageShop::InitEvent() {
    TabPage::InitEvent();
    eng::GameObject* go = GetGameObject();
    itemCellTemplate = go->FindChild("Temp/ShopPartItemCell");
    content = go->FindChild("ScrollView/Viewport/Content");
    if (auto* view = go->FindChild("ScrollView")) scrollRect = view->GetComponent<eng::ui::ScrollRect>();
    // Without the cell template nothing is built and itemCellList stays empty.
    if (auto* t = itemCellTemplate.Get()) itemCellList = ShopSections::Build(*t, content.Get(), scrollRect.Get(), "Shop");
    PubSubManager::instance().Register(GameGlobalEventConfig::Festival_Hide, *this,
                                       PlainHandler(this, &TabPageShop::UpdateLayout));
}

void TabPageShop::OnTabPageShow() {
    TabPage::OnTabPageShow();
    if (auto* bg = GetGameObject()->FindChild("Bg")) bg->SetActive(true);
    UpdateLayout();
    ShopSections::Enter(itemCellList, "", "Shop");
    OnDepthChanged();
}

void TabPageShop::OnTabPageHideFinish() {
    // the sections stop listening while another tab is current and catch up at the next showing
    GetGameObject()->SetActive(false);
}

void TabPageShop::UpdateLayout() {
    // The routine can still be running after this call returns, so it gets a weak handle and can
    // notice that the object is gone.
    eng::StartRoutine(*this, ShopSections::UpdateLayout(eng::Weak<eng::GameObject>(GetGameObject()), true));
}

}  // namespace Orvane
