/*
 * Asks the store for its price list, the owned purchases and the orders not yet acknowledged, and
 * brings the player's save in line with the answers. RequestStore sends the requests;
 * SubscribeEvents registers the bus handlers that take the price list and the owned list, while
 * unacknowledged orders arrive in OnUnAckPurchaseListReceived. Both purchase answers are kept in
 * answers_, and each arrival runs Reconcile over the token journal, which calls HoldSubscriptions
 * once an owned list is there. SubscribeEvents has to run before those lists are published, or
 * they reach no handler.
 */
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/purchase_texts.h"
#include "data/startup/system_unlock.h"
#include "engine/json/json.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/timer_util.h"
#include "shop/purchase/purchase_numbers.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"
#include "shop/purchase/shop_table_check.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;
using Config = GameGlobalEventConfig;
using Row = GameConfig::Game_ShopCfg;

}  // namespace

void ShopController::SubscribeEvents() {
    // A second call does nothing, so one store answer is not handled twice.
    if (subscribed_) return;
    subscribed_ = true;
    auto& bus = PubSubManager::instance();
    bus.Register(Config::Pay_ShopPayList, ownerId_, PayloadHandler(
                                                        [this](const std::any& p) {
                                                            // The pointer form of any_cast gives null for a
                                                            // payload of another type instead of throwing, so
                                                            // such a payload leaves the last price list in
                                                            // place.
                                                            if (const auto* list = std::any_cast<std::vector<ShopPayItem>>(&p))
                                                                onShopPayList(*list);
                                                        },
                                                        this, 1));
    bus.Register(Config::Pay_ShopPurchase, ownerId_, PayloadHandler(
                                                         [this](const std::any& p) {
                                                             const auto* list = std::any_cast<std::vector<PayInfo>>(&p);
                                                             onShopPurchase(list != nullptr ? *list : std::vector<PayInfo>{});
                                                         },
                                                         this, 2));
    bus.Register(Config::EventId_Game_LevelWinEnd, ownerId_,
                 PayloadHandler([this](const std::any&) { CheckSplashAdDisable(); }, this, 3));
}

void ShopController::RequestStore() {
    auto& sdk = NimbetSDK::instance();
    sdk.RequestShopPayList();
    sdk.RequestPurchaseList();
    CheckSplashAdDisable();
    // asked at every start: a first purchase killed before its grant leaves no pay count
    if (Record().total_pay_num > 0) {
        QuenraLogger::Log("有购买记录再请求");
    } else {
        QuenraLogger::Log(fmt::format("没有购买记录total_pay_num:{0}", Record().total_pay_num));
    }
    // Sent whatever the pay count is; the branch above only chooses which line is logged.
    sdk.RequestUnAckOrderList();
}

void ShopController::onShopPayList(const std::vector<ShopPayItem>& list) {
    shopPayList = list;
    PubSubManager::instance().Publish(Config::Shop_InfoUpDate);
}

void ShopController::onShopPurchase(const std::vector<PayInfo>& owned) {
    const std::int64_t now = TimerUtil::GetServerTimeStamp(true);
    QuenraLogger::Log(fmt::format("已购买列表刷新 {0} {1}", owned.size(), now));
    for (const PayInfo& info : owned)
        QuenraLogger::Log(fmt::format("[onShopPurchase]已购买列表:{0} {1} x{2} token {3}", info.productId,
                                      PurchaseNumbers::Seconds(info.purchaseTime), info.quantity,
                                      SDK::MaskToken(info.purchaseToken)));
    // Even an empty list counts as an answer from here on: it lets HoldSubscriptions run, which
    // ends held subscriptions the list does not name.
    answers_.owned = owned;
    Reconcile();
}

void ShopController::OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& orderList) {
    // Replaces the earlier list whole; an owned answer that came before stays and is used again in
    // this pass.
    answers_.unacked = orderList;
    Reconcile();
}

// Both answers, whichever comes first, through one plan: the journal settles what the
// other answer already granted.
void ShopController::Reconcile() {
    // One time serves the whole pass: entries are stamped with it and compared with it below, so a
    // second clock reading could make a fresh stamp look old.
    const std::int64_t now = TimerUtil::GetServerTimeStamp(true);
    ReconcileShop shop;
    shop.rowFor = [this](const std::string& productId, int shopId) { return RowForProduct(productId, shopId); };
    shop.booked = [this](const Row& row) {
        const std::string key = std::to_string(row.id);
        // Subscriptions and other purchases are booked in separate lists, both keyed by the row id
        // as text, such as "4003".
        return row.PayType == static_cast<int>(ShopPayType::Subscribe) ? Record().subscribeList.contains(key)
                                                                        : Record().orderList.contains(key);
    };
    const std::vector<TokenStep> steps = PlanReconciliation(Record().purchaseTokens, answers_, shop);
    bool changed = false;
    for (const TokenStep& step : steps) {
        const Row* row = RowForProduct(step.entry.productId, step.entry.shopId);
        // A product without a shop row is passed over entirely, so its journal entry gets no new
        // lastListed either.
        if (row == nullptr) continue;
        // Looked up anew for each step, because earlier steps add and erase journal entries and
        // may leave an older pointer stale.
        PurchaseTokenEntry* entry = Journalled(step.entry.token);
        switch (step.kind) {
            case TokenStep::Kind::Grant: {
                QuenraLogger::Log(fmt::format("[onShopPurchase]重新下发礼包{0} ", row->id));
                auto& journal = Record().purchaseTokens;
                if (entry == nullptr) {
                    // the purchase in flight for this row is this one
                    const auto inFlight = std::find_if(journal.begin(), journal.end(), [&](const PurchaseTokenEntry& e) {
                        return e.token.empty() && e.state == PurchaseTokenEntry::kRequested &&
                               e.productId == step.entry.productId && e.shopId == row->id;
                    });
                    // The request was journalled before its token was known. It gives way to the
                    // entry with the token, otherwise one purchase would stand in the journal
                    // twice.
                    if (inFlight != journal.end()) journal.erase(inFlight);
                    // The pointer is taken after the erase, which could have moved the entries.
                    entry = &journal.emplace_back(step.entry);
                }
                entry->shopId = row->id;
                // Marked received before Settle is called: the sweep at the end of Reconcile
                // spares this state, so a purchase still to be granted is not forgotten.
                entry->state = PurchaseTokenEntry::kReceived;
                entry->lastListed = now;
                BuyScene = "RestoreBuy";
                Settle(*row, step.entry.token);
                break;
            }
            case TokenStep::Kind::Adopt: {
                PurchaseTokenEntry adopted = step.entry;
                // An adopted token enters the journal as already acknowledged; this branch grants
                // nothing for it.
                adopted.state = PurchaseTokenEntry::kAcknowledged;
                adopted.lastListed = now;
                Record().purchaseTokens.push_back(adopted);
                changed = true;
                break;
            }
            case TokenStep::Kind::Acknowledge:
                Acknowledge(step.entry.token);
                break;
            // No action of its own, but the step still reaches the stamp below, which keeps the
            // entry out of the 30-day sweep.
            case TokenStep::Kind::Keep:
                break;
        }
        // Grant and Adopt have stamped their entries with now already, so this touches the
        // remaining ones. The journal is searched again because the switch may have changed it.
        if (PurchaseTokenEntry* listed = Journalled(step.entry.token); listed != nullptr && listed->lastListed != now) {
            listed->lastListed = now;
            changed = true;
        }
    }
    // Needs the unacknowledged answer: without it, a token missing from the list would prove
    // nothing.
    if (answers_.unacked) {
        // granted, and the store no longer waits for it: the acknowledgement landed
        for (PurchaseTokenEntry& entry : Record().purchaseTokens) {
            if (entry.state != PurchaseTokenEntry::kGranted) continue;
            const bool waiting = std::any_of(answers_.unacked->begin(), answers_.unacked->end(),
                                             [&](const UnAckOrderBean& b) { return b.purchase_token == entry.token; });
            if (!waiting) {
                entry.state = PurchaseTokenEntry::kAcknowledged;
                changed = true;
            }
        }
    }
    // Runs after the steps, since it passes over tokens that have no journal entry or are still
    // only received; grants and adoptions made above can count at once.
    if (answers_.owned) HoldSubscriptions(*answers_.owned, now);
    // Waits for both answers, as a token missing from one may be listed in the other. The steps
    // have already stamped listed entries, so one that returns after a long absence is kept.
    if (answers_.owned && answers_.unacked) {
        // a token the store has not listed for 30 days will not come back
        auto& journal = Record().purchaseTokens;
        const auto before = journal.size();
        std::erase_if(journal, [now](const PurchaseTokenEntry& e) {
            // The comparison is strict: an entry last listed exactly kTokenKeepSeconds ago stays,
            // one second more and it goes.
            return e.state != PurchaseTokenEntry::kReceived && e.lastListed + kTokenKeepSeconds < now;
        });
        changed = changed || journal.size() != before;
    }
    if (changed) Record().SaveData();
    PubSubManager::instance().Publish(Config::Shop_InfoUpDate);
}

// A subscription is held exactly while the store lists it: a listed one granted before runs
// to the first renewal after now; one the answer no longer lists ends.
void ShopController::HoldSubscriptions(const std::vector<PayInfo>& owned, std::int64_t now) {
    ShopSaveData& record = Record();
    std::set<int> listed;
    bool changed = false;
    for (const PayInfo& info : owned) {
        const PurchaseTokenEntry* entry = Journalled(info.purchaseToken);
        // The journal knows which row was bought, which matters when several rows name one
        // product; without an entry, 0 is passed as the row id.
        const Row* row = RowForProduct(info.productId, entry != nullptr ? entry->shopId : 0);
        if (row == nullptr || row->PayType != static_cast<int>(ShopPayType::Subscribe)) continue;
        // Noted before the journal check, so a subscription that is listed but not yet granted is
        // not ended below.
        listed.insert(row->id);
        if (entry == nullptr || entry->state == PurchaseTokenEntry::kReceived) continue;
        const auto life = ParseLifeTime(row->LifeTime);
        const std::string key = std::to_string(row->id);
        SubscribeItem item;
        item.id = row->id;
        // The journal's purchase time comes first; the store's own time, turned into seconds,
        // fills in when the journal has none.
        item.buyDay = entry->purchaseTime > 0 ? entry->purchaseTime : PurchaseNumbers::Seconds(info.purchaseTime);
        item.endTime = life ? PurchaseNumbers::RenewedEnd(item.buyDay, *life, now) : 0;
        // An entry with the same start and end is left alone, so a repeated answer causes no save.
        if (const auto it = record.subscribeList.find(key);
            it != record.subscribeList.end() && it->second.buyDay == item.buyDay && it->second.endTime == item.endTime)
            continue;
        record.subscribeList[key] = item;
        changed = true;
    }
    // Ids are gathered first and cleaned up after the loop, so that a cleanup which alters
    // subscribeList cannot disturb the walk over it.
    std::vector<int> ended;
    for (const auto& [key, item] : record.subscribeList) {
        const Row* row = GameConfig::ConfigData::game_shop ? GameConfig::ConfigData::game_shop->GetById(item.id) : nullptr;
        // With no table loaded, or a row gone from it, the subscription is left as it is instead
        // of being ended.
        if (row != nullptr && !listed.contains(row->id)) ended.push_back(row->id);
    }
    for (int id : ended) CleanUpSubscribe(id);
    if (changed || !ended.empty()) record.SaveData();
}

// Splash ads are switched off while their system is still locked or when IsNotAD() holds. Both can
// change during play, so this is worked out at the store request and again after each won level.
void ShopController::CheckSplashAdDisable() {
    const bool unlocked = SystemUnlock::IsSystemUnlock(SystemUnlockType::Splas);
    NimbetSDK::instance().SetSplashAdDisable(!unlocked || IsNotAD());
}

}  // namespace Orvane
