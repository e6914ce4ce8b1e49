/*
 * Carries a buy button from binding to the store's answer. SetData copies a shop row and shows its
 * price; a tap runs the callback set in Bind, and Buy passes the row to ShopController. For store
 * rows pending_ blocks further taps until Pay_PayFinish, a new enable or the binding of a
 * different row.
 */
#include "shop/pages/purchase_prop.h"

#include <string>

#include "data/config/config_data.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "shop/purchase/shop_ids.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

// Rows of other pay types never set pending_, so two taps on a currency pack are two purchases.
bool IsStoreRow(const GameConfig::Game_ShopCfg& row) {
    return row.PayType == static_cast<int>(ShopPayType::Pay) || row.PayType == static_cast<int>(ShopPayType::Subscribe);
}

}  // namespace

// a copy is a fresh button: the references are remapped and nothing is in flight
PurchaseProp::PurchaseProp(const PurchaseProp& other)
    : ABehaviour(other),
      price(other.price),
      successCB(other.successCB),
      data(other.data),
      tempScene(other.tempScene),
      canBuy(other.canBuy),
      buyFailTipsLanguageId(other.buyFailTipsLanguageId),
      goodsid(other.goodsid),
      scene(other.scene),
      btnBuy(other.btnBuy) {}

void PurchaseProp::InitEvent() {
    ABehaviour::InitEvent();
    Bind();
}

void PurchaseProp::Bind() {
    // InitEvent and OnEnable both come here, and the first one does the work. A copied button
    // starts with bound_ false and so hooks up its own AButton.
    if (bound_) return;
    bound_ = true;
    eng::GameObject* go = GetGameObject();
    btnBuy = go->GetComponent<AButton>();
    // A label filled in by the template is kept; the search is only for an empty reference.
    if (!price) price = go->GetComponentInChildren<eng::ui::Text>(true);
    auto self = eng::Weak<PurchaseProp>(this);
    if (auto* b = btnBuy.Get()) {
        b->SetClickCallback([self] {
            if (self) self->Buy();
        });
    }
}

void PurchaseProp::OnEnable() {
    Bind();
    // a store sheet left open while the card was away is over: the store shows one at a time
    pending_ = false;
    PubSubManager::instance().Register(GameGlobalEventConfig::Pay_PayFinish, *this,
                                       PlainHandler(this, &PurchaseProp::OnPayFinish));
    // A template needs both values to bind itself. This runs at each enable, so tempScene goes
    // back to the template's scene.
    if (goodsid != 0 && !scene.empty()) {
        const auto& table = GameConfig::ConfigData::game_shop;
        SetData(table ? table->GetById(goodsid) : nullptr, scene);
    }
}

void PurchaseProp::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GameGlobalEventConfig::Pay_PayFinish, GetInstanceId());
}

void PurchaseProp::OnPayFinish() { pending_ = false; }

void PurchaseProp::SetData(const GameConfig::Game_ShopCfg* cfg, const std::string& sceneVal) {
    if (cfg == nullptr) {
        QuenraLogger::LogError(GetGameObject()->Name() + " no data");
        return;
    }
    // Redrawing a card with the same row keeps the wait: 5002 over a pending 5002 stays blocked,
    // 5003 over it is free at once.
    if (!data || data->id != cfg->id) pending_ = false;
    data = *cfg;
    tempScene = sceneVal;
    UpdateView();
}

void PurchaseProp::UpdateView() {
    auto* label = price.Get();
    if (!data || label == nullptr) return;
    label->SetText(ShopController::instance().GetFromPrice(data->id));
}

void PurchaseProp::Buy() {
    if (!canBuy) {
        if (buyFailTipsLanguageId > 0) {
            OpenPageByName("UITipsPage2", LanguageManager::GetLanguageTxt(buyFailTipsLanguageId));
        }
        return;
    }
    if (!data) {
        QuenraLogger::LogError("无内购配置信息！！！");
        return;
    }
    if (pending_) return;
    QuenraLogger::Log("内购" + std::to_string(data->id));
    // Set before the call, because an answer that came inside Buy would otherwise be overwritten
    // and leave the button blocked.
    pending_ = IsStoreRow(*data);
    ShopController::instance().Buy(*data, successCB, tempScene);
}

}  // namespace Orvane
