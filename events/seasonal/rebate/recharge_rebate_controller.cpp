/*
 * Counts store purchases, hands out the boxes they reach and moves on to the next round. Init
 * subscribes the handlers to the bus; after that each purchase, claim or page opening changes the
 * save record, saves it and publishes the badge again. A box's state is not stored but worked out
 * from the purchase count, the row's PayTime and the list of claimed ids. The round advances only
 * on a new-day event, once the current round is wholly claimed and the table has rows for the
 * next.
 */
#include "events/seasonal/rebate/recharge_rebate_controller.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/red_point.h"
#include "lobby/home/open_page.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The pointers lead into the config table and hold only while it stays loaded. A missing table
// gives the same empty list as a round without rows.
std::vector<const GameConfig::Game_RechargeRebateCfg*> RoundRows(int round) {
    std::vector<const GameConfig::Game_RechargeRebateCfg*> rows;
    if (const auto& table = GameConfig::ConfigData::game_rechargerebate) {
        for (const auto* row : table->GetAllNoSort())
            if (row->Round == round) rows.push_back(row);
    }
    return rows;
}

}  // namespace

RechargeRebateController::RechargeRebateController() = default;

RechargeRebateController::~RechargeRebateController() {
    // The bus may already be gone when this singleton is destroyed, hence the check before it is
    // used. One call with the instance id stands for the subscriptions made in Init.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

RechargeRebateSaveData& RechargeRebateController::Record() const {
    if (data == nullptr) data = DataSaveManager::instance().GetData<RechargeRebateSaveData>();
    return *data;
}

void RechargeRebateController::Init() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &RechargeRebateController::OnSecondDay));
    bus.Register(Ev::Shop_BuySuccess, *this, PlainHandler(this, &RechargeRebateController::UpdatePayCnt));
    bus.Register(Ev::RechargeRebate_Openpage, *this, PlainHandler(this, &RechargeRebateController::OpenRechargeRebatePage));
    data = DataSaveManager::instance().GetData<RechargeRebateSaveData>();
    Record().ToLog("充值返利数据");
    // Sends the first badge 1.5 seconds after Init; later ones follow a purchase, a claim or the
    // opening of the page.
    eng::tween::DelayedCall(1.5f, [this] { PublishBadge(); }, true, this);
}

bool RechargeRebateController::IsUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::RechargeRebate); }

bool RechargeRebateController::IsShowRechargeRebateEnter() const {
    QuenraLogger::Log(TAG, "开始检查入口");
    // A wholly claimed round hides the entrance until OnSecondDay moves to a new one; after the
    // last round it stays hidden.
    return IsUnlock() && !IsGetAllRoundAward();
}

std::vector<const GameConfig::Game_RechargeRebateCfg*> RechargeRebateController::GetCurRoundInfo() const {
    return RoundRows(Record().round);
}

bool RechargeRebateController::IsGetAllRoundAward() const {
    const auto rows = GetCurRoundInfo();
    const auto& claimed = Record().getAwardList;
    // The check on rows matters: all_of is true for an empty range, so a round without rows would
    // otherwise pass as wholly claimed.
    if (claimed.empty() || rows.empty()) return false;
    return std::all_of(rows.begin(), rows.end(), [&](const auto* row) { return Holds(claimed, row->id); });
}

// Looks at the very next number only, so a gap in the table's rounds ends the sequence.
bool RechargeRebateController::IsHaveNextRound() const { return !RoundRows(Record().round + 1).empty(); }

RechargeRebateController::AwardBoxState RechargeRebateController::GetBoxState(int id) const {
    const auto& table = GameConfig::ConfigData::game_rechargerebate;
    const auto* row = table ? table->GetById(id, false) : nullptr;
    // The count is tested before the claim, so a claimed box reads as Locked once a new round has
    // set the count back below its PayTime. IsGetAllRoundAward goes by the claimed list instead
    // and does not depend on the count.
    if (row == nullptr || Record().payCnt < row->PayTime) return AwardBoxState::Locked;
    if (Holds(Record().getAwardList, id)) return AwardBoxState::Claimed;
    return AwardBoxState::Claimable;
}

bool RechargeRebateController::IsCanGetAward() const {
    const auto rows = GetCurRoundInfo();
    return std::any_of(rows.begin(), rows.end(), [this](const auto* row) { return GetBoxState(row->id) == AwardBoxState::Claimable; });
}

// Takes the first locked row, which is the nearest box as long as PayTime rises in file order.
// With boxes at 1, 2, 3, 5 and 8 and a count of 4, it gives 5 - 4 = 1. 0 means no box is locked or
// the round has no rows.
int RechargeRebateController::GetNextAwardVal() const {
    for (const auto* row : GetCurRoundInfo())
        if (GetBoxState(row->id) == AwardBoxState::Locked) return row->PayTime - Record().payCnt;
    return 0;
}

void RechargeRebateController::UpdatePayCnt() {
    // Purchases made while locked are lost to the rebate; they are not added later.
    if (!IsUnlock()) return;
    Record().payCnt += 1;
    Record().SaveData();
    PublishBadge();
}

void RechargeRebateController::ReceiveAward(std::function<void()> cb) {
    const auto rows = GetCurRoundInfo();
    if (rows.empty()) return;
    std::vector<RewardInfo> rewards;
    // Kept for the analytics events, which are sent after the commit, when these boxes no longer
    // read as Claimable.
    std::vector<const GameConfig::Game_RechargeRebateCfg*> claimed;
    {
        // the boxes' rewards and their claim reach the store together
        SaveCommit commit("RechargeRebateClaim");
        // With a count of 3 in a round opening at 1, 2 and 3 and paying 10, 20 and 30, this
        // gathers three boxes worth 60. Adding the id turns the box to Claimed at once, so a
        // second call finds nothing to pay.
        for (const auto* row : rows) {
            if (GetBoxState(row->id) != AwardBoxState::Claimable) continue;
            const auto infos = Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{});
            rewards.insert(rewards.end(), infos.begin(), infos.end());
            Record().getAwardList.push_back(row->id);
            claimed.push_back(row);
        }
        RewardHelper::OnRewardSaveData(rewards, kScene);
        Record().SaveData();
        commit.End();
    }
    for (const auto* row : claimed)
        GameTrackEvent::TrackEvent("ChargeRewards_rank", TrackProperties{{"theme_id", row->Round}, {"rank_num", row->Level}});
    // With nothing to pay no page is shown and cb does not run, though the badge and the home
    // buttons are still refreshed.
    if (!rewards.empty()) RewardHelper::OnRewardShowView(rewards, nullptr, std::move(cb), 1, "");
    PublishBadge();
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
}

void RechargeRebateController::OpenRechargeRebatePage() {
    OpenPageByName(UIConfig::UIGiftRechargeRebatePage, std::make_shared<UIVo>());
    // Once this is set, the badge shows only while a box can be claimed.
    Record().isOpenView = true;
    Record().SaveData();
    PublishBadge();
}

void RechargeRebateController::OnSecondDay() {
    QuenraLogger::Log(TAG, "重置数据 充值返利");
    // Both checks read the old round, so they come before any change. With boxes unclaimed or no
    // further round, the record stays as it is.
    if (!IsGetAllRoundAward() || !IsHaveNextRound()) return;
    RechargeRebateSaveData& r = Record();
    // Brings the badge condition back for the new round until its page is opened.
    r.isOpenView = false;
    r.round += 1;
    // Purchases beyond the last box go with the old round. The claimed list is kept, so row ids
    // must be unique across rounds or a new box would already count as claimed.
    r.payCnt = 0;
    r.SaveData();
}

void RechargeRebateController::PublishBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::RechargeRebate;
    badge.has = IsShowRedPoint();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
