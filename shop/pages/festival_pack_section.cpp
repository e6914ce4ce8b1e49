/*
 * Shows the festival pack in the shop and switches it between its festival and normal layouts.
 * While enabled it listens for purchases and festival updates, and both lead to RefreshUI, which
 * asks the festival port for the current state. The end of the countdown calls RefreshUI as well,
 * so the layout changes without an outside event. OnDisable undoes the clicks, the subscriptions
 * and the countdown.
 */
#include <memory>
#include <string>

#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/open_page.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/pages/shop_part_items.h"

namespace Orvane {
namespace {

ShopFestivalQueries& Festival() { return ShopPorts::Get<ShopFestivalQueries>(); }

}  // namespace

void ShopPartItem_FestivalPack::OnEnable() {
    // The buttons can outlive this component, so the click holds it weakly and does nothing once
    // it is gone.
    auto self = eng::Weak<ShopPartItem_FestivalPack>(this);
    auto click = [self] {
        if (self) self->OnClick();
    };
    if (auto* b = btnShow.Get()) b->SetClickCallback(click);
    if (auto* b = normalBtnCheck.Get()) b->SetClickCallback(click);
    auto& bus = PubSubManager::instance();
    bus.Register(GameGlobalEventConfig::Shop_BuyCharge, *this, PlainHandler(this, &ShopPartItem_FestivalPack::RefreshUI));
    bus.Register(GameGlobalEventConfig::EventID_Update_Festival, *this,
                 PlainHandler(this, &ShopPartItem_FestivalPack::RefreshUI));
    eng::GameObject* slot = festivalInfo.Get();
    // The artwork is made once: a slot that already has a child is left as it is on later enables.
    if (slot == nullptr || slot->ChildCount() > 0) return;
    const std::string name = Festival().festivalType() == 2 ? "ValentineShopPark" : "ChrismasShopPark";
    // The template may load after the slot is destroyed, so the slot too is held weakly.
    auto weakSlot = eng::Weak<eng::GameObject>(slot);
    ResLoader::LoadSkeletonTemplate("FestivalTemplate/" + name + ".template",
                                    [weakSlot](std::shared_ptr<eng::tmpl::Template> t) {
                                        eng::GameObject* at = weakSlot.Get();
                                        // a second enable before the first answer made it already
                                        if (t == nullptr || at == nullptr || at->ChildCount() > 0) return;
                                        if (eng::GameObject* copy = t->Instantiate(at)) {
                                            copy->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
                                        }
                                    });
}

void ShopPartItem_FestivalPack::OnDisable() {
    if (auto* b = btnShow.Get()) b->SetClickCallback([] {});
    if (auto* b = normalBtnCheck.Get()) b->SetClickCallback([] {});
    // Skipped when the bus no longer exists, as can happen at shutdown; one call by instance id
    // drops both subscriptions.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    if (auto* c = cd.Get()) c->Stop();
}

void ShopPartItem_FestivalPack::RefreshUI() {
    const bool visible = Festival().IsShow();
    GetGameObject()->SetActive(visible);
    if (!visible) {
        // Tells listeners that the section is hidden, and returns before the layouts or countdown
        // are touched.
        PubSubManager::instance().Publish(GameGlobalEventConfig::Festival_Hide);
        return;
    }
    const bool inTime = Festival().isInActTime();
    if (auto* go = festivalTrans.Get()) go->SetActive(inTime);
    if (auto* go = normalTrans.Get()) go->SetActive(!inTime);
    // The countdown is started only within the festival time; the normal layout has no end to wait
    // for.
    if (!inTime) return;
    if (auto* c = cd.Get()) {
        auto self = eng::Weak<ShopPartItem_FestivalPack>(this);
        // When the time runs out, RefreshUI asks again and either hides the section or shows the
        // normal layout.
        c->StartWithEndTime(Festival().endTimeStamp(), [self] {
            if (self) self->RefreshUI();
        });
    }
}

void ShopPartItem_FestivalPack::OnClick() {
    // Passed on before the page opens, so the value is already set when the page starts. Other
    // scenes pass nothing.
    if (scene == "Win_1") Festival().SetTempSceneVal("Win_1");
    OpenPageByName("FestivalPage");
    Festival().FestivalTaEvent("0");
}

}  // namespace Orvane
