#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/config/seasonal_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/async/cancellation.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The weekly chain of offers: from Monday to Friday six steps of the chain show, and only the
// first can be claimed (free, for an advertisement or bought). A claimed step grants its
// rewards, moves the chain on and adds to the box bar. Everything resets at local Monday
// midnight. A claim grants and moves the chain in one commit: the reward page only shows it.
class UnlimitSupplyController : public Singleton<UnlimitSupplyController>, public eng::Object {
public:
    static constexpr const char* TAG = "UnlimitSupply";
    static constexpr const char* kScene = "UnlimitSupplyCharge";
    static constexpr int kShownSteps = 6;
    static constexpr int kFirstShopId = 14001;
    static constexpr int kLastShopId = 14003;
    // steps 1 to 12 open once; from 13 the chain loops over the rest of the table
    static constexpr int kLoopStart = 13;

    enum class UnlockType { Free = 0, Ad = 1, Pay = 2 };

    UnlimitSupplyController();
    ~UnlimitSupplyController() override;

    void Init();

    bool IsUnlock() const;
    bool IsShowUnlimitSupplyEnter() const;
    std::int64_t ActEndTimeStamp() const { return Record().endTimeStamp; }
    int CurSupplyId() const { return Record().curSupplyId; }
    int SuppleLevel() const { return Record().level; }
    int SingleScore() const { return singleScore; }
    int TotalScore() const { return totalScore; }
    int MaxSupplyId() const { return maxSupplyId; }
    const std::vector<RewardInfo>& BoxRewardInfoAry() const { return boxRewardInfoAry; }

    void OpenUnlimitSupplyPage();

    int ConvertId(int checkId) const;
    const GameConfig::Game_UnlimitSupplyCfg* GetSupplyInfo(int id) const;
    const GameConfig::Game_UnlimitSupplyCfg* GetCurSuppleInfo() const { return GetSupplyInfo(CurSupplyId()); }
    std::vector<RewardInfo> GetRewardInfoByCfg(const GameConfig::Game_UnlimitSupplyCfg* cfg) const;
    std::vector<int> GetAllShopId() const;
    std::vector<int> GetProgressInfo() const { return {Record().curScore, totalScore}; }

    void UpdateSupplyData();
    void ResetSuppleScore();

    // The current free or advertisement step: its rewards and the move of the chain in one
    // commit. Answers what was granted (empty when the current step is a paid one or missing).
    std::vector<RewardInfo> ClaimCurrentStep();
    // The first card's button: a free step at once, an advertisement step once the ad was
    // watched (a failed or skipped one grants nothing), a paid step through the store, whose
    // grant is the shop's completion below. `shown` gets what a free or advertisement step granted.
    void ClaimStep(const std::string& scene, std::function<void(std::vector<RewardInfo>)> shown,
                   eng::CancellationToken owner = {});
    // A full bar: the score back to 0 and the box's rewards, in one commit. Answers the rewards
    // (empty while the bar is not full).
    std::vector<RewardInfo> OpenBox();
    bool IsBoxFull() const { return Record().curScore >= totalScore; }

    // The shop's completion of rows 14001 to 14003, inside the purchase's commit, whichever way
    // the order came (live, unacknowledged, restored): the shown step that sells the row is
    // granted, and the chain moves on only when that step was the current one.
    void BuyFinishResult(const GameConfig::Game_ShopCfg& cfg);
    // What the last completion of `shopId` granted, taken once: the reward page shows it.
    std::vector<RewardInfo> TakeBoughtRewards(int shopId);

    void OnSecondDay();

private:
    UnlimitSupplySaveData& Record() const;
    void ReadTables();
    void Reset(std::int64_t now);
    // A reset point that passed without its reset (the app was closed, the new-day message
    // missed): caught up at start and on the tick.
    void CatchUp();
    void OnBuyCharge(const std::any& payload);
    void PublishBadge() const;

    mutable UnlimitSupplySaveData* data = nullptr;
    std::vector<const GameConfig::Game_UnlimitSupplyCfg*> cfgList;
    int maxSupplyId = 1;
    int singleScore = 5;
    int totalScore = 1;
    std::vector<RewardInfo> boxRewardInfoAry;
    int boughtShopId = 0;
    bool boughtAdvanced = false;
    std::vector<RewardInfo> boughtRewards;
};

}  // namespace Orvane
