#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/json/json.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "shop/purchase/pay_controller.h"
#include "shop/purchase/shop_install.h"
#include "shop/purchase/shop_test_world.h"

namespace Orvane::shop_testing {

// Rows of each kind a purchase meets: a star pack with a first-purchase bonus, a second
// one, the starter pack, an upgrade pack, a limited pack, the no-ads subscription, a
// currency row and one feature row.
inline constexpr char kPurchaseRows[] = R"({"game_shop":[
  {"id":2001,"PayType":9000,"ShopType":[1],"Price":2.99,"IAPId":"p2001","RewardType":[1],"RewardAmount":[500]},
  {"id":2002,"PayType":9000,"ShopType":[1],"Price":3.99,"IAPId":"p2002","RewardType":[3],"RewardAmount":[2],"UnlockLevel":1},
  {"id":4002,"PayType":9001,"ShopType":[3],"Price":5.99,"LifeTime":"2592000","IAPId":"p4002","RewardType":[1],"RewardAmount":[50]},
  {"id":5001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p5001","RewardType":[1],"RewardAmount":[100],
   "FirstRewardType":[1],"FirstRewardAmount":[100]},
  {"id":5002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p5002","RewardType":[1],"RewardAmount":[220]},
  {"id":5004,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p5002","RewardType":[3],"RewardAmount":[4]},
  {"id":5003,"PayType":1,"ShopType":[3],"Price":300,"RewardType":[3],"RewardAmount":[1]},
  {"id":8001,"PayType":9000,"ShopType":[3],"Price":2.99,"IAPId":"p8001","IsNotUseReawrd":1},
  {"id":13001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p13001","RewardType":[1],"RewardAmount":[10],
   "LimitedInfo":[2]}]})";

inline constexpr char kPurchaseItems[] = R"({"game_itemprop":[{"id":1,"type":1,"name":"星星"},{"id":2,"type":1,"name":"钻石"},
  {"id":3,"type":1,"name":"卡"}]})";

// The desktop store's catalogue for the shop table in force: each row's product at its
// table price, subscription rows as subscriptions, the `kept` products owned once bought.
inline void WriteCatalogue(const std::filesystem::path& path, const std::set<std::string>& kept) {
    eng::json::Json products = eng::json::Json::array();
    for (const auto* row : GameConfig::ConfigData::game_shop->GetAllNoSort()) {
        if (row->IAPId.empty()) continue;
        products.push_back({{"product", row->IAPId},
                            {"formattedPrice", "$" + std::to_string(row->Price)},
                            {"priceAmountMicros", static_cast<std::int64_t>(row->Price * 1000000.0)},
                            {"subscription", row->PayType == 9001},
                            {"kept", kept.contains(row->IAPId)}});
    }
    std::ofstream(path) << eng::json::Dump(eng::json::Json{{"products", products}}, -1);
}

// The shop with its store exchange over the desktop SDK host, on a fake clock.
class PurchaseWorld : public ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        UseRows(kPurchaseRows);
        GameConfig::ConfigData::game_itemprop =
            GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kPurchaseItems);
        catalogue_ = std::filesystem::temp_directory_path() /
                     ("purchase_catalogue_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json");
        WriteCatalogue(catalogue_, {});
    }
    void TearDown() override {
        GameConfig::ConfigData::game_itemprop.reset();
        ShopWorld::TearDown();
        std::error_code ec;
        std::filesystem::remove(catalogue_, ec);
    }

    eng::host::DesktopHostOptions StoreOptions() const {
        eng::host::DesktopHostOptions options;
        options.catalogue = catalogue_;
        return options;
    }
    // The store, the inventory and the shop's start-up as the game runs them.
    void Start(eng::host::DesktopHostOptions options) {
        eng::host::Install(eng::host::MakeDesktopHost(std::move(options)));
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        ItemController::instance().Init();
        InstallShop();
        Shop().init();
        PayController::instance().init();
    }
    void Start() { Start(StoreOptions()); }
    static int Held(int item) { return ItemController::instance().Has(item); }

    std::filesystem::path catalogue_;
};

}  // namespace Orvane::shop_testing
