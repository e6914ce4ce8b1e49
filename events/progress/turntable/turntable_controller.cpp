/*
 * Runs two prize wheels: it collects points towards a spin, draws prizes not yet won in the
 * current cycle, and pays a chest after every kChestEvery spins of a wheel. Init groups the config
 * rows by wheel; the draws then read those groups and keep all progress in the shared save record.
 * A spin or chest is granted and saved first, and its result carries a showAction that only opens
 * the reward page. Paid spins are booked by CompletePaidSpin and wait in a queue until the
 * purchase event arrives in OnBuyCharge.
 */
#include "events/progress/turntable/turntable_controller.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/weekly_task_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "engine/system/random.h"
#include "events/progress/turntable/turntable_draw.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/widgets/red_point.h"
#include "shop/pages/card_helpers.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

// A marked wheel prize, once won, is held back for at most this many later tests and only up to a
// level limit. CheckGuarante applies both limits, and whichever runs out first ends the exclusion.
constexpr int kWheelExclusions = 3;
constexpr int kWheelExclusionLevels = 4;
constexpr int kChestExclusions = 5;
// Set far beyond the player's level so that, for chests, the exclusion count is what normally ends
// the hold.
constexpr int kChestExclusionLevel = 99999;

int PlayerLevel() { return DataSaveManager::instance().GetData<PlayerSaveData>()->level; }

// The save record's maps are keyed by text, so wheel types and row ids go through here for both
// reads and writes.
std::string Key(int n) { return std::to_string(n); }

const char* SourceOf(int collectType) {
    switch (collectType) {
        case 0: return "Zhuanpan";
        case 1: return "Ad";
        case 2: return "Purchase";
        default: return "";
    }
}

// Pairs types with amounts up to the shorter list, so an unmatched entry is dropped rather than
// read out of range. Types [1,3] with amounts [300,2] and multi 2 give 600 of type 1 and 4 of type
// 3.
template <class Row>
std::vector<RewardInfo> RowRewards(const Row& row, int multi) {
    std::vector<RewardInfo> rewards;
    const std::size_t n = std::min(row.RewardType.size(), row.RewardAmount.size());
    for (std::size_t i = 0; i < n; ++i) rewards.push_back({row.RewardType[i], multi * row.RewardAmount[i], 0});
    return rewards;
}

// Clearing first keeps a repeated Init from listing rows twice. The stable sort leaves rows with
// equal Sort in table order. The groups only point at rows, so the config table must stay loaded
// while they are in use.
template <class Row>
void GroupByWheel(const std::vector<Row*>& rows, std::map<int, std::vector<const Row*>>& wheels) {
    wheels.clear();
    for (const Row* row : rows) wheels[row->Type].push_back(row);
    for (auto& [wheel, list] : wheels) {
        std::stable_sort(list.begin(), list.end(), [](const Row* a, const Row* b) { return a->Sort < b->Sort; });
    }
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

TurntableController::TurntableController() = default;

TurntableController::~TurntableController() {
    // Asks whether the bus still exists first, since it may already be gone when the program shuts
    // down.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

TurntableSaveData& TurntableController::Record() const {
    // Fetched on first use, so getters also work before Init has run.
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<TurntableSaveData>();
    return *saveData;
}

void TurntableController::Init() {
    saveData = DataSaveManager::instance().GetData<TurntableSaveData>();
    if (auto& table = GameConfig::ConfigData::game_turntable) GroupByWheel(table->GetAll(), turntableCfgDic);
    if (auto& table = GameConfig::ConfigData::game_turntablebox) GroupByWheel(table->GetAll(), turntableBoxCfgDic);
    for (int wheel : {kNormalWheel, kPaidWheel}) {
        // Only logs: a wheel without prize rows later gets a null list, and its spins are refused.
        if (!turntableCfgDic.contains(wheel) || !turntableBoxCfgDic.contains(wheel)) {
            QuenraLogger::LogError(TAG, fmt::format("wheel {0} has no prize or chest rows", wheel));
        }
    }
    PubSubManager::instance().Register(Ev::Shop_BuyCharge, *this,
                                       PayloadHandler(this, &TurntableController::OnBuyCharge));
    PublishBadge();
}

void TurntableController::PublishBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::Turntable_Btn;
    badge.has = IsFree();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

void TurntableController::AddCurrentProgress(int num) {
    TurntableSaveData& record = Record();
    record.currentProgress += num;
    // The check for a positive maximum comes first, which also keeps the remainder from dividing
    // by zero. With a maximum of 10, landing on 10 or 20 arms the automatic popup, while 11 leaves
    // the flag as it was.
    if (record.maxProgress > 0 && record.currentProgress >= record.maxProgress &&
        record.currentProgress % record.maxProgress == 0) {
        record.isAutoPop = true;
    }
    record.SaveData();
    PublishBadge();
}

void TurntableController::FillCurrentProgress() {
    TurntableSaveData& record = Record();
    // Sets the count rather than adding to it, so progress already above the maximum comes down to
    // it.
    record.currentProgress = record.maxProgress;
    record.isFree = true;
    record.isAutoPop = true;
    record.SaveData();
    PublishBadge();
}

int TurntableController::GetCurrentProgress() const { return Record().currentProgress; }
int TurntableController::GetMaxProgress() const { return Record().maxProgress; }
int TurntableController::GetRemainProgress() const {
    return std::max(Record().maxProgress - Record().currentProgress, 0);
}
// Worked out from the two counts; the record's isFree flag plays no part.
bool TurntableController::IsFree() const { return Record().currentProgress >= Record().maxProgress; }
// The flag alone is not enough: it can still be set after the points were spent, and then nothing
// should pop up.
bool TurntableController::IsAutoPop() const { return Record().isAutoPop && IsFree(); }

void TurntableController::SetAutoPop() {
    // Returns early so that a flag already cleared does not cause another save.
    if (!Record().isAutoPop) return;
    Record().isAutoPop = false;
    Record().SaveData();
}

void TurntableController::ClearCollectTurntableIdsDic() {
    // Empties only the won prizes. Spin counts, paid chests and exclusions carry over, so progress
    // towards the next chest survives a new cycle.
    for (auto& [wheel, ids] : Record().collectIdDic) ids.clear();
    Record().SaveData();
}

const std::vector<const TurntableController::WheelRow*>* TurntableController::GetTurntablCfgsByType(int type) const {
    const auto it = turntableCfgDic.find(type);
    return it == turntableCfgDic.end() ? nullptr : &it->second;
}

const std::vector<const TurntableController::ChestRow*>* TurntableController::GetTurntablBoxCfgsByType(
    int type) const {
    const auto it = turntableBoxCfgDic.find(type);
    return it == turntableBoxCfgDic.end() ? nullptr : &it->second;
}

// Returns a copy, so a list taken before a spin does not change when that spin adds its prize.
std::vector<int> TurntableController::GetCollectTurntableIdList(int type) const {
    const auto it = Record().collectIdDic.find(Key(type));
    return it == Record().collectIdDic.end() ? std::vector<int>{} : it->second;
}

bool TurntableController::IsCollected(int type, int id) const { return Contains(GetCollectTurntableIdList(type), id); }

bool TurntableController::IsAllCollected(int type) const {
    const auto* rows = GetTurntablCfgsByType(type);
    const std::size_t count = rows ? rows->size() : 0;
    // A wheel without rows counts as fully collected, because 0 >= 0 holds.
    return GetCollectTurntableIdList(type).size() >= count;
}

// Excludes a row while its entry has exclusions left and the player has not gone past its
// level; a lapsed entry is dropped. Only rows actually tested count an exclusion down.
bool TurntableController::CheckGuarante(int id, bool isBox) {
    auto& entries = isBox ? Record().guaranteBoxDic : Record().guaranteDic;
    const auto it = entries.find(Key(id));
    if (it == entries.end()) return false;
    TurntableGuaranteInfo& entry = it->second;
    // A prize won at level 20 is stored with num 3 and releaseLevel 24. It stays excluded through
    // level 25 (24 >= 24) and lapses at level 26, or earlier, once three tests have brought num to
    // 0. The change is made in memory only; the caller's later SaveData stores it.
    if (entry.releaseLevel >= PlayerLevel() - 1 && entry.num > 0) {
        entry.num -= 1;
        QuenraLogger::Log(TAG, fmt::format("保底次数限制 id:{0}  num:{1}  releaseLevel:{2}", id, entry.num,
                                           entry.releaseLevel));
        return true;
    }
    entries.erase(it);
    QuenraLogger::Log(TAG, fmt::format("保底重置 id:{0}", id));
    return false;
}

// Books one spin without announcing it, because Collect and the purchase path announce at
// different moments. With no rows or nothing left to win it returns isSuccess false before any
// exclusion is counted down.
TurntableController::Spin TurntableController::SpinRecords(int type, int multi, int collectType, SpinPrice price) {
    Spin spin;
    spin.collectType = collectType;
    spin.result.type = type;
    TurntableSaveData& record = Record();
    const auto* rows = GetTurntablCfgsByType(type);
    const std::vector<int> won = GetCollectTurntableIdList(type);
    if (rows == nullptr || won.size() >= rows->size()) {
        QuenraLogger::Log(TAG, "已经全部领取了！");
        return spin;
    }
    std::vector<const WheelRow*> candidates;
    for (const WheelRow* row : *rows) {
        if (!Contains(won, row->id)) candidates.push_back(row);
    }
    // when the exclusions leave nothing, the prize still comes from the rows not yet won
    const std::vector<const WheelRow*> notWon = candidates;
    // Walks backwards so that erasing a row does not shift those still to be tested. Prizes
    // already won were filtered out above, so their exclusions are not used up here.
    for (std::size_t i = candidates.size(); i-- > 0;) {
        if (CheckGuarante(candidates[i]->id, false)) candidates.erase(candidates.begin() + static_cast<long>(i));
    }
    if (candidates.empty()) candidates = notWon;
    const WheelRow* chosen = nullptr;
    // The very first spin on either wheel gives row 1 if it is among the candidates; otherwise the
    // normal weighted draw decides.
    if (record.totalCollectNum == 0) {
        const auto first = std::find_if(candidates.begin(), candidates.end(), [](const WheelRow* r) { return r->id == 1; });
        if (first != candidates.end()) chosen = *first;
    }
    // There is a row to draw from here: fewer prizes are recorded as won than the wheel has rows,
    // and an emptied list was refilled from notWon.
    if (chosen == nullptr) chosen = DrawByRatio(candidates, eng::random::Shared(), TAG);

    const std::vector<RewardInfo> rewards = RowRewards(*chosen, multi);
    {
        // the prize, the wheel's counts and the points taken reach the disk together
        SaveCommit commit("TurntableSpin");
        RewardHelper::OnRewardSaveData(rewards, SourceOf(collectType));
        record.collectIdDic[Key(type)].push_back(chosen->id);
        record.progressDic[Key(type)] += 1;
        if (chosen->Guarante == 1) {
            record.guaranteDic[Key(chosen->id)] = {kWheelExclusions, PlayerLevel() + kWheelExclusionLevels};
            QuenraLogger::Log(TAG, fmt::format("添加保底 id:{0}", chosen->id));
        }
        record.totalCollectNum += 1;
        // Only a spin paid with points costs progress, and the surplus is kept: 12 points with a
        // maximum of 10 leave 2.
        if (price == SpinPrice::Points) record.currentProgress = std::max(record.currentProgress - record.maxProgress, 0);
        record.SaveData();
        DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Turntable, 1, 0);
        commit.End();
    }
    // Follows the commit because the points just taken may have ended the free spin that the badge
    // shows.
    PublishBadge();
    spin.result.isSuccess = true;
    spin.result.id = chosen->id;
    const int boxId = chosen->BoxId;
    // Captures copies instead of the row or the controller, so the action can be kept and run
    // later. The prize is already granted by then.
    spin.result.showAction = [rewards, boxId] {
        RewardHelper::OnRewardShowView(
            rewards, [] { PubSubManager::instance().Publish(Ev::EventID_Turntable_RollRewardStart); },
            [] { PubSubManager::instance().Publish(Ev::EventID_Turntable_RollRewardEnd); }, boxId, "");
    };
    return spin;
}

void TurntableController::Announce(const Spin& spin) const {
    PubSubManager::instance().Publish(Ev::EventID_Turntable_RollStart);
    // Only purchases are tracked as 2; spins from points and from ads both count as 1.
    GameTrackEvent::TrackEvent("Zhuanpan", {{"type", spin.collectType == 2 ? 2 : 1}});
}

TurntableCollectArgs TurntableController::Collect(int type, int multi, int collectType, SpinPrice price) {
    Spin spin = SpinRecords(type, multi, collectType, price);
    if (spin.result.isSuccess) Announce(spin);
    return spin.result;
}

void TurntableController::CompletePaidSpin() {
    // bought after the last prize of the cycle was won (or recovered at a later start): the
    // purchase is paid for, so a new cycle starts rather than the spin being refused
    if (IsAllCollected(kPaidWheel)) ClearCollectTurntableIdsDic();
    // The result is queued rather than announced, so OnBuyCharge can present it once the purchase
    // event comes in.
    Spin spin = SpinRecords(kPaidWheel, 1, 2, SpinPrice::Paid);
    if (spin.result.isSuccess) paidSpins_.push_back(std::move(spin.result));
}

void TurntableController::SetPaidSpinView(PaidSpinView view) { paidSpinView_ = std::move(view); }

void TurntableController::OnBuyCharge(const std::any& payload) {
    const auto* row = shop_cards::ShopRowOf(payload);
    if (row == nullptr || row->id != kPaidSpinShopId) return;
    // Drains the whole queue, so paid spins left over from earlier are presented too. Each result
    // is taken out before any callback runs, which keeps a nested purchase event from presenting
    // it twice.
    while (!paidSpins_.empty()) {
        TurntableCollectArgs result = std::move(paidSpins_.front());
        paidSpins_.pop_front();
        GameTrackEvent::TrackEvent("Zhuanpan", {{"type", 2}});
        // The view returns true when it takes over the result. Without a view, or when it
        // declines, the reward page opens directly and no roll start is published.
        if (paidSpinView_ && paidSpinView_(result)) {
            PubSubManager::instance().Publish(Ev::EventID_Turntable_RollStart);
            continue;
        }
        if (result.showAction) result.showAction();
    }
}

TurntableBoxCollectArgs TurntableController::CollectBox(int type) {
    TurntableBoxCollectArgs result;
    result.type = type;
    // a chest is paid once for its spin count, however often the page asks
    if (!IsRewardBox(type)) return result;
    const auto* rows = GetTurntablBoxCfgsByType(type);
    if (rows == nullptr || rows->empty()) {
        QuenraLogger::LogError(TAG, fmt::format("wheel {0} has no chest rows", type));
        return result;
    }
    std::vector<const ChestRow*> candidates = *rows;
    // Uses the same backward walk as the wheel, but against the chest exclusions, which are stored
    // separately, so equal ids in the two tables do not clash.
    for (std::size_t i = candidates.size(); i-- > 0;) {
        if (CheckGuarante(candidates[i]->id, true)) candidates.erase(candidates.begin() + static_cast<long>(i));
    }
    // a chest earned is paid even when every row is still excluded
    if (candidates.empty()) candidates = *rows;
    const ChestRow* chosen = DrawByRatio(candidates, eng::random::Shared(), TAG);
    const std::vector<RewardInfo> rewards = RowRewards(*chosen, 1);
    TurntableSaveData& record = Record();
    {
        SaveCommit commit("TurntableChest");
        RewardHelper::OnRewardSaveData(rewards, "Zhuanpan");
        // Marks this spin count as paid in the same commit as the reward, so a grant is not saved
        // without the mark that stops a second one.
        SetRewardBoxCollect(type, GetProgressInt(type));
        if (chosen->Guarante == 1) {
            record.guaranteBoxDic[Key(chosen->id)] = {kChestExclusions, kChestExclusionLevel};
            QuenraLogger::Log(TAG, fmt::format("宝箱添加保底 id:{0}", chosen->id));
        }
        record.totalCollectBoxNum += 1;
        record.SaveData();
        commit.End();
    }
    result.isSuccess = true;
    result.id = chosen->id;
    const int boxId = chosen->BoxId;
    result.showAction = [rewards, boxId] {
        // Passes no start callback, so a chest publishes only the reward end event.
        RewardHelper::OnRewardShowView(
            rewards, nullptr, [] { PubSubManager::instance().Publish(Ev::EventID_Turntable_RollRewardEnd); }, boxId,
            "");
    };
    return result;
}

int TurntableController::GetProgressInt(int type) const {
    const auto it = Record().progressDic.find(Key(type));
    return it == Record().progressDic.end() ? 0 : it->second;
}

float TurntableController::GetProgress(int type) const {
    // Falls back to 0 on reaching a chest: if kChestEvery were 5, 4 spins would give 0.8, 5 would
    // give 0 and 7 would give 0.4.
    return static_cast<float>(GetProgressInt(type) % kChestEvery) / static_cast<float>(kChestEvery);
}

bool TurntableController::IsRewardBox(int type) const {
    const int spins = GetProgressInt(type);
    // A chest is on offer only while the count stands exactly on a multiple, so it has to be
    // collected before the wheel's next spin. Zero is ruled out separately because its remainder
    // is 0 too.
    if (spins <= 0 || spins % kChestEvery != 0) return false;
    const auto it = Record().boxCollectDic.find(Key(type));
    // If kChestEvery were 5, 10 spins with [5] recorded would still offer a chest; once CollectBox
    // adds 10, the answer turns false.
    return it == Record().boxCollectDic.end() || !Contains(it->second, spins);
}

void TurntableController::SetRewardBoxCollect(int type, int progress) {
    // Does not save by itself; CollectBox calls it inside its commit and saves the record
    // afterwards.
    Record().boxCollectDic[Key(type)].push_back(progress);
}

}  // namespace Orvane
