#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/reward_info.h"

namespace Orvane {

// Puts rewards into the inventory and shows the chest page. Granting and showing are
// separate: only OnRewardSaveData and the OnReward forms change the inventory; the page only
// shows what was already granted.
//
// Every showing goes through one first-in first-out queue: while a reward page is on screen
// the next waits its turn, so a direct showing during a purchase page keeps both callbacks,
// and the purchase pages of one burst show one after another. When the last purchase page
// of a burst closes, "EventId_Reward_DequeueRewardQueueEnd" carries the shop id of the last
// one queued.
class RewardHelper {
public:
    static void OnReward(const std::vector<RewardInfo>& infos, int boxId, const std::string& scene);
    // Grants, then shows.
    static void OnReward(const std::vector<RewardInfo>& infos, std::function<void()> openCB,
                         std::function<void()> closeCB, int boxId, const std::string& scene);
    // Grants only, in array order, in one save commit: the inventory is durable before
    // anything is shown. `scene` is the grant's analytics reason.
    static void OnRewardSaveData(const std::vector<RewardInfo>& infos, const std::string& scene);
    // Shows only.
    static void OnRewardShowView(const std::vector<RewardInfo>& infos, std::function<void()> openCB,
                                 std::function<void()> closeCB, int boxId, const std::string& desc);
    // A purchase's page: shown now, or after the pages before it.
    static void AddOnRewardQueue(const std::vector<RewardInfo>& infos, int shopCfgId, int boxId,
                                 const std::string& scene, const std::string& desc);
    // Runs when a reward page has closed: shows the next one waiting, or ends the burst.
    static void DequeueRewardQueue();

    // What the queue holds: a page on screen, how many wait behind it.
    static bool IsShowing();
    static int Waiting();
    static int RewardQueueShopCfgId();
};

}  // namespace Orvane
