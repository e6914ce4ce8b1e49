/*
 * Carries a purchase from the request to the delivered goods. A currency purchase is paid and
 * settled at once, while a store purchase first puts a kRequested entry into the record's
 * purchaseTokens and waits for OnStorePurchase. Both end in Settle, which books the sale and
 * grants the rewards inside one save commit and then informs the rest of the game. The entry with
 * the store's token goes through kReceived, kGranted and kAcknowledged, and that state keeps a
 * repeated report from granting twice.
 */
#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/save/save_commit.h"
#include "data/sdk/adjust_event_data.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/purchase_texts.h"
#include "engine/core/guard.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/red_point.h"
#include "shop/purchase/purchase_numbers.h"
#include "shop/purchase/shop_completions.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"
#include "shop/purchase/shop_table_check.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;
using Config = GameGlobalEventConfig;
using Track = GameTrackEventConfig;
using Row = GameConfig::Game_ShopCfg;

bool IsStoreRow(int payType) {
    return payType == static_cast<int>(ShopPayType::Pay) || payType == static_cast<int>(ShopPayType::Subscribe);
}

// Adds in 64 bits and clamps to the int range, so 2147483647 plus 1 stays at 2147483647 instead of
// overflowing.
int Plus(int a, int b) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// Multiplies the row's rewards by the units bought and adds the first-purchase bonus once,
// whatever the units. A bonus for an item already in the list joins that entry: 10 of an item
// bought twice with a bonus of 5 gives one entry of 25.
std::vector<RewardInfo> GrantList(const Row& row, int units, bool firstBonus) {
    std::vector<RewardInfo> infos = RowRewards(row, 1);
    for (auto& info : infos) info.count = PurchaseNumbers::Times(info.count, units);
    if (!firstBonus) return infos;
    for (const RewardInfo& bonus : RowFirstRewards(row)) {
        auto it = std::find_if(infos.begin(), infos.end(), [&](const RewardInfo& i) { return i.id == bonus.id; });
        if (it != infos.end()) {
            it->count = Plus(it->count, bonus.count);
        } else {
            infos.push_back(bonus);
        }
    }
    return infos;
}

}  // namespace

// The cast drops any fraction of the price. The count is read in the Star and Diamond branch
// alone, so a store price of 4.99 loses nothing by it.
void ShopController::Buy(const Row& data, BuyCallback cb, const std::string& scene) {
    Buy(data, data.PayType, static_cast<int>(data.Price), std::move(cb), scene);
}

void ShopController::Buy(const Row& data, int payType, int count, BuyCallback cb, const std::string& scene) {
    BuyScene = scene;
    // One callback waits per row id. Settle takes it out and runs it, and a later Buy of the same
    // row with a callback replaces one still waiting.
    if (cb) onPayFinish[data.id] = std::move(cb);
    if (payType == static_cast<int>(ShopPayType::Star) || payType == static_cast<int>(ShopPayType::Diamond)) {
        auto& items = ItemController::instance();
        // For these two currencies the pay type's value is also the item id of the balance.
        if (items.Has(payType) < count) {
            std::string name;
            if (auto& table = GameConfig::ConfigData::game_itemprop)
                if (const auto* item = table->GetById(payType)) name = item->name;
            QuenraLogger::Log(name + " 数量不足");
            return;
        }
        {
            // the price and the goods in one commit: a kill between them costs nothing
            SaveCommit commit("CurrencyPurchase");
            items.UseItem(payType, count, "");
            buyCharge(data);
            commit.End();
        }
        return;
    }
    if (!IsStoreRow(payType)) return;
    // the row this purchase is for, kept until the store answers, so a product sold by
    // several rows is booked against the one the player bought
    // the store shows one sheet at a time: an earlier one for this product was abandoned
    std::erase_if(Record().purchaseTokens, [&](const PurchaseTokenEntry& e) {
        // An entry that has a token belongs to a payment the store has reported, so it must stay.
        return e.token.empty() && e.state == PurchaseTokenEntry::kRequested && e.productId == data.IAPId;
    });
    PurchaseTokenEntry inFlight;
    inFlight.productId = data.IAPId;
    inFlight.shopId = data.id;
    inFlight.state = PurchaseTokenEntry::kRequested;
    inFlight.lastListed = TimerUtil::GetServerTimeStamp(true);
    Record().purchaseTokens.push_back(inFlight);
    // Saved before the request goes out, so that the store's answer can still find the chosen row
    // after a restart.
    Record().SaveData();
    PubSubManager::instance().Publish(Config::Pay_ToPay, data);
    GameTrackEvent::TrackEvent(Track::Purchase_request, TrackProperties{{Track::pack_id, data.id}, {Track::scene, BuyScene}});
}

// Prefers the row in flight as long as it still sells this product, and otherwise takes the first
// row that does; 0 means no row is in flight. An empty product id is turned away because it would
// match any row whose IAPId is empty.
const Row* ShopController::RowForProduct(const std::string& productId, int shopIdInFlight) const {
    auto& table = GameConfig::ConfigData::game_shop;
    if (!table || productId.empty()) return nullptr;
    if (shopIdInFlight != 0)
        if (const Row* row = table->GetById(shopIdInFlight); row != nullptr && row->IAPId == productId) return row;
    for (const Row* row : table->GetAllNoSort())
        if (row->IAPId == productId) return row;
    return nullptr;
}

// The pointer leads into the purchaseTokens vector, so adding or removing an entry can invalidate
// it. An empty token finds nothing, because requests still waiting for the store have empty tokens
// too.
PurchaseTokenEntry* ShopController::Journalled(const std::string& token) {
    if (token.empty()) return nullptr;
    for (auto& entry : Record().purchaseTokens)
        if (entry.token == token) return &entry;
    return nullptr;
}

void ShopController::OnStorePurchase(const PayInfo& info) {
    if (info.purchaseToken.empty()) {
        QuenraLogger::LogError("查询商品失败" + info.productId + ": no purchase token");
        return;
    }
    // An entry still at kReceived was paid but its grant was not recorded, so it goes on to be
    // settled. One in a later state is just acknowledged again.
    if (const PurchaseTokenEntry* known = Journalled(info.purchaseToken);
        known != nullptr && known->state != PurchaseTokenEntry::kReceived) {
        QuenraLogger::LogWarning(fmt::format("purchase {0} (token {1}) was granted before", info.productId,
                                             SDK::MaskToken(info.purchaseToken)));
        Acknowledge(info.purchaseToken);
        return;
    }
    auto& journal = Record().purchaseTokens;
    const auto inFlight = std::find_if(journal.begin(), journal.end(), [&](const PurchaseTokenEntry& e) {
        return e.token.empty() && e.state == PurchaseTokenEntry::kRequested && e.productId == info.productId;
    });
    // The row is found before the journal changes: the lookup needs the in-flight shopId, and an
    // unknown product leaves the waiting request in place.
    const Row* row = RowForProduct(info.productId, inFlight != journal.end() ? inFlight->shopId : 0);
    if (row == nullptr) {
        QuenraLogger::LogError("查询商品失败" + info.productId);
        return;
    }
    // The erase comes before the entry is looked up, because it shifts the later elements and
    // would leave that pointer on the wrong one.
    if (inFlight != journal.end()) journal.erase(inFlight);
    PurchaseTokenEntry* entry = Journalled(info.purchaseToken);
    if (entry == nullptr) entry = &journal.emplace_back();
    entry->token = info.purchaseToken;
    entry->productId = info.productId;
    entry->shopId = row->id;
    entry->quantity = info.quantity;
    entry->state = PurchaseTokenEntry::kReceived;
    entry->purchaseTime = PurchaseNumbers::Seconds(info.purchaseTime);
    entry->lastListed = TimerUtil::GetServerTimeStamp(true);
    // known paid before anything is granted: a kill from here on still grants it once
    Record().SaveData();
    Settle(*row, info.purchaseToken);
}

// The empty token matches no journal entry, so a sale settled this way counts as one unit and
// acknowledges nothing.
void ShopController::buyCharge(const Row& cfg) { Settle(cfg, {}); }

// Writes the sale into the record as part of Settle's commit. The entry is null for a sale without
// a store token.
void ShopController::Book(const Row& cfg, const PurchaseTokenEntry* entry, int units, std::int64_t now) {
    ShopSaveData& record = Record();
    const std::string key = std::to_string(cfg.id);
    QuenraLogger::Log("标记购买[buyCharge]" + key);
    // The first sale creates the key at 0 before adding the units.
    auto& count = record.orderList[key];
    count = Plus(count, units);
    if (cfg.PayType == static_cast<int>(ShopPayType::Subscribe)) {
        SubscribeItem item;
        item.id = cfg.id;
        // a record without a time was bought now
        item.buyDay = entry != nullptr && entry->purchaseTime > 0 ? entry->purchaseTime : now;
        const auto life = ParseLifeTime(cfg.LifeTime);
        if (!life) QuenraLogger::LogError(fmt::format("LifeTime of shop row {0} does not read: {1}", cfg.id, cfg.LifeTime));
        // A LifeTime that does not parse leaves the subscription recorded with an end of 0.
        item.endTime = life ? PurchaseNumbers::RenewedEnd(item.buyDay, *life, now) : 0;
        record.subscribeList[key] = item;
    }
    if (IsStoreRow(cfg.PayType)) {
        record.total_pay_num += 1;
        record.total_pay_amount += GetPrice(cfg);
    }
    // Without this wait the first upgrade pack could take the sold starter pack's place on the
    // same day.
    if (cfg.id == ShopIds::StarterPack) SetUpgradeGiftPackLastTimeStamp();
    if (ShopIds::IsUpgradePack(cfg.id)) OnUpgradeGiftPackPurchase(cfg);
}

// The order here matters. The booking, the rewards and the kGranted state share one commit, so a
// token whose grant was cut short is still at kReceived and can be settled again. The events, the
// callback and the acknowledgement follow the commit, so listeners read a finished record and the
// store hears of the purchase after the goods are granted.
void ShopController::Settle(const Row& cfg, const std::string& token) {
    const std::int64_t now = TimerUtil::GetServerTimeStamp(true);
    const PurchaseTokenEntry* journalled = Journalled(token);
    // Worked out before the completion runs, since the entry pointer may not outlive it.
    const int units = journalled != nullptr ? PurchaseNumbers::Units(journalled->quantity) : 1;
    std::vector<RewardInfo> infos;
    {
        SaveCommit commit("Purchase");
        Book(cfg, journalled, units, now);
        ShopCompletions::Complete(cfg, token);
        // Asked before SetFirstPurchaseShop marks the row; the other way round the bonus would not
        // be paid.
        const bool firstBonus = IsFirstPurchaseShop(cfg.id);
        infos = GrantList(cfg, units, firstBonus);
        if (firstBonus) SetFirstPurchaseShop(cfg.id);
        RewardHelper::OnRewardSaveData(infos, "Purchase");
        // looked up again: the completion may have saved the record
        if (PurchaseTokenEntry* entry = Journalled(token)) entry->state = PurchaseTokenEntry::kGranted;
        Record().SaveData();
        commit.End();
    }
    auto& bus = PubSubManager::instance();
    // Payment totals and purchase tracking belong to store sales, so a currency sale goes straight
    // to the events after this block.
    if (IsStoreRow(cfg.PayType)) {
        const float price = GetPrice(cfg);
        bus.Publish(Config::Shop_BuySuccess);
        GameTrackEvent::OnUserEventAdd(TrackProperties{{Track::total_pay_num, 1}});
        GameTrackEvent::OnUserEventAdd(TrackProperties{{Track::total_pay_amount, price}});
        GameTrackEvent::TrackEvent(Track::Purchase, TrackProperties{{Track::pack_id, cfg.id},
                                                                    {Track::scene, BuyScene},
                                                                    {Track::number, Record().total_pay_num},
                                                                    {Track::BuyNum, units}});
        if (cfg.id == ShopIds::NoAdsPack) NimbetSDK::instance().SendAdjustEvent(AdjustEventData::Purchase_NoAds);
        if (cfg.id == ShopIds::SpecialPack) NimbetSDK::instance().SendAdjustEvent(AdjustEventData::Purchase_SpecialPack);
    }
    bus.Publish(Config::EventId_SaveAllData);
    RedPoint::Event badge;
    badge.key = RedPoint::Key::Shop_Item;
    badge.has = false;
    badge.id = cfg.id;
    bus.Publish(Config::RedPoint_Set, badge);
    bus.Publish(Config::Shop_InfoUpDate);
    bus.Publish(Config::Shop_BuyCharge, GameConfig::ConfigData::game_shop->GetById(cfg.id));
    if (auto it = onPayFinish.find(cfg.id); it != onPayFinish.end()) {
        // The callback is taken out of the map before it runs, so it can buy the same row again
        // and register a new one without disturbing this call.
        const BuyCallback cb = std::move(it->second);
        onPayFinish.erase(it);
        eng::Guarded([&] { return fmt::format("purchase callback of shop row {0}", cfg.id); }, [&] { cb(cfg); });
    }
    QuenraLogger::Log(fmt::format("发放奖励[onReward]{0}", cfg.id));
    if (!token.empty()) Acknowledge(token);
    // a row whose rewards its feature grants shows them on the feature's own page, not an empty chest
    if (cfg.IsShowPage == 1 && !infos.empty()) {
        const std::string desc = cfg.AwardDesc > 0 ? LanguageManager::GetLanguageTxt(cfg.AwardDesc) : std::string();
        RewardHelper::AddOnRewardQueue(infos, cfg.id, cfg.BoxId, "Purchase", desc);
    }
    CheckSplashAdDisable();
}

// The store is told on every call, while the record is saved just when the state changes. A
// repeated report therefore sends the acknowledgement again without another write.
void ShopController::Acknowledge(const std::string& token) {
    NimbetSDK::instance().OrderAck(token);
    if (PurchaseTokenEntry* entry = Journalled(token); entry != nullptr && entry->state != PurchaseTokenEntry::kAcknowledged) {
        entry->state = PurchaseTokenEntry::kAcknowledged;
        Record().SaveData();
    }
}

}  // namespace Orvane
