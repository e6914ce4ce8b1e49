#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"
#include "data/sdk/sdk_records.h"
#include "framework/core/singleton.h"
#include "shop/purchase/store_reconciliation.h"

namespace Orvane {

// The shop's rules over its record and table: what may still be bought, what it costs
// and how the price reads, the first-purchase bonus, the starter and upgrade packs and the
// daily, weekly and monthly limited packs. Every period end (the limited packs, the starter
// window, the upgrade wait) goes through the event calendar, so a stamp written while a
// clock ran ahead does not freeze an offer.
class ShopController : public Singleton<ShopController> {
public:
    ShopController();
    ~ShopController();

    using BuyCallback = std::function<void(const GameConfig::Game_ShopCfg&)>;

    // Start-up: binds the record, checks the table, builds the upgrade list, runs the
    // limited-pack check and the one-second timer, sets the shop badge, and 2 s later asks
    // the store for its prices, the owned purchases and the unacknowledged orders.
    void init();

    // The purchase entry: the row's own pay type and its price as the count.
    void Buy(const GameConfig::Game_ShopCfg& data, BuyCallback cb, const std::string& scene);
    // Stars and diamonds are spent and the row granted at once; store rows go to the
    // store. `cb` replaces the row's stored callback and runs once, after a grant of the
    // row has been saved; it is the page's part only (what the feature itself applies is its
    // completion handler, ShopCompletions).
    void Buy(const GameConfig::Game_ShopCfg& data, int payType, int count, BuyCallback cb, const std::string& scene);
    // The store answered a purchase paid (PayController): journalled as received, then
    // granted and booked once per token.
    void OnStorePurchase(const PayInfo& info);
    // Books and grants `cfg` for a currency purchase (no token).
    void buyCharge(const GameConfig::Game_ShopCfg& cfg);
    // The row a paid product is booked against: the row that purchase was started from
    // when it sells that product, else the first row in table order that does.
    const GameConfig::Game_ShopCfg* RowForProduct(const std::string& productId, int shopIdInFlight) const;

    // Store answers of start-up's requests.
    void onShopPayList(const std::vector<ShopPayItem>& list);
    void onShopPurchase(const std::vector<PayInfo>& owned);
    void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& orderList);
    // Splash advertisements stay off until their system unlocks, then follow IsNotAD.
    void CheckSplashAdDisable();
    static constexpr std::int64_t kTokenKeepSeconds = 30LL * 86400;

    // Purchase limits and ownership.
    bool CheckCanBuy(const GameConfig::Game_ShopCfg& data);
    int CheckOrderNum(std::string_view id);
    const SubscribeItem* CheckSubscribe(int id);
    bool CheckIsExpire(std::string_view id);
    bool IsNotAD();
    bool HasPurchasedAnyItem();
    bool IsLimitedGiftPackCanBuy(int shopId);
    std::int64_t GetLastLimitedGiftPackTime(int index);
    bool CheckGiftPackCanBuy(int shopId);

    // Prices.
    float GetPrice(const GameConfig::Game_ShopCfg& cfg) const;
    std::string GetFromPrice(int id) const;
    static std::string GetPriceFormat(const std::string& ori, float ratio);

    // First-purchase bonus.
    bool IsFirstPurchaseShop(int shopId);
    void SetFirstPurchaseShop(int shopId);

    // Starter pack (2001) and upgrade packs (2002 to 2999).
    bool IsShowStarterGiftPack();
    std::int64_t GetStarterGiftPackEndTimeStamp();
    void ResetStarterGiftPackEndTimeStamp();
    void UpdateUpgradeShops();
    const GameConfig::Game_ShopCfg* GetUpgradeShopCfg(int stage) const;
    void OnUpgradeGiftPackPurchase(const GameConfig::Game_ShopCfg& shopCfg);
    void SetUpgradeGiftPackLastTimeStamp();
    bool IsShowUpgradeGiftPack();
    const std::vector<const GameConfig::Game_ShopCfg*>& GetStarterOrUpgradeShopCfgs();

    // Scene overrides of the offer pages' analytics.
    std::string GetOpenSceneVal(const std::string& defScene);
    std::string GetUIShopTrachEventScene(const std::string& defSceneVal) const;
    void SetUIShopTrachEventScene(const std::string& val) { tempSceneVal = val; }

    // The limited-pack check: a period that ended (or whose end is stale) starts again
    // and its pack's count goes back to 0, keeping the key.
    void UpdateLimitedGfitPack() { OnLimitedGiftPackTick(); }
    // The one-second timer: ends at most one expired subscription, then the limited packs.
    void TimerCallback();
    void CleanUpSubscribe(int id);

    ShopSaveData& Record();
    // Rows that are never offered: subscriptions whose length does not read.
    const std::set<int>& RefusedRows() const { return refusedRows_; }

    static constexpr int kStarterWindowSeconds = 259200;  // 3 days

    std::vector<ShopPayItem> shopPayList;  // the store's prices; empty until it answers
    std::string BuyScene;
    std::string tempSceneVal;
    bool isOpenRandomGift = false;

private:
    void OnLimitedGiftPackTick();
    void RequestStore();
    void Reconcile();
    void HoldSubscriptions(const std::vector<PayInfo>& owned, std::int64_t now);
    // One commit: the booking, the feature's completion, the rewards (and the first
    // bonus) and the token's "granted"; then the messages, analytics, the page's callback,
    // the acknowledgement and the reward page. `token` empty for a currency purchase.
    void Settle(const GameConfig::Game_ShopCfg& cfg, const std::string& token);
    void Book(const GameConfig::Game_ShopCfg& cfg, const PurchaseTokenEntry* entry, int units, std::int64_t now);
    void Acknowledge(const std::string& token);
    PurchaseTokenEntry* Journalled(const std::string& token);
    void SubscribeEvents();
    bool IsOnSale(const GameConfig::Game_ShopCfg& data) const;
    const ShopPayItem* StoreEntry(const std::string& iapId) const;

    ShopSaveData* shopSaveData = nullptr;
    std::vector<const GameConfig::Game_ShopCfg*> upgradeShopCfgs;
    std::vector<const GameConfig::Game_ShopCfg*> tempSuShopCfgs;
    std::set<int> refusedRows_;
    std::map<int, BuyCallback> onPayFinish;
    StoreAnswers answers_;
    bool subscribed_ = false;
    int ownerId_;
};

}  // namespace Orvane
