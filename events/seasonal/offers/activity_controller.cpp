/*
 * Pays out two treasures, each worth coins plus one randomly drawn prop. A collect method first
 * checks that its treasure is due, then marks it taken in the activity record and hands over to
 * Pay, which stores grant and mark in one commit before showing the reward. The mark has to
 * precede Pay, since Pay is what saves the record.
 */
#include "events/seasonal/offers/activity_controller.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "engine/system/random.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

constexpr int kCoin = 4;
// AddSpareItem, BreakItem, ClearNail
constexpr std::array<int, 3> kProps = {6, 7, 8};

// the player's level, as the level flow keeps it
int CurrentLevel() { return DataSaveManager::instance().GetData<PlayerSaveData>()->level; }

}  // namespace

// Fetches the record on first use, so the queries also work before Init has run.
ActivitySaveData& ActivityController::Record() const {
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<ActivitySaveData>();
    return *saveData;
}

void ActivityController::Init() { saveData = DataSaveManager::instance().GetData<ActivitySaveData>(); }

void ActivityController::Pay(int coins, std::function<void()> cb) {
    // The array's size bounds the draw, so a prop added to kProps joins it with no change here.
    const int prop = kProps[static_cast<std::size_t>(eng::random::Shared().Range(0, static_cast<int>(kProps.size())))];
    const std::vector<RewardInfo> rewards = {RewardInfo{kCoin, coins}, RewardInfo{prop, 1}};
    {
        SaveCommit commit("ActivityTreasure");
        RewardHelper::OnRewardSaveData(rewards, "");
        Record().SaveData();
        commit.End();
    }
    RewardHelper::OnRewardShowView(rewards, nullptr, std::move(cb), 1, "");
}

void ActivityController::CollectStartTreasureReward(std::function<void()> cb) {
    // Too few stars ends the call without running cb.
    if (!HasStarTreasureReward()) return;
    Record().starTreasureNum -= kStarsPerTreasure;
    Pay(10, std::move(cb));
}

bool ActivityController::HasLevelTreasureReward() const {
    const int level = CurrentLevel();
    const auto& collected = Record().levelTreasureCollectList;
    // The list holds the levels themselves: 20 passes while 20 is not in it, and 25 fails on 25 %
    // 10 = 5.
    return level % kLevelStep == 0 && std::find(collected.begin(), collected.end(), level) == collected.end();
}

void ActivityController::CollectLevelTreasureReward(std::function<void()> cb) {
    const int level = CurrentLevel();
    auto& collected = Record().levelTreasureCollectList;
    if (std::find(collected.begin(), collected.end(), level) != collected.end()) return;
    collected.push_back(level);
    Pay(20, std::move(cb));
}

}  // namespace Orvane
