#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "data/config/build_cfg_reader.h"
#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace eng {
class Transform;
}

namespace Orvane {

class HomeSceneLink;

// One row of the time-limited home list: the entry it shows (owned by the controller's
// list, or by the record once the home is obtained) and the page that shows it.
struct FSBuildHomeItemData {
    ::BuildHomeDataProess* BuildHomeDataProess = nullptr;
    void* showView = nullptr;
};

// Every rule of home building: which home is workable, what a tap pays, when a step and a
// home are finished, the rewards, and the time-limited homes the player obtains. It owns
// the home-building record; the 3D scene is reached through `HomeSceneLink`.
class BuildHomeController : public Singleton<BuildHomeController> {
public:
    using BuildType = GameConfig::BuildType;
    // (step finished, home finished, step)
    using CostCallback = std::function<void(bool, bool, int)>;

    BuildHomeController();

    void Init();
    // False for the run when the table holds no normal home: nothing is built then.
    bool IsEnabled() const { return enabled_; }

    // The scene, once it exists; the scene calls this when it is made and when it goes.
    void SetScene(HomeSceneLink* scene) { scene_ = scene; }
    HomeSceneLink* Scene() const { return scene_; }
    bool LoadFinish() const;

    void CloseHome();
    void SetBuildHomeCmaeraSize(float size);
    void OnclickLast();
    void OnclickNext();
    bool CheckLast() const;
    bool CheckNext() const;
    void JumpByGroup(int group, BuildType buildType);
    void JumpCurrentProssGroup();

    // progress lists
    BuildType CurBuildHomeType() const;
    std::vector<BuildHomeDataProess>& GetBuildHomeDataProgress(BuildType type);
    // Null for a group without an entry: a look-up never makes one.
    BuildHomeDataProess* GetProgressByGroup(int group, BuildType type);
    // The first unfinished home of the current kind that the table holds; the last such
    // home when all are finished; null when the kind has none.
    BuildHomeDataProess* GetCurrentProssGroup();
    bool IsUnlockByGroup(int group, BuildType type);
    bool HasReward() const;
    float GetLastGroupProgress();
    int GetCompleteBuildCnt() const;
    bool IsFirstNormalBuildFinish() const;
    GameConfig::Game_BuildCfg* GetRewardCfgByGroup(int group, BuildType type);
    void ChangeCurBuildType(BuildType type);

    // the current home (the scene's centre slot)
    BuildHomeDataProess* CurrentEntry() const;
    GameConfig::Game_BuildCfg* GetCurrentHomeCfg();
    GameConfig::Game_BuildCfg* GetCrueentRewardCfg();
    float GetCurrentHomeProgress();
    int GetCurrentHomeTotalUpgradNeedCost();
    int GetCurrentHomeUpgradNeedCost();
    // Where the part of the current home's next step stands in the scene, or null.
    eng::Transform* GetOnUpgradeBildHomeArea();
    bool IsCurHomeCanUpgrad(BuildHomeDataProess* entry);
    bool IsCanUpgrade();
    bool IsUpgradeAll();
    bool IsUpgradeMax(int group);
    // Pays one tap of stars into the current home's open step.
    void CostCoin(const CostCallback& callBack, float delaytime = 0.0f);
    // Grants a finished home's reward once; an entry that is not finished or was rewarded
    // already is refused (logged) and `cb` runs at once.
    void GetReward(int group, BuildType type, std::function<void()> cb);
    // The reward of `group` of the current kind; then the scene moves on to the next home.
    void GetCurReward(int group);
    void ShowOrHideRedPoint();

    // time-limited homes
    void UpdateTimeLimitDataList();
    void SortTimeLimitList();
    const std::vector<FSBuildHomeItemData>& TimeLimitItemDataList() const { return timeLimitItemDataList; }
    // Rises whenever that list is made again: rows holding its entries must take it anew.
    int TimeLimitListVersion() const { return timeLimitListVersion_; }
    const std::vector<GameConfig::Game_BuildCfg*>& TimeLimitShowList() const { return timeLimitShowList; }
    GameConfig::Game_BuildCfg* GetBuildCfgFromShowList(int group) const;
    bool IsHaveTimeLimtBuild(int group) const;
    void UpdateTimeLimitData(int group);
    void OnUpdateLimitBuild(const std::vector<RewardInfo>& rewardInfoAry);
    // (obtainable now, obtaining page reachable)
    std::pair<bool, bool> GetLimitTimeInfo(int groupdId) const;
    void UpdateShopCfgId(int id);
    // Settles a festival home pack whose store order was found unfinished at start-up.
    // `shopRow` is the order's own shop row; `purchaseToken` names the purchase. True
    // when the order is settled (granted now or before) and may be acknowledged; false
    // (logged) when no festival pack belongs to the row.
    bool BuyFinishResult(const GameConfig::Game_ShopCfg& shopRow, const std::string& purchaseToken);
    // Whether that order brings anything: a pack it paid for, or the shop row's own rewards.
    // One that brings nothing is left unacknowledged for the store to list again.
    bool CanSettleFestivalOrder(const GameConfig::Game_ShopCfg& shopRow, const std::string& purchaseToken);
    bool IsGetNewTimeLimit() const { return isGetNewTimeLimit; }
    void SetIsGetNewTimeLimit(bool value) { isGetNewTimeLimit = value; }
    const std::vector<int>& NewUnLockTimeLimit() const { return newUnLockTimeLimit; }
    void OnGmJumpTimeLimit(int group);

    ::BuildHomeData& Data() const { return *BuildHomeData; }

private:
    void InitData();
    void Reconcile(BuildType type);
    void FinishCoveredSteps();
    // Finishes the open step of `entry` when its paid amount already covers its cost, as
    // often as that holds. True when a step was finished.
    bool FinishCovered(BuildHomeDataProess& entry, BuildType type);
    void UpgradeOrbuild(BuildHomeDataProess& entry, BuildType type);
    bool IsInTable(int group, BuildType type) const;
    bool IsUnlockAt(const BuildHomeDataProess* entry, BuildType type);
    bool IsFullyPaid(const GameConfig::Game_BuildCfg* last, BuildType type);
    GameConfig::Game_BuildCfgReader* Table() const;

    ::BuildHomeData* BuildHomeData = nullptr;
    HomeSceneLink* scene_ = nullptr;
    bool enabled_ = false;
    std::vector<FSBuildHomeItemData> timeLimitItemDataList;
    int timeLimitListVersion_ = 0;
    std::vector<GameConfig::Game_BuildCfg*> timeLimitShowList;
    // entries shown for time-limited homes not obtained yet; never saved
    std::vector<std::unique_ptr<BuildHomeDataProess>> displayEntries_;
    bool isGetNewTimeLimit = false;
    std::vector<int> newUnLockTimeLimit;
    std::vector<int> orphanGroupsLogged_;
};

}  // namespace Orvane
