#include "shop/purchase/shop_install.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/config/data_ports.h"
#include "data/sdk/sdk_ports.h"
#include "data/startup/controller_inits.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/pages/pages_ports.h"
#include "puzzle/pages/shop_page_ports.h"
#include "shop/purchase/pay_controller.h"
#include "shop/purchase/shop_completions.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/reward_helper.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

// What the lobby asks of the shop. The starter and upgrade offers answer only once their
// offer pages are in: a pop-up step that opened a missing page would hold the lobby's chain.
struct LiveShopQueries : ShopQueries {
    explicit LiveShopQueries(bool offers) : offers_(offers) {}
    bool IsNotAD() const override { return ShopController::instance().IsNotAD(); }
    bool IsShowStarterGiftPack() const override {
        return offers_ && ShopController::instance().IsShowStarterGiftPack();
    }
    bool IsShowUpgradeGiftPack() const override {
        return offers_ && ShopController::instance().IsShowUpgradeGiftPack();
    }
    std::int64_t GetStarterGiftPackEndTimeStamp() override {
        return ShopController::instance().GetStarterGiftPackEndTimeStamp();
    }
    void ResetStarterGiftPackEndTimeStamp() override { ShopController::instance().ResetStarterGiftPackEndTimeStamp(); }

private:
    bool offers_;
};

// The store's unacknowledged orders go into the shop's reconciliation.
struct ShopUnAckPurchases : SDK::UnAckPurchases {
    void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list) override {
        ShopController::instance().OnUnAckPurchaseListReceived(list);
    }
};

constexpr int kFirstFestivalHomePack = 15001;
constexpr int kLastFestivalHomePack = 15007;

// What the level pages ask of the shop.
struct LivePurchaseQueries : PurchaseQueries {
    bool IsNotAD() const override { return ShopController::instance().IsNotAD(); }
    bool HasPurchasedAnyItem() const override { return ShopController::instance().HasPurchasedAnyItem(); }
};

// The small lobby features' rewards go through the shop's grant and its chest page.
struct ShopPagesRewardGrant : PagesRewardGrant {
    void Grant(const std::vector<RewardInfo>& rewards, const std::string& scene) override {
        RewardHelper::OnRewardSaveData(rewards, scene);
    }
    void Show(const std::vector<RewardInfo>& rewards, int boxId, const std::string& /*scene*/,
              std::function<void()> onClose) override {
        RewardHelper::OnRewardShowView(rewards, nullptr, std::move(onClose), boxId, "");
    }
};

}  // namespace

std::shared_ptr<ShopQueries> MakeShopQueries(bool offerPages) { return std::make_shared<LiveShopQueries>(offerPages); }

void InstallShop() {
    RegisterRewardComponents();
    ControllerInits::Claim("ShopController", [] { ShopController::instance().init(); });
    ControllerInits::Claim("PayController", [] { PayController::instance().init(); });
    LobbyPorts::Install<ShopQueries>(MakeShopQueries(false));
    DataPorts::Install<SDK::UnAckPurchases>(std::make_shared<ShopUnAckPurchases>());
    // home building sits below the shop, so the shop hands it its festival packs
    ShopCompletions::Register(kFirstFestivalHomePack, kLastFestivalHomePack,
                              [](const GameConfig::Game_ShopCfg& row, const std::string& token) {
                                  BuildHomeController::instance().BuyFinishResult(row, token);
                              });
    LobbyPorts::Install<PagesRewardGrant>(std::make_shared<ShopPagesRewardGrant>());
    PuzzlePorts::Install<PurchaseQueries>(std::make_shared<LivePurchaseQueries>());
}

}  // namespace Orvane
