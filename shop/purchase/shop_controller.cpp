/*
 * Decides what may still be bought from the saved record, the shop table and the set of refused
 * rows. init binds the record, fills that set and starts a one-second timer; each tick drops an
 * expired subscription and restarts limited packs whose period ended, so the queries read a record
 * that is kept current. In orderList the key and the count mean different things: the key says the
 * row was booked at some time, the count how many are booked in the present period of a limited
 * pack.
 */
#include "shop/purchase/shop_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "engine/core/number.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/red_point.h"
#include "shop/purchase/shop_ids.h"
#include "shop/purchase/shop_table_check.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;
using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;
using Config = GameGlobalEventConfig;

bool HasLimit(const GameConfig::Game_ShopCfg& row, ShopLimitType limit) {
    return std::find(row.ShopType.begin(), row.ShopType.end(), static_cast<int>(limit)) != row.ShopType.end();
}

// A template so that the order and subscription maps, both keyed by the id as text, share it. Keys
// that do not parse as a number are passed over.
template <typename Map>
bool AnyKeyInGroup(const Map& map, int group) {
    for (const auto& entry : map) {
        const auto id = eng::number::ParseInt(entry.first);
        if (id && ShopIds::GroupOf(*id) == group) return true;
    }
    return false;
}

// The row belongs to the table, so callers must not free it. Null must be expected, as when the
// table is not loaded.
GameConfig::Game_ShopCfg* ShopRow(int id) {
    auto& table = GameConfig::ConfigData::game_shop;
    if (!table) {
        QuenraLogger::LogError(fmt::format("Game_ShopCfg 不存在当前 id:{0}", id));
        return nullptr;
    }
    return table->GetById(id);
}

}  // namespace

ShopController::ShopController() : ownerId_(eng::NextObjectId()) {}

ShopController::~ShopController() {
    // HasInstance is asked first so that teardown does not reach for a manager that is not there.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(ownerId_);
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(ownerId_);
}

ShopSaveData& ShopController::Record() {
    // a page asking before start-up's Init still reads the one record
    if (shopSaveData == nullptr) shopSaveData = DataSaveManager::instance().GetData<ShopSaveData>();
    return *shopSaveData;
}

void ShopController::init() {
    QuenraLogger::Log("[ShopController][init]");
    shopSaveData = DataSaveManager::instance().GetData<ShopSaveData>();
    QuenraLogger::LogWarning("存檔：" + Record().ToJsonText());
    // Emptied first, so a second init over another table does not keep rows refused under the old
    // one.
    refusedRows_.clear();
    if (auto& table = GameConfig::ConfigData::game_shop) {
        const ShopTableReport report = CheckShopTable(table->GetAllNoSort());
        refusedRows_.insert(report.badLifeTime.begin(), report.badLifeTime.end());
    }
    UpdateUpgradeShops();
    OnLimitedGiftPackTick();
    RedPoint::Event badge;
    badge.key = RedPoint::Key::Shop_Item;
    // Goes by the key, not the count: the badge shows until the starter pack has been booked once.
    badge.has = !Record().orderList.contains(std::to_string(ShopIds::StarterPack));
    badge.id = ShopIds::StarterPack;
    PubSubManager::instance().Publish(Config::RedPoint_Set, badge);
    // `ownerId_` is the handle the destructor unregisters by; without that the timer would call
    // into a destroyed controller.
    TimerManager::instance().Register(1.0f, ownerId_, Orvane::TimerCallback(this, &ShopController::TimerCallback),
                                      true);
    SubscribeEvents();
    answers_ = {};
    // Captures no `this`: the controller is looked up when the delay ends.
    eng::tween::DelayedCall(2.0f, [] { ShopController::instance().RequestStore(); }, true);
}

bool ShopController::IsOnSale(const GameConfig::Game_ShopCfg& data) const { return !refusedRows_.contains(data.id); }

// A refused row stops here whatever its limits. The two limits are independent, and a row with
// neither can be bought again and again. OncePerId asks for the key alone, so a count put back to
// 0 still blocks the row.
bool ShopController::CheckCanBuy(const GameConfig::Game_ShopCfg& data) {
    if (!IsOnSale(data)) return false;
    ShopSaveData& record = Record();
    if (HasLimit(data, ShopLimitType::OncePerId) && record.orderList.contains(std::to_string(data.id))) return false;
    if (HasLimit(data, ShopLimitType::OncePerGroup)) {
        const int group = ShopIds::GroupOf(data.id);
        // a subscription row is limited by the subscriptions held, a one-off by what was booked
        const bool taken = data.LifeTime.empty() ? AnyKeyInGroup(record.orderList, group)
                                                 : AnyKeyInGroup(record.subscribeList, group);
        if (taken) return false;
    }
    return true;
}

// 0 covers both a row never booked and a limited pack whose count was reset; look for the key in
// orderList to tell them apart.
int ShopController::CheckOrderNum(std::string_view id) {
    const auto& orders = Record().orderList;
    const auto it = orders.find(std::string(id));
    return it == orders.end() ? 0 : it->second;
}

// Tells whether the subscription is held, not whether it is still running: an expired one is
// returned until the timer removes it. The pointer goes into the record and must not be kept past
// that removal.
const SubscribeItem* ShopController::CheckSubscribe(int id) {
    const auto& list = Record().subscribeList;
    const auto it = list.find(std::to_string(id));
    return it == list.end() ? nullptr : &it->second;
}

// An id that is not held counts as expired, and so does one whose end is exactly now.
bool ShopController::CheckIsExpire(std::string_view id) {
    const auto& list = Record().subscribeList;
    const auto it = list.find(std::string(id));
    // the server-corrected clock: a device clock set back must not keep a lapsed one
    return it == list.end() || TimerUtil::GetServerTimeStamp(true) >= it->second.endTime;
}

// Follows the entries held, so advertisements stay off until an expired subscription is cleaned
// up, not just until its end time.
bool ShopController::IsNotAD() {
    return std::any_of(ShopIds::kNoAdsSubscriptions.begin(), ShopIds::kNoAdsSubscriptions.end(),
                       [this](int id) { return CheckSubscribe(id) != nullptr; });
}

bool ShopController::HasPurchasedAnyItem() { return Record().total_pay_amount > 0; }

bool ShopController::IsLimitedGiftPackCanBuy(int shopId) {
    const auto* row = ShopRow(shopId);
    if (row == nullptr || row->LimitedInfo.empty()) return false;
    // The first number is the stock per period: with 2, counts 0 and 1 may buy and 2 may not. The
    // tick brings the count back to 0.
    return CheckOrderNum(std::to_string(shopId)) < row->LimitedInfo[0];
}

// The values are the ends of the running periods, as OnLimitedGiftPackTick settles them, not the
// time of a last purchase. An index other than 1 to 3 gives 0.
std::int64_t ShopController::GetLastLimitedGiftPackTime(int index) {
    switch (index) {
        case 1:
            return Record().lastDailyTimeStamp;
        case 2:
            return Record().lastWeeklyTimeStamp;
        case 3:
            return Record().lastMouthTimeStamp;
        default:
            return 0;
    }
}

bool ShopController::CheckGiftPackCanBuy(int shopId) {
    const auto* row = ShopRow(shopId);
    if (row == nullptr) return false;
    switch (shopId) {
        case ShopIds::DailyShopCfgId:
        case ShopIds::WeeklyShopCfgId:
        case ShopIds::MouthShopCfgId:
            return IsLimitedGiftPackCanBuy(shopId);
        // Answers for the upgrade packs as a whole: one left in the list is enough, and this row's
        // own limits are not asked.
        case ShopIds::FirstUpgradePack:
            return !upgradeShopCfgs.empty();
        case ShopIds::PassPremium:
        case ShopIds::FestivalEntry:
            // the season pass and the festival answer these themselves when they land
            return false;
        default:
            return CheckCanBuy(*row);
    }
}

// The bonus needs all three: not taken yet for this id, switched on in the configuration, and a
// first reward type above 0 in the row, so a list starting with 0 means no bonus.
bool ShopController::IsFirstPurchaseShop(int shopId) {
    const auto& ids = Record().firstPurchaseShopIds;
    if (std::find(ids.begin(), ids.end(), shopId) != ids.end()) return false;
    if (TeskConfig::data().PURCHASE_FIRST_REWARD != 1) return false;
    const auto* row = ShopRow(shopId);
    return row != nullptr && !row->FirstRewardType.empty() && row->FirstRewardType[0] > 0;
}

// Adding the id is what makes IsFirstPurchaseShop answer false from then on. A repeated call adds
// no duplicate but still saves.
void ShopController::SetFirstPurchaseShop(int shopId) {
    auto& ids = Record().firstPurchaseShopIds;
    if (std::find(ids.begin(), ids.end(), shopId) == ids.end()) ids.push_back(shopId);
    Record().SaveData();
}

// Reading clears the flag, so the override serves one call: the first gets "RandomGift", the next
// gets `defScene`. Call it once per opening and keep the result.
std::string ShopController::GetOpenSceneVal(const std::string& defScene) {
    const bool random = isOpenRandomGift;
    isOpenRandomGift = false;
    return random ? "RandomGift" : defScene;
}

// Unlike the flag above, this override is not used up by reading; it holds until it is set to an
// empty string.
std::string ShopController::GetUIShopTrachEventScene(const std::string& defSceneVal) const {
    return tempSceneVal.empty() ? defSceneVal : tempSceneVal;
}

void ShopController::TimerCallback() {
    // A tick before the record is bound does nothing, rather than load it through Record().
    if (shopSaveData == nullptr) return;
    for (const auto& [key, item] : shopSaveData->subscribeList) {
        if (CheckIsExpire(key)) {
            CleanUpSubscribe(item.id);
            // The call above erases from the map being walked, so the loop has to stop here. Other
            // expired entries wait for later ticks: three that lapse together take three seconds
            // to clear.
            break;
        }
    }
    OnLimitedGiftPackTick();
}

void ShopController::CleanUpSubscribe(int id) {
    auto& list = Record().subscribeList;
    // An id that is not held sends no messages. For one that is, the erase comes before both, so a
    // listener that asks CheckSubscribe or IsNotAD no longer finds it.
    if (list.erase(std::to_string(id)) == 0) return;
    PubSubManager::instance().Publish(Config::Shop_InfoUpDate);
    // The payload can be a null row, as when the table is not loaded, so listeners must test it.
    PubSubManager::instance().Publish(Config::Shop_BuyCharge, ShopRow(id));
}

void ShopController::OnLimitedGiftPackTick() {
    ShopSaveData& record = Record();
    const std::int64_t now = EventCalendar::Now();
    struct Pack {
        // A reference into the record, so an end moved by Settle lands in the save data and not in
        // a copy.
        std::int64_t& end;
        EventPeriod period;
        int id;
    };
    const Pack packs[] = {{record.lastDailyTimeStamp, EventPeriod::Daily(), ShopIds::DailyShopCfgId},
                          {record.lastWeeklyTimeStamp, EventPeriod::Weekly(), ShopIds::WeeklyShopCfgId},
                          {record.lastMouthTimeStamp, EventPeriod::Monthly(), ShopIds::MouthShopCfgId}};
    for (const Pack& pack : packs) {
        if (!EventCalendar::Settle(pack.end, pack.period, now)) continue;
        // the key stays: a once-per-id row stays sold, only the stock comes back
        if (auto it = record.orderList.find(std::to_string(pack.id)); it != record.orderList.end()) it->second = 0;
        // Inside the loop, so a tick in which no period restarts writes nothing. It is outside the
        // count's `if` because the new end must be kept even when the pack was never bought.
        record.SaveData();
    }
}

}  // namespace Orvane
