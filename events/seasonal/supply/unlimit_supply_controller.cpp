/*
 * Keeps the weekly chain in one saved record and makes its grants. Init reads the tables and makes
 * up for a missed reset; a one-second tick and the new-day message then look for the next one.
 * ClaimStep sends a free or advertisement step to ClaimCurrentStep and a paid one to the store,
 * whose completion comes back through BuyFinishResult and then OnBuyCharge. The tables have to be
 * loaded before Init, the one place that reads the step count and the bar's limits.
 */
#include "events/seasonal/supply/unlimit_supply_controller.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/red_point.h"
#include "lobby/home/open_page.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_table_check.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr int kMonday = 1;
constexpr int kSaturday = 6;
constexpr int kSunday = 0;

std::int64_t Now() { return EventCalendar::Now(); }

std::int64_t ThisSaturday(std::int64_t now) { return EventCalendar::WeekdayMidnight(now, kSaturday); }

// Monday after this week's Saturday, by the calendar: a weekend of a clock change is not 48 hours.
std::int64_t NextMonday(std::int64_t now) { return eng::calendar::LocalMidnightDaysAfter(ThisSaturday(now), 2); }

// Called after the chain has moved, so the first claim after a reset reports level 1.
void TrackClaim(int level) { GameTrackEvent::TrackEvent("UnlimitPack_rewards", TrackProperties{{"rank_num", level}}); }

}  // namespace

UnlimitSupplyController::UnlimitSupplyController() = default;

UnlimitSupplyController::~UnlimitSupplyController() {
    // At shutdown the other singletons may be gone already, so each is asked for before it is
    // used.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

// The pointer is fetched at the first use and then kept, so the getters work before Init too. It
// is mutable because const readers fill it.
UnlimitSupplySaveData& UnlimitSupplyController::Record() const {
    if (data == nullptr) data = DataSaveManager::instance().GetData<UnlimitSupplySaveData>();
    return *data;
}

void UnlimitSupplyController::Init() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &UnlimitSupplyController::OnSecondDay));
    bus.Register(Ev::UnlimitSupple_Openpage, *this, PlainHandler(this, &UnlimitSupplyController::OpenUnlimitSupplyPage));
    bus.Register(Ev::Shop_BuyCharge, *this, PayloadHandler(this, &UnlimitSupplyController::OnBuyCharge));
    data = DataSaveManager::instance().GetData<UnlimitSupplySaveData>();
    UnlimitSupplySaveData& r = Record();
    const std::int64_t now = Now();
    r.endTimeStamp = ThisSaturday(now);
    // Filled only while it is 0. Overwriting it at each start would erase a Monday that passed
    // while the app was closed, and CatchUp below would find nothing to reset.
    if (r.nextStartTime == 0) r.nextStartTime = NextMonday(now);
    r.SaveData();
    ReadTables();
    CatchUp();
    r.ToLog("无尽补给数据");
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &UnlimitSupplyController::CatchUp),
                                      true);
    eng::tween::DelayedCall(1.5f, [this] { PublishBadge(); }, true, this);
}

void UnlimitSupplyController::ReadTables() {
    cfgList.clear();
    if (const auto& table = GameConfig::ConfigData::game_unlimitsupply) {
        for (const auto* row : table->GetAllNoSort()) cfgList.push_back(row);
    }
    // The row count serves as the highest id, so the ids have to run from 1 without gaps. An empty
    // or absent table still gives 1.
    maxSupplyId = std::max(1, static_cast<int>(cfgList.size()));
    boxRewardInfoAry.clear();
    const auto& consts = GameConfig::ConfigData::game_const;
    if (const auto* row = consts ? consts->GetById(1, false) : nullptr) {
        const auto& award = row->unlimitsupple_box_awrd;
        // The first two numbers are the points per claim and the full bar, the rest pairs of item
        // and amount. The list 10, 30, 1, 100, 3, 2 gives 10 points a claim, a bar of 30 and a box
        // with 100 of item 1 and 2 of item 3.
        if (award.size() >= 2) {
            singleScore = award[0];
            // With a total of 0 the box would count as full at a score of 0.
            totalScore = std::max(1, award[1]);
        }
        if (award.size() > 2) {
            const std::vector<int> pairs(award.begin() + 2, award.end());
            boxRewardInfoAry = Utils::GetRewardInfoByAry(pairs).value_or(std::vector<RewardInfo>{});
        }
    }
}

bool UnlimitSupplyController::IsUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::UnlimitSupply); }

bool UnlimitSupplyController::IsShowUnlimitSupplyEnter() const {
    if (!IsUnlock()) return false;
    const std::int64_t now = Now();
    const int weekday = eng::calendar::LocalWeekday(now);
    // The weekday closes the weekend; the stamp also closes the entrance while the record still
    // holds the end of a past week.
    return weekday != kSunday && weekday != kSaturday && now <= Record().endTimeStamp;
}

void UnlimitSupplyController::OpenUnlimitSupplyPage() {
    OpenPageByName(UIConfig::UIGiftUnlimitSupplyPage, std::make_shared<UIVo>());
    // The mark is saved and lasts until Reset clears it, so the badge stays off after a restart in
    // the same week.
    Record().isOpenView = true;
    Record().SaveData();
    PublishBadge();
}

// Folds an id past the table back into the loop of 18 steps, 13 to 30. With 30 rows, 31 gives 0 +
// 13 = 13, 48 gives 17 + 13 = 30 and 49 gives 13 again. UpdateSupplyData moves from 30 to 13 as
// well, so the cards shown ahead agree with the chain after it wraps.
int UnlimitSupplyController::ConvertId(int checkId) const {
    if (checkId <= maxSupplyId) return checkId;
    // C++'s remainder keeps the dividend's sign, as the chain's numbering expects
    return ((checkId - 31) % 18) + kLoopStart;
}

// Takes the current id plus a card's offset, which may lie past the table. The answer is null when
// the row is missing, and callers have to test for it.
const GameConfig::Game_UnlimitSupplyCfg* UnlimitSupplyController::GetSupplyInfo(int id) const {
    const int converted = ConvertId(id);
    const auto& table = GameConfig::ConfigData::game_unlimitsupply;
    const auto* row = table ? table->GetById(converted, false) : nullptr;
    if (row == nullptr) QuenraLogger::LogWarning(TAG, fmt::format("no supply step {0} (shown as {1})", converted, id));
    return row;
}

// A paid step pays the shop row's rewards when that row's IsNotUseReawrd is 0. With the flag set,
// or without a shop row, the step's own rewards count.
std::vector<RewardInfo> UnlimitSupplyController::GetRewardInfoByCfg(const GameConfig::Game_UnlimitSupplyCfg* cfg) const {
    if (cfg == nullptr) return {};
    if (cfg->ShopId != 0) {
        const auto& shop = GameConfig::ConfigData::game_shop;
        const auto* row = shop ? shop->GetById(cfg->ShopId, false) : nullptr;
        if (row != nullptr && row->IsNotUseReawrd == 0) return RowRewards(*row, 1);
    }
    return Utils::GetRewardInfo(cfg->RewardType, cfg->RewardAmount).value_or(std::vector<RewardInfo>{});
}

// Looks at the six shown steps, not the whole table: if only steps 4, 9 and 15 are sold, a chain
// at step 4 shows 4 to 9 and answers the rows of 4 and 9.
std::vector<int> UnlimitSupplyController::GetAllShopId() const {
    std::vector<int> ids;
    const auto& shop = GameConfig::ConfigData::game_shop;
    for (int i = 0; i < kShownSteps; ++i) {
        const auto* step = GetSupplyInfo(CurSupplyId() + i);
        if (step == nullptr || step->ShopId == 0) continue;
        if (shop && shop->GetById(step->ShopId, false) != nullptr) ids.push_back(step->ShopId);
    }
    return ids;
}

// The level counts claims since the last reset and does not wrap with the step: with 30 rows, a
// claim at step 30 sets the step to 13 while the level still goes up by 1. The score may pass the
// total; OpenBox drops the excess.
void UnlimitSupplyController::UpdateSupplyData() {
    UnlimitSupplySaveData& r = Record();
    r.curSupplyId += 1;
    r.curScore += singleScore;
    r.level += 1;
    if (r.curSupplyId > maxSupplyId) r.curSupplyId = kLoopStart;
    r.SaveData();
}

void UnlimitSupplyController::ResetSuppleScore() {
    Record().curScore = 0;
    Record().SaveData();
}

std::vector<RewardInfo> UnlimitSupplyController::ClaimCurrentStep() {
    const auto* step = GetCurSuppleInfo();
    // A paid step leaves here before anything changes; its grant belongs to BuyFinishResult.
    if (step != nullptr && step->UnlockType == static_cast<int>(UnlockType::Pay)) return {};
    std::vector<RewardInfo> rewards = GetRewardInfoByCfg(step);
    {
        // The grant and the move share one commit, so a saved state never has the rewards with the
        // step still open, or the step gone without its rewards.
        SaveCommit commit("UnlimitSupplyClaim");
        RewardHelper::OnRewardSaveData(rewards, kScene);
        UpdateSupplyData();
        commit.End();
    }
    TrackClaim(SuppleLevel());
    return rewards;
}

void UnlimitSupplyController::ClaimStep(const std::string& scene, std::function<void(std::vector<RewardInfo>)> shown,
                                        eng::CancellationToken owner) {
    const auto* step = GetCurSuppleInfo();
    // A missing row is handled as a free step: it grants nothing, but the chain still moves on.
    const int type = step != nullptr ? step->UnlockType : static_cast<int>(UnlockType::Free);
    if (type == static_cast<int>(UnlockType::Pay)) {
        const auto& shop = GameConfig::ConfigData::game_shop;
        const auto* row = step->ShopId != 0 && shop ? shop->GetById(step->ShopId, false) : nullptr;
        if (row != nullptr) ShopController::instance().Buy(*row, nullptr, scene);
        return;
    }
    // ClaimCurrentStep reads the current step itself when this runs, which for an advertisement is
    // after the ad and not at the press.
    auto grant = [this, shown = std::move(shown)] {
        std::vector<RewardInfo> rewards = ClaimCurrentStep();
        if (shown) shown(std::move(rewards));
    };
    if (type == static_cast<int>(UnlockType::Ad)) {
        NimbetSDK::instance().ShowReward("Ad_Unlimitsupply", std::move(grant), nullptr, std::move(owner));
    } else {
        grant();
    }
}

std::vector<RewardInfo> UnlimitSupplyController::OpenBox() {
    if (!IsBoxFull()) return {};
    {
        SaveCommit commit("UnlimitSupplyBox");
        // Sets the score to 0 instead of subtracting the total, so 35 of 30 leaves nothing over.
        // Sharing the commit with the grant keeps a full bar from paying twice.
        ResetSuppleScore();
        RewardHelper::OnRewardSaveData(boxRewardInfoAry, kScene);
        commit.End();
    }
    return boxRewardInfoAry;
}

void UnlimitSupplyController::BuyFinishResult(const GameConfig::Game_ShopCfg& cfg) {
    QuenraLogger::Log(TAG, "无尽补给核销");
    int shown = -1;
    const GameConfig::Game_UnlimitSupplyCfg* step = nullptr;
    // Searches outward from the current step and stops at the first match. At step 4, a row sold
    // by step 9 is found at offset 5: step 9's rewards are granted and the chain stays at 4.
    for (int i = 0; i < kShownSteps && shown < 0; ++i) {
        const auto* s = GetSupplyInfo(CurSupplyId() + i);
        if (s != nullptr && s->ShopId == cfg.id) {
            shown = i;
            step = s;
        }
    }
    // These three fields carry the result to OnBuyCharge, which runs later and cannot tell from
    // the row alone which step was granted.
    boughtShopId = cfg.id;
    boughtAdvanced = false;
    if (step == nullptr) {
        // the chain moved past the row (a weekly reset since the order): the shop's grant of
        // the row's own rewards is all there is
        QuenraLogger::LogWarning(TAG, fmt::format("no shown supply step sells shop row {0}; its own rewards stand", cfg.id));
        boughtRewards = RowRewards(cfg, 1);
        return;
    }
    boughtRewards = GetRewardInfoByCfg(step);
    // a row that keeps its own rewards was already granted them by the shop
    if (cfg.IsNotUseReawrd == 1) RewardHelper::OnRewardSaveData(boughtRewards, kScene);
    // Only the current step may move the chain; moving it for a later card would skip steps that
    // were not claimed.
    if (shown == 0) {
        UpdateSupplyData();
        boughtAdvanced = true;
    }
}

// Clearing the id makes a second call for the same purchase answer an empty list, so one grant is
// shown once.
std::vector<RewardInfo> UnlimitSupplyController::TakeBoughtRewards(int shopId) {
    if (shopId != boughtShopId) return {};
    boughtShopId = 0;
    return std::exchange(boughtRewards, {});
}

void UnlimitSupplyController::OnBuyCharge(const std::any& payload) {
    // The cast needs exactly a non-const row pointer in the payload; with any other type the
    // message is ignored.
    const auto* row = std::any_cast<GameConfig::Game_ShopCfg*>(&payload);
    if (row == nullptr || *row == nullptr) return;
    const GameConfig::Game_ShopCfg& cfg = **row;
    // The last test lets through only the row BuyFinishResult noted and nobody has taken yet.
    if (cfg.id < kFirstShopId || cfg.id > kLastShopId || cfg.id != boughtShopId) return;
    if (boughtAdvanced) TrackClaim(SuppleLevel());
    // shown after the purchase's commit; the open page plays its claim animation when it closes
    RewardHelper::AddOnRewardQueue(TakeBoughtRewards(cfg.id), cfg.id, cfg.BoxId, kScene, "");
}

// Also drops a part-filled bar. Setting lastRestDataTime to now and nextStartTime to a later
// Monday makes the checks in CatchUp and OnSecondDay fail until that Monday.
void UnlimitSupplyController::Reset(std::int64_t now) {
    QuenraLogger::Log(TAG, "已重置无尽补给");
    UnlimitSupplySaveData& r = Record();
    r.endTimeStamp = ThisSaturday(now);
    r.nextStartTime = NextMonday(now);
    r.curScore = 0;
    r.level = 0;
    r.isOpenView = false;
    r.lastRestDataTime = now;
    r.curSupplyId = 1;
    r.SaveData();
}

void UnlimitSupplyController::CatchUp() {
    if (!IsUnlock()) return;
    const UnlimitSupplySaveData& r = Record();
    const std::int64_t now = Now();
    // Both halves are needed: the reset point has passed, and no reset was made since. For a point
    // last Monday and a last reset the week before, a start on Wednesday resets once; the next
    // tick finds the point in the future.
    if (r.nextStartTime <= now && r.lastRestDataTime < r.nextStartTime) Reset(now);
}

void UnlimitSupplyController::OnSecondDay() {
    if (!IsUnlock()) return;
    QuenraLogger::Log(TAG, "重置数据 无尽补给");
    const std::int64_t now = Now();
    const UnlimitSupplySaveData& r = Record();
    // on Monday once, whichever of the tick and the message came first
    const bool monday = eng::calendar::LocalWeekday(now) == kMonday && r.lastRestDataTime < EventCalendar::LocalMidnight(now);
    // Covers a new-day message on another weekday after a Monday without a reset.
    const bool missed = r.nextStartTime <= now && r.lastRestDataTime < r.nextStartTime;
    if (monday || missed) Reset(now);
}

void UnlimitSupplyController::PublishBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::UnlimitSupplyBtn;
    badge.has = !Record().isOpenView;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
