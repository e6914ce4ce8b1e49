#pragma once

#include <optional>
#include <string>

#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/template/fields.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/widgets/a_button.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {

// The buy button of every offer card: bound to one shop row and an analytics scene, it
// shows the row's price and a tap buys through the shop. The card decides whether a tap may
// buy (`canBuy`) and what a refused tap says; the button never changes those itself.
// While a store purchase it started waits for the store's answer it ignores taps, so one
// press is one purchase however long the store's sheet takes.
class PurchaseProp : public ABehaviour {
public:
    PurchaseProp() = default;
    PurchaseProp(const PurchaseProp& other);

    void InitEvent() override;

    // A missing row is logged and keeps the previous binding.
    void SetData(const GameConfig::Game_ShopCfg* cfg, const std::string& sceneVal);
    void UpdateView();
    void SetSuccessCB(ShopController::BuyCallback cb) { successCB = std::move(cb); }
    void SetCanBuy(bool value) { canBuy = value; }
    void SetBuyFailTipsLanguageId(int id) { buyFailTipsLanguageId = id; }
    void UpdateTempScene(const std::string& sceneVal) { tempScene = sceneVal; }
    void Buy();

    // A store purchase started here has not been answered yet.
    bool IsPending() const { return pending_; }
    int ShopId() const { return data ? data->id : 0; }

    eng::Weak<eng::ui::Text> price;
    ShopController::BuyCallback successCB;
    std::optional<GameConfig::Game_ShopCfg> data;
    std::string tempScene;
    bool canBuy = true;
    int buyFailTipsLanguageId = -1;
    // set by a template that carries a ready-bound button
    int goodsid = 0;
    std::string scene;
    eng::Weak<AButton> btnBuy;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void OnPayFinish();

    bool bound_ = false;
    bool pending_ = false;
};

}  // namespace Orvane
