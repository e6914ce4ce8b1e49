/*
 * Keeps one gift strip of each kind and moves it between the slots that pages own. Init takes the
 * placed strip out of its slot, then either attaches the wanted kind at once or loads its template
 * and attaches it when that arrives. The strips, the placed one and the pending loads sit in state
 * shared by the slots, so an Init in one slot takes the strip from another. While enabled, a slot
 * runs Init again when a charge or a festival update is published.
 */
#include "shop/pages/gift_bottom_container.h"

#include <map>
#include <memory>

#include "data/config/config_data.h"
#include "engine/core/teardown.h"
#include "engine/template/template.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

// What every slot shares: the strip of each kind, the one placed now, and the kinds whose
// template is on its way together with the slot that asked last.
struct Shared {
    std::map<GiftBottomType, eng::Weak<GiftBottom>> BottomDic;
    eng::Weak<GiftBottom> ActiveGiftBottom;
    // A key is present just while its load runs; its value is the slot to serve on arrival.
    std::map<GiftBottomType, eng::Weak<GiftBottomContainer>> loading;
};

Shared& S() {
    static Shared* shared = [] {
        auto* s = new Shared();
        // Teardown empties the state but keeps the object, so references returned by S() stay
        // valid.
        eng::teardown::Register([s] { *s = Shared(); });
        return s;
    }();
    return *shared;
}

void Detach(GiftBottom* strip) {
    if (strip == nullptr) return;
    // The strip is hidden and left without a parent, not destroyed, so BottomDic can hand it out
    // again.
    strip->GetGameObject()->SetActive(false);
    strip->GetTransform()->SetParent(nullptr, false);
}

}  // namespace

GiftBottom* GiftBottomContainer::StripOf(GiftBottomType type) {
    auto it = S().BottomDic.find(type);
    // Null both for a kind never loaded and for a strip that has since been destroyed; Init loads
    // a new one in either case.
    return it == S().BottomDic.end() ? nullptr : it->second.Get();
}

GiftBottom* GiftBottomContainer::ActiveGiftBottom() { return S().ActiveGiftBottom.Get(); }

void GiftBottomContainer::Init(const std::string& sceneVal) {
    scene = sceneVal;
    Init();
}

void GiftBottomContainer::Attach(GiftBottom* strip) {
    eng::Transform* t = strip->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    strip->GetGameObject()->SetActive(true);
    S().ActiveGiftBottom = strip;
}

void GiftBottomContainer::Init() {
    auto& s = S();
    // The placed strip may be of the other kind, so it is taken out before the wanted one is
    // looked up.
    Detach(s.ActiveGiftBottom.Get());
    s.ActiveGiftBottom = {};
    if (GiftBottom* strip = StripOf(BottomType)) {
        Attach(strip);
        strip->SetData(GiftPackType, scene);
        return;
    }
    // already on its way: the strip goes to the slot that asked last, and the screen stays
    // blocked once, not once per asking
    const bool pending = s.loading.contains(BottomType);
    // Written after the contains check, as this assignment creates the key and would make each
    // request look pending.
    s.loading[BottomType] = eng::Weak<GiftBottomContainer>(this);
    if (pending) return;
    auto& bus = PubSubManager::instance();
    bus.Publish(GameGlobalEventConfig::EventId_ScreenBlock);
    const GiftBottomType kind = BottomType;
    ResLoader::LoadGiftBottom(kind, [kind](std::shared_ptr<eng::tmpl::Template> t) {
        auto& shared = S();
        eng::Weak<GiftBottomContainer> slot = shared.loading[kind];
        // The slot is copied out first, then the entry is erased whatever the outcome, so a failed
        // load can be tried again by the next Init.
        shared.loading.erase(kind);
        eng::GameObject* copy = t != nullptr ? t->Instantiate(nullptr) : nullptr;
        GiftBottom* strip = copy != nullptr ? copy->GetComponent<GiftBottom>() : nullptr;
        if (strip == nullptr) {
            if (copy != nullptr) eng::DestroyImmediate(copy);
            QuenraLogger::LogError("礼包条加载失败：" + std::to_string(static_cast<int>(kind)));
        } else {
            shared.BottomDic[kind] = strip;
            strip->InitEvent();
            if (GiftBottomContainer* at = slot.Get()) {
                Detach(shared.ActiveGiftBottom.Get());
                at->Attach(strip);
                // Type and scene are read on arrival, not when the load began, so changes the slot
                // made in between count.
                strip->SetData(at->GiftPackType, at->scene);
            } else {
                // The asking slot is gone: the strip waits detached in BottomDic, and the next
                // Init places it without a load.
                Detach(strip);
            }
        }
        // Reached on success and failure alike, to balance the one ScreenBlock published before
        // the load.
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_ScreenUnblock);
    });
}

void GiftBottomContainer::OnRemove() {
    auto& s = S();
    Detach(s.ActiveGiftBottom.Get());
    s.ActiveGiftBottom = {};
}

bool GiftBottomContainer::CheckGift() const {
    auto& table = GameConfig::ConfigData::game_giftpack;
    std::vector<GameConfig::Game_GiftPackCfg*> rows;
    if (table) rows = table->FindGiftPackByType(GiftPackType);
    if (rows.empty()) {
        QuenraLogger::LogWarning("找不到礼包 检查");
        return false;
    }
    const auto& shop = GameConfig::ConfigData::game_shop;
    for (const auto* row : rows) {
        const auto* cfg = shop ? shop->GetById(row->GoodsId, false) : nullptr;
        // One sellable pack is enough. The card kind plays no part, so the pack may be one that
        // the other kind of strip shows.
        if (cfg != nullptr && ShopController::instance().CheckCanBuy(*cfg)) return true;
    }
    return false;
}

void GiftBottomContainer::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(GameGlobalEventConfig::Shop_BuyCharge, *this, PlainHandler(this, &GiftBottomContainer::Reinit));
    bus.Register(GameGlobalEventConfig::EventID_Update_Festival, *this,
                 PlainHandler(this, &GiftBottomContainer::Reinit));
}

void GiftBottomContainer::OnDisable() {
    // Asks HasInstance first, so disabling a slot doesn't call instance() once the bus is gone.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

}  // namespace Orvane
