// The time-limited half of the home-building rules: the homes festivals and Easter hand
// out, their list, and the festival home packs settled at start-up.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_ports.h"

namespace Orvane {
namespace {

using GameConfig::Game_BuildCfg;
using Quenra::Utils::QuenraLogger;
using Events = GameGlobalEventConfig;

// The one group whose dates come from the Easter event; GetLimitTimeInfo() sends other groups to
// the festival.
constexpr int kEasterHome = 10009;

}  // namespace

// Works in two stages. The show list, one config row per time-limited home, is built once and kept
// while it is not empty. The display list is rebuilt on each call by pairing those rows with the
// player's progress, and is then sorted. Without a table the show list stays empty, and so does
// the result.
void BuildHomeController::UpdateTimeLimitDataList() {
    if (timeLimitShowList.empty() && Table() != nullptr) {
        std::vector<Game_BuildCfg*> rows(Table()->GetAll().begin(), Table()->GetAll().end());
        std::stable_sort(rows.begin(), rows.end(), [](const Game_BuildCfg* a, const Game_BuildCfg* b) { return a->id < b->id; });
        std::vector<int> order;
        std::map<int, Game_BuildCfg*> highest;
        for (Game_BuildCfg* row : rows) {
            if (row->buildType != static_cast<int>(BuildType::TimeLimit)) continue;
            // Keeps the row with the highest buildId of each group, whatever order the steps come
            // in: for steps 0, 1, 5, 2 the row of step 5 stays, because 2 is not greater than 5.
            // `order` remembers the groups by first appearance, which the map would lose.
            auto [it, added] = highest.emplace(row->group, row);
            if (added)
                order.push_back(row->group);
            else if (row->buildId > it->second->buildId)
                it->second = row;
        }
        for (int group : order) timeLimitShowList.push_back(highest[group]);
    }
    // The version goes up with each rebuild because the earlier list's pointers end here: clearing
    // displayEntries_ destroys the entries that homes not yet obtained were pointing at. A holder
    // of old rows can tell from the number that they are stale.
    ++timeLimitListVersion_;
    timeLimitItemDataList.clear();
    timeLimitItemDataList.reserve(timeLimitShowList.size());
    displayEntries_.clear();
    for (const Game_BuildCfg* row : timeLimitShowList) {
        BuildHomeDataProess* entry = GetProgressByGroup(row->group, BuildType::TimeLimit);
        if (entry == nullptr) {
            // shown only, never saved
            displayEntries_.push_back(std::make_unique<BuildHomeDataProess>());
            // The list keeps a raw pointer to this entry. As the entry is allocated on its own, it
            // stays put when displayEntries_ grows, and it lives until the next rebuild.
            entry = displayEntries_.back().get();
            entry->Group = row->group;
        }
        timeLimitItemDataList.push_back({entry, nullptr});
    }
    SortTimeLimitList();
}

// Splits the list into obtained homes and the rest, sorts each part by its own rule and joins
// them, obtained first. With 10003 and then 10002 obtained, the result is 10003, 10002, 10001.
void BuildHomeController::SortTimeLimitList() {
    const auto& seq = BuildHomeData->timeLimitBuildUnlockSeq;
    // A group that is missing from the unlock sequence gets the sequence's length as its position,
    // so it sorts behind those that are in it.
    auto position = [&seq](int group) {
        auto it = std::find(seq.begin(), seq.end(), group);
        return it == seq.end() ? seq.size() : static_cast<std::size_t>(it - seq.begin());
    };
    std::vector<FSBuildHomeItemData> obtained;
    std::vector<FSBuildHomeItemData> rest;
    for (const FSBuildHomeItemData& row : timeLimitItemDataList) {
        // Ownership is looked up again by group, because the row's pointer is set for homes not
        // obtained as well and cannot tell the two apart.
        const bool owned = GetProgressByGroup(row.BuildHomeDataProess->Group, BuildType::TimeLimit) != nullptr;
        (owned ? obtained : rest).push_back(row);
    }
    std::stable_sort(obtained.begin(), obtained.end(), [&](const auto& a, const auto& b) {
        return position(a.BuildHomeDataProess->Group) < position(b.BuildHomeDataProess->Group);
    });
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
        return a.BuildHomeDataProess->Group < b.BuildHomeDataProess->Group;
    });
    std::vector<FSBuildHomeItemData> sorted;
    sorted.reserve(timeLimitItemDataList.size());
    sorted.insert(sorted.end(), obtained.begin(), obtained.end());
    sorted.insert(sorted.end(), rest.begin(), rest.end());
    timeLimitItemDataList = std::move(sorted);
}

// Null also serves as the answer "not a time-limited home", which is how OnUpdateLimitBuild()
// separates homes from ordinary rewards. The result depends on UpdateTimeLimitDataList() having
// filled the list.
Game_BuildCfg* BuildHomeController::GetBuildCfgFromShowList(int group) const {
    for (Game_BuildCfg* row : timeLimitShowList)
        if (row->group == group) return row;
    return nullptr;
}

bool BuildHomeController::IsHaveTimeLimtBuild(int group) const {
    if (BuildHomeData == nullptr) return false;
    const auto& seq = BuildHomeData->timeLimitBuildUnlockSeq;
    return std::find(seq.begin(), seq.end(), group) != seq.end();
}

// A group enters the sequence at most once, and a repeated call returns without saving. The group
// is appended before InitData() so that the refresh already sees it, and the save comes last so
// that it covers both steps.
void BuildHomeController::UpdateTimeLimitData(int group) {
    if (IsHaveTimeLimtBuild(group)) return;
    BuildHomeData->timeLimitBuildUnlockSeq.push_back(group);
    InitData();
    BuildHomeData->SaveData();
}

// Obtains the homes named among the rewards, then moves the player to one of them. A home already
// owned is still listed as new and jumped to, though its progress is untouched.
void BuildHomeController::OnUpdateLimitBuild(const std::vector<RewardInfo>& rewardInfoAry) {
    newUnLockTimeLimit.clear();
    for (const RewardInfo& reward : rewardInfoAry) {
        if (GetBuildCfgFromShowList(reward.id) == nullptr) continue;
        UpdateTimeLimitData(reward.id);
        newUnLockTimeLimit.push_back(reward.id);
    }
    // Rewards without a home end here, so the current build type, the scene and the festival pages
    // stay as they were. The list of new homes has been emptied all the same.
    if (newUnLockTimeLimit.empty()) return;
    ChangeCurBuildType(BuildType::TimeLimit);
    // The lowest number wins, not the first reward: for 10003 followed by 10001 the unlock
    // sequence keeps that order but the jump goes to 10001.
    JumpByGroup(*std::min_element(newUnLockTimeLimit.begin(), newUnLockTimeLimit.end()), BuildType::TimeLimit);
    PubSubManager::instance().Publish(Events::EventID_Update_FestivalPage);
    PubSubManager::instance().Publish(Events::EventID_Update_Festival);
    isGetNewTimeLimit = true;
}

// The first value says whether the event is running, the second whether its entrance is shown.
// Festivals have no separate entrance state, so theirs is fixed to true.
std::pair<bool, bool> BuildHomeController::GetLimitTimeInfo(int groupdId) const {
    const HomeEventWindows& windows = LobbyPorts::Get<HomeEventWindows>();
    if (groupdId == kEasterHome) return {windows.IsEasterInActTime(), windows.IsEasterEntranceShown()};
    return {windows.IsFestivalInLimitTime(groupdId), true};
}

// Remembers the pack whose purchase was started last. It is only a hint when an order is settled:
// FestivalPackForOrder() uses it if that pack is sold by the paid shop row.
void BuildHomeController::UpdateShopCfgId(int id) {
    BuildHomeData->FestivalShopCfgId = id;
    BuildHomeData->SaveData();
}

const GameConfig::Game_FestivalShopCfg* HomeEventWindows::FestivalPackForOrder(const GameConfig::Game_ShopCfg& shopRow,
                                                                                int pendingId) {
    const auto& table = GameConfig::ConfigData::game_festivalshop;
    if (!table) return nullptr;
    // The pending row wins even if other rows share its ShopId, since it settles which one was
    // meant. With pack 1 on shop row 15001, pack 2 on 15002 and 2 pending, an order for 15001
    // fails this test and is found by the scan below.
    if (const auto* pending = table->GetById(pendingId); pending != nullptr && pending->ShopId == shopRow.id)
        return pending;
    const GameConfig::Game_FestivalShopCfg* found = nullptr;
    for (const auto* row : table->GetAll()) {
        if (row->ShopId != shopRow.id) continue;
        // A second match makes the order ambiguous, so nothing is chosen instead of guessing by
        // table order.
        if (found != nullptr) return nullptr;
        found = row;
    }
    return found;
}

// Tells beforehand what BuyFinishResult() would return, without changing anything. Both go through
// the same three questions in the same order (token already settled, pack found, shop row with
// rewards of its own), so a change to one has to be made in the other.
bool BuildHomeController::CanSettleFestivalOrder(const GameConfig::Game_ShopCfg& shopRow,
                                                 const std::string& purchaseToken) {
    const auto& settled = BuildHomeData->settledFestivalOrders;
    if (!purchaseToken.empty() && std::find(settled.begin(), settled.end(), purchaseToken) != settled.end()) return true;
    if (LobbyPorts::Get<HomeEventWindows>().FestivalPackForOrder(shopRow, BuildHomeData->FestivalShopCfgId) != nullptr)
        return true;
    // without a pack the shop row's own rewards are all the order brings
    return !shopRow.RewardType.empty();
}

bool BuildHomeController::BuyFinishResult(const GameConfig::Game_ShopCfg& shopRow, const std::string& purchaseToken) {
    QuenraLogger::Log(fmt::format("家装核销：{0}", BuildHomeData->FestivalShopCfgId));
    auto& settled = BuildHomeData->settledFestivalOrders;
    // A token already on the list counts as success, so the caller can finish the order, but
    // nothing is granted again. An empty token is neither looked up here nor recorded below.
    if (!purchaseToken.empty() && std::find(settled.begin(), settled.end(), purchaseToken) != settled.end()) {
        QuenraLogger::Log("BuildHomeController", fmt::format("festival order {0} was granted before", purchaseToken));
        return true;
    }
    auto& windows = LobbyPorts::Get<HomeEventWindows>();
    // the pack comes from the order's own shop row, never from what was last started
    const GameConfig::Game_FestivalShopCfg* pack = windows.FestivalPackForOrder(shopRow, BuildHomeData->FestivalShopCfgId);
    if (pack == nullptr) {
        QuenraLogger::LogWarning("BuildHomeController",
                                 fmt::format("no single festival pack for shop row {0}: only its own rewards", shopRow.id));
        // No pack is granted and the token is not recorded here. The result only says whether the
        // shop row has rewards of its own to bring.
        return !shopRow.RewardType.empty();
    }
    const std::vector<RewardInfo> rewards = windows.FestivalRewards(*pack);
    {
        // The cleared pending id, the recorded token, the granted rewards and the unlocked homes
        // belong together, so they all change within this one commit, and End() follows the final
        // save.
        SaveCommit commit("FestivalHomePack");
        // Another pending pack is left alone: when pack 1 is settled while 2 is pending, 2 stays
        // for its own order.
        if (BuildHomeData->FestivalShopCfgId == pack->id) BuildHomeData->FestivalShopCfgId = -1;
        if (!purchaseToken.empty()) settled.push_back(purchaseToken);
        windows.GrantFestivalPack(rewards, shopRow.id, shopRow.BoxId);
        OnUpdateLimitBuild(rewards);
        BuildHomeData->SaveData();
        commit.End();
    }
    // Reported after the commit has ended, and only on the path that granted a pack; a repeated
    // token returned earlier.
    GameTrackEvent::TrackEvent(GameTrackEventConfig::FestivalPurchase,
                               TrackProperties{{GameTrackEventConfig::pack_id, pack->id}});
    return true;
}

// Unlocks each listed home up to and including the number: 10002 brings 10001 and 10002 but not
// 10003. Homes already owned are passed over by UpdateTimeLimitData().
void BuildHomeController::OnGmJumpTimeLimit(int group) {
    for (const Game_BuildCfg* row : timeLimitShowList)
        if (row->group <= group) UpdateTimeLimitData(row->group);
}

}  // namespace Orvane
