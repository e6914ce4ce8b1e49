/*
 * Runs a time-limited shop on the device clock. Init reads the window from the config, registers a
 * one-second timer that keeps isOpen_ current, and groups the table rows. IsShow rebuilds lists_
 * from the festival groups, while the window is open, plus the always-on groups, and GetScollList
 * turns that result into cells. Buy hands the purchase to ShopController and finishes the work in
 * its callback. The saved record holds the daily pop-up flag and the row count behind the badge.
 * Until Init has run the groups are empty.
 */
#include "events/seasonal/festival/festival_controller.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/red_point.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/pages/skin_controller.h"
#include "shop/purchase/shop_completions.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;
using Track = GameTrackEventConfig;

// Sent as data to tracking and reward calls, so a change of spelling changes what they receive.
constexpr char kScene[] = "ChrismasShop";

// the device clock: the festival does not follow the server's
std::int64_t Now() { return TimerUtil::GetTimeStamp(true); }

const char* KindName(FestivalType type) {
    switch (type) {
        case FestivalType::None: return "None";
        case FestivalType::Christmas: return "Christmas";
        case FestivalType::Valentine: return "Valentine";
    }
    // ReadWindow casts the config number straight to the enum, so a kind such as 7 ends up here.
    return "Unknown";
}

// The pointers refer to rows of the config table, and the controller keeps them between calls, so
// they hold only while that table stays loaded. An absent table gives an empty list.
std::vector<const FestivalRow*> AllRows() {
    std::vector<const FestivalRow*> rows;
    if (const auto& table = GameConfig::ConfigData::game_festivalshop)
        for (const FestivalRow* row : table->GetAll()) rows.push_back(row);
    return rows;
}

int TableRowCount() { return static_cast<int>(AllRows().size()); }

// Id 0 means no shop row. Null here becomes a price of 0 in GetPrice and the festival row's own
// rewards in GetRewardInfoByCfg.
const GameConfig::Game_ShopCfg* ShopRow(int shopId) {
    const auto& table = GameConfig::ConfigData::game_shop;
    if (shopId == 0 || !table) return nullptr;
    return table->GetById(shopId);
}

std::vector<RewardInfo> Pair(const std::vector<int>& types, const std::vector<int>& amounts) {
    return Utils::GetRewardInfo(types, amounts).value_or(std::vector<RewardInfo>{});
}

}  // namespace

FestivalController::FestivalController() = default;

FestivalController::~FestivalController() {
    // The timer and the bus hold callbacks into this object, so both must let go of it. At
    // shutdown either manager may already be gone, hence the checks before instance().
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

ChristmasData& FestivalController::Record() const {
    // Fetched on first use, so a call made before Init still finds its record.
    if (data_ == nullptr) data_ = DataSaveManager::instance().GetData<ChristmasData>();
    return *data_;
}

void FestivalController::Init() {
    data_ = DataSaveManager::instance().GetData<ChristmasData>();
    ReadWindow();
    QuenraLogger::Log(TAG, fmt::format("当前节日：IsOpen:{0},Type:{1},时间：{2},{3}", isOpen_ ? "True" : "False",
                                       KindName(festivalType_),
                                       eng::calendar::FormatLocal(startTimeStamp_, "yyyy-MM-dd HH:mm:ss"),
                                       eng::calendar::FormatLocal(endTimeStamp_, "yyyy-MM-dd HH:mm:ss")));
    // Init can run again on the same object; dropping the old registrations first keeps one timer
    // and one daily handler.
    TimerManager::instance().UnRegister(GetInstanceId());
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &FestivalController::CheckWindow), true);
    PubSubManager::instance().unRegister(GetInstanceId());
    PubSubManager::instance().Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &FestivalController::OnNewDaily));
    isInit_ = true;
    // The flag must fall before TakeOpenRows, which returns early while it is set, and the rows
    // must be cleared because it appends.
    openRowsTaken_ = false;
    openRows_.clear();
    openGroups_.clear();
    TakeOpenRows();
    std::vector<const FestivalRow*> always;
    // Rows with a kind of 0 or less belong to no festival and stay on sale whatever the window
    // says.
    for (const FestivalRow* row : AllRows())
        if (row->FestivalType <= 0) always.push_back(row);
    unTimeLimitShopDir_ = GroupByRound(std::move(always));
    UpdateRedPoint();
}

// A window the backend sent wrong must not stop start-up: no festival opens this run.
void FestivalController::ReadWindow() {
    const auto& cfg = TeskConfig::data();
    const auto window = ParseFestivalWindow(cfg.FESTIVAL_TIME);
    // FESTIVAL needs two numbers, the switch and the kind; the size is checked before either is
    // indexed below.
    if (!window || cfg.FESTIVAL.size() < 2) {
        QuenraLogger::LogWarning(TAG, "Tesk 读取节日错误！");
        // isOpen_ starts out true and a second Init may find old values, so all are reset. With
        // isActive_ false, CheckWindow returns at once and cannot reopen the shop.
        isOpen_ = isActive_ = false;
        startTimeStamp_ = endTimeStamp_ = 0;
        festivalType_ = FestivalType::None;
        return;
    }
    startTimeStamp_ = window->start;
    endTimeStamp_ = window->end;
    isActive_ = cfg.FESTIVAL[0] == 1;
    festivalType_ = static_cast<FestivalType>(cfg.FESTIVAL[1]);
    isOpen_ = isActive_ && window->Contains(Now());
}

// Taken the first time the window is open, also when it opens while the game runs.
void FestivalController::TakeOpenRows() {
    // A kind of 0 or less is refused because its rows are already in the always-on groups and
    // would be listed twice.
    if (openRowsTaken_ || !isOpen_ || static_cast<int>(festivalType_) <= 0) return;
    openRowsTaken_ = true;
    for (const FestivalRow* row : AllRows())
        if (row->FestivalType == static_cast<int>(festivalType_)) openRows_.push_back(row);
    // Festival rows are grouped in id order, whatever order the table gives; the always-on rows
    // keep the table's order.
    std::stable_sort(openRows_.begin(), openRows_.end(), [](const FestivalRow* a, const FestivalRow* b) { return a->id < b->id; });
    openGroups_ = GroupByRound(openRows_);
}

// The start second counts and the end second does not: with an end of 100, the shop is open at 99
// and closed at 100. Rows once taken stay in openRows_ after closing, so readers must test isOpen_
// as well.
void FestivalController::CheckWindow() {
    if (!isActive_) return;
    isOpen_ = startTimeStamp_ <= Now() && Now() < endTimeStamp_;
    TakeOpenRows();
}

void FestivalController::OnNewDaily() {
    Record().isOpenToday = false;
    Record().SaveData();
}

bool FestivalController::IsSystemUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::ChrismasShop); }

bool FestivalController::IsPopup() const { return !Record().isOpenToday && isOpen_; }

void FestivalController::SetIsPopup(bool value) {
    // False does not bring the pop-up back; the flag falls again in OnNewDaily.
    if (!value) return;
    Record().isOpenToday = true;
    Record().SaveData();
}

// The group is the second entry of RewardInfo, so a row with fewer than two entries cannot match.
bool FestivalController::isInLimitTime(int groupId) const {
    if (!isOpen_) return false;
    return std::any_of(openRows_.begin(), openRows_.end(), [groupId](const FestivalRow* row) {
        return row->RewardInfo.size() >= 2 && row->RewardInfo[1] == groupId;
    });
}

// Builds the two tests that BuildOfferLists uses to pick rows. They capture nothing and look up
// skins and homes when called, so a list rebuilt after a purchase sees the new ownership.
FestivalOwnership FestivalController::Ownership() const {
    FestivalOwnership owned;
    // Goes from the first RewardInfo entry to its item, and from the item's param text to a skin
    // number. A break in that chain counts as not owned.
    owned.skinOwned = [](const FestivalRow& row) {
        if (row.RewardInfo.empty() || !GameConfig::ConfigData::game_itemprop) return false;
        const auto* item = GameConfig::ConfigData::game_itemprop->GetById(row.RewardInfo[0]);
        if (item == nullptr) return false;
        int skin = 0;
        const char* end = item->param.data() + item->param.size();
        // from_chars reads leading digits and does not throw: "31" gives 31, while an empty or
        // non-numeric text gives an error and so not owned.
        if (std::from_chars(item->param.data(), end, skin).ec != std::errc{}) return false;
        return SkinController::instance().IsUnlock(skin);
    };
    owned.homeOwned = [](const FestivalRow& row) {
        return row.RewardInfo.size() >= 2 && BuildHomeController::instance().IsHaveTimeLimtBuild(row.RewardInfo[1]);
    };
    return owned;
}

void FestivalController::UpdateFestivalShopList() {
    std::vector<const FestivalGroups*> maps;
    // a closed window sells none of its rows, as home building already says
    if (isOpen_ && !openGroups_.empty()) maps.push_back(&openGroups_);
    maps.push_back(&unTimeLimitShopDir_);
    lists_ = BuildOfferLists(maps, Ownership());
}

bool FestivalController::IsShow() {
    // GetScollList does not rebuild lists_, so this call, or UpdateFestivalShopList, has to come
    // first for the cells to match the current window and ownership.
    UpdateFestivalShopList();
    return !lists_.showList.empty();
}

std::vector<FestivalItemData> FestivalController::GetScollList() {
    const bool pad = !isOpen_ || festivalType_ == FestivalType::Valentine;
    return DisplayCells(lists_, pad, &FestivalController::GetPrice);
}

std::vector<RewardInfo> FestivalController::GetRewardInfoByCfg(const FestivalRow& row) const {
    // A shop row with the flag at 0 brings its own rewards; with another value, or without a shop
    // row, the festival row's lists apply.
    if (const auto* shop = ShopRow(row.ShopId); shop != nullptr && shop->IsNotUseReawrd == 0)
        return Pair(shop->RewardType, shop->RewardAmount);
    return Pair(row.RewardType, row.RewardAmount);
}

float FestivalController::GetPrice(int shopId) {
    const auto* shop = ShopRow(shopId);
    return shop == nullptr ? 0.0f : shop->Price;
}

const FestivalRow* FestivalController::PackForOrder(const GameConfig::Game_ShopCfg& shopRow, int pendingId) {
    // The pending row is looked up in the whole table rather than in the current offers, so an
    // order still finds its pack after the window has closed. It must also be sold by this shop
    // row, or the id belongs to another purchase.
    if (pendingId > 0 && GameConfig::ConfigData::game_festivalshop)
        if (const FestivalRow* pending = GameConfig::ConfigData::game_festivalshop->GetById(pendingId);
            pending != nullptr && pending->ShopId == shopRow.id)
            return pending;
    // The fallback searches what is on sale now, so the lists are rebuilt before the search.
    UpdateFestivalShopList();
    const FestivalRow* found = nullptr;
    for (const FestivalRow* row : lists_.showList) {
        if (row->ShopId != shopRow.id) continue;
        if (found != nullptr) return nullptr;  // two offers share the row: the order does not say which
        found = row;
    }
    return found;
}

void FestivalController::Buy(const FestivalRow* row, const GameConfig::Game_ShopCfg* shopRow) {
    const std::string scene = GetTrachEventScene(kScene);
    if (row == nullptr || shopRow == nullptr) {
        QuenraLogger::Log(TAG, fmt::format("配置为空, shopCfg: {0} , data.festivalShopCfg: {1}",
                                           shopRow ? std::to_string(shopRow->id) : "null",
                                           row ? std::to_string(row->id) : "null"));
        return;
    }
    // Recorded before the purchase starts, so the row is known while the order is pending; the
    // callback puts it back to -1.
    BuildHomeController::instance().UpdateShopCfgId(row->id);
    // The callback may run later, so it keeps the id and looks the row up again instead of holding
    // the pointer.
    const int rowId = row->id;
    ShopController::instance().Buy(*shopRow, [this, rowId](const GameConfig::Game_ShopCfg& bought) {
        // the home packs are granted by the shop's completion, in the purchase's own commit
        if (ShopCompletions::Has(bought.id)) return;
        const auto& table = GameConfig::ConfigData::game_festivalshop;
        const FestivalRow* festivalRow = table ? table->GetById(rowId) : nullptr;
        // With the flag at 1 the shop row leaves its rewards to the festival, so they are granted
        // here; otherwise a grant here would be a second one.
        if (bought.IsNotUseReawrd == 1 && festivalRow != nullptr) {
            const auto rewards = GetRewardInfoByCfg(*festivalRow);
            RewardHelper::OnRewardSaveData(rewards, kScene);
            RewardHelper::OnRewardShowView(rewards, nullptr, [] {}, bought.BoxId, "");
            BuildHomeController::instance().OnUpdateLimitBuild(rewards);
        }
        // Cleared only if it still names this row. If 102 was recorded while 101 was pending, the
        // callback for 101 leaves 102 in place.
        if (BuildHomeController::instance().Data().FestivalShopCfgId == rowId)
            BuildHomeController::instance().UpdateShopCfgId(-1);
        GameTrackEvent::TrackEvent(Track::FestivalPurchase, TrackProperties{{Track::pack_id, rowId}});
    }, scene);
}

void FestivalController::PurchaseShowEvent(const std::vector<FestivalItemData>& cells) const {
    std::vector<int> ids;
    // Cells without a row are skipped, and if no ids remain no event is sent.
    for (const auto& cell : cells)
        if (cell.festivalShopCfg != nullptr) ids.push_back(cell.festivalShopCfg->ShopId);
    if (!ids.empty()) GameTrackEvent::TrackEventPurchaseShow(ids, GetTrachEventScene(kScene));
}

void FestivalController::FestivalTaEvent(const std::string& path) const {
    GameTrackEvent::TrackEvent(Track::ChrismasShop, TrackProperties{{"path", path}});
}

// Reading does not use up the stored scene; it applies until SetTrachEventScene is given an empty
// text.
std::string FestivalController::GetTrachEventScene(const std::string& fallback) const {
    return tempSceneVal.empty() ? fallback : tempSceneVal;
}

void FestivalController::UpdateShopCnt() {
    Record().lastShopCnt = TableRowCount();
    Record().SaveData();
    UpdateRedPoint();
}

void FestivalController::UpdateRedPoint() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::CristmasBtn;
    // Any difference raises the badge, a shorter table included: 8 saved against 9 rows shows it,
    // 9 against 9 clears it. The count covers the whole table, not just the rows on sale.
    badge.has = Record().lastShopCnt != TableRowCount();
    badge.id = 0;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
