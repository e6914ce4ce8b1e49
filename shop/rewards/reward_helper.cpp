/*
 * Adds rewards to the inventory and lines up the pages that show them. Direct showings and
 * purchase pages both end in Submit, which shows the payload at once or queues it. Show wraps the
 * payload's close callback, and that wrapper drives the rest: it counts off purchases, may
 * announce the end of the burst, and dequeues the next page. The flags, counts and waiting
 * payloads live in one QueueState that these steps share.
 */
#include "shop/rewards/reward_helper.h"

#include <any>
#include <deque>
#include <memory>
#include <utility>

#include "data/items/item_controller.h"
#include "data/save/save_commit.h"
#include "engine/core/lazy.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "shop/rewards/reward_page_vo.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

struct Pending {
    std::shared_ptr<UIRewardPageVo> vo;
    bool purchase = false;
    int shopCfgId = 0;
};

struct QueueState {
    std::deque<Pending> rewardQueue;
    bool showing = false;          // a reward page is on screen
    bool rewardQueueFlag = false;  // a purchase page is on screen or waiting
    int rewardQueueShopCfgId = 0;  // the shop id of the latest purchase page queued
    int purchasesLeft = 0;         // purchase pages not yet closed
};

QueueState& Q() {
    static eng::Lazy<QueueState> state;
    return state.Get();
}

// The shop id is read and the state cleared before publishing, so a subscriber that queues a new
// purchase during the call starts a fresh burst that is not wiped afterwards.
void EndBurst() {
    QueueState& q = Q();
    q.rewardQueueFlag = false;
    const int shopId = q.rewardQueueShopCfgId;
    q.rewardQueueShopCfgId = 0;
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Reward_DequeueRewardQueueEnd, shopId);
}

void Show(Pending pending) {
    QueueState& q = Q();
    // Set before any callback can run, so whatever a callback submits is queued and does not open
    // over this page.
    q.showing = true;
    auto vo = pending.vo;
    // the caller's close action first, then the queue moves on: a page pushed from within
    // the close shows the next payload in the same page
    vo->closeCB = [close = std::move(vo->closeCB), purchase = pending.purchase] {
        // Purchase pages bring no close action. A direct page's action may submit more rewards;
        // the page still counts as showing, so they wait their turn.
        if (close) close();
        // Only purchase pages count. Three of them take the number from 3 to 0, and the end is
        // announced at 0, before any direct page waiting behind them is shown.
        if (purchase && --Q().purchasesLeft == 0 && Q().rewardQueueFlag) EndBurst();
        RewardHelper::DequeueRewardQueue();
    };
    auto& ui = UIManager::instance();
    const int id = UIConfig::GetId(UIConfig::UIRewardPage);
    if (!ui.IsInited() || id == 0) {
        // no page to wait for: what it would have run still runs, so nothing hangs on it
        QuenraLogger::LogError("RewardHelper", "no page manager for the reward page");
        if (vo->openCB) vo->openCB();
        // This runs the wrapper set above, which moves the queue on and may enter Show again for
        // the next payload. The local pointer keeps this payload alive meanwhile.
        vo->closeCB();
        return;
    }
    ui.PushView(id, std::any(std::move(vo)));
}

void Submit(Pending pending) {
    QueueState& q = Q();
    // Counted before the check for a page on screen, so waiting purchases belong to the burst too.
    // After 5001, 5002 and 3001 the count is 3 and the id 3001.
    if (pending.purchase) {
        q.rewardQueueShopCfgId = pending.shopCfgId;
        q.rewardQueueFlag = true;
        ++q.purchasesLeft;
    }
    if (q.showing) {
        q.rewardQueue.push_back(std::move(pending));
        return;
    }
    Show(std::move(pending));
}

std::shared_ptr<UIRewardPageVo> MakeVo(const std::vector<RewardInfo>& infos, std::function<void()> openCB,
                                       std::function<void()> closeCB, int boxId, const std::string& desc) {
    auto vo = std::make_shared<UIRewardPageVo>();
    vo->infos = infos;
    vo->boxId = boxId;
    vo->openCB = std::move(openCB);
    vo->closeCB = std::move(closeCB);
    vo->descVal = desc;
    return vo;
}

}  // namespace

void RewardHelper::OnReward(const std::vector<RewardInfo>& infos, int boxId, const std::string& scene) {
    OnReward(infos, nullptr, nullptr, boxId, scene);
}

void RewardHelper::OnReward(const std::vector<RewardInfo>& infos, std::function<void()> openCB,
                            std::function<void()> closeCB, int boxId, const std::string& scene) {
    OnRewardSaveData(infos, scene);
    OnRewardShowView(infos, std::move(openCB), std::move(closeCB), boxId, "");
}

// Every entry is added as given, unmerged. The scene "Test" names the commit "Reward Test".
void RewardHelper::OnRewardSaveData(const std::vector<RewardInfo>& infos, const std::string& scene) {
    SaveCommit commit("Reward " + scene);
    auto& items = ItemController::instance();
    for (const RewardInfo& info : infos) items.AddItem(info.id, info.count, scene);
    commit.End();
}

void RewardHelper::OnRewardShowView(const std::vector<RewardInfo>& infos, std::function<void()> openCB,
                                    std::function<void()> closeCB, int boxId, const std::string& desc) {
    Submit({MakeVo(infos, std::move(openCB), std::move(closeCB), boxId, desc), false, 0});
}

void RewardHelper::AddOnRewardQueue(const std::vector<RewardInfo>& infos, int shopCfgId, int boxId,
                                    const std::string& /*scene*/, const std::string& desc) {
    Submit({MakeVo(infos, nullptr, nullptr, boxId, desc), true, shopCfgId});
}

// With nothing waiting, this only marks the page as gone; the close wrapper has settled the burst
// by then.
void RewardHelper::DequeueRewardQueue() {
    QueueState& q = Q();
    if (q.rewardQueue.empty()) {
        q.showing = false;
        return;
    }
    Pending next = std::move(q.rewardQueue.front());
    // Removed before Show, because without a page manager Show closes at once and comes back here,
    // where it must not find the moved-out entry.
    q.rewardQueue.pop_front();
    Show(std::move(next));
}

bool RewardHelper::IsShowing() { return Q().showing; }

// Leaves out the page on screen.
int RewardHelper::Waiting() { return static_cast<int>(Q().rewardQueue.size()); }

int RewardHelper::RewardQueueShopCfgId() { return Q().rewardQueueShopCfgId; }

}  // namespace Orvane
