#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/save/progress_event_records.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "puzzle/objects/collection_obj.h"

namespace Orvane {

// The weekend collection: from Saturday 00:00 to Tuesday 00:00 levels carry the theme's
// collectibles; what a won level picked up fills three boxes, claimed one at a time or all
// together until Tuesday 12:00. Each window that a reset finds running moves on to the next
// theme.
class CollectionPersonalController : public Singleton<CollectionPersonalController>, public eng::Object {
public:
    static constexpr const char* TAG = "CollectionPersonal";
    static constexpr int EVENT_ID = 1;
    static constexpr int START_WEEK = 6;  // Saturday
    static constexpr int OPEN_DAYS = 3;
    static constexpr std::int64_t STAY_TIME_SECOND = 259200;
    static constexpr std::int64_t STAY_REWARD_TIME_SECOND = 43200;
    static constexpr int SPAWN_RATIO = 30;
    static constexpr int kBoxCount = 3;
    static constexpr int kGiftShopId = 12001;
    static constexpr int kDoubleItemId = 1100;

    CollectionPersonalController();
    ~CollectionPersonalController() override;

    void Init();
    // The phase tick, every second.
    void UpdateTime();

    const GameConfig::Game_CollectionPersonalCfg* CurCfg() const;
    bool IsOpen() const;
    bool IsShowUI() const;
    bool IsShowFinishResult() const;
    bool IsComplete() const;
    bool IsShowGift() const;
    std::int64_t EndTimeStamp() const;
    int CurrentCollectionNum() const;
    std::vector<int> GetTargetCollectionNums() const;
    int GetNextRemainCollectionNum() const;
    // A box whose target the theme does not give never fills.
    bool IsFill(int index) const;
    bool IsCollectReward(int index) const;
    bool HasReward(int index) const;
    bool HasReward() const;
    std::vector<RewardInfo> GetCollectRewardInfos(int index) const;
    int GetBoxId(int index) const;
    std::string GetCollectionImgPath(bool isBig) const;
    int GetCollectionMuti() const;
    bool IsAutoPop() const;
    // The share of the three targets reached, 0 .. 0.99999.
    float GetProgressFill() const;
    std::vector<CollectionInfo> GetCollectionInfo();

    // A win's pick-ups; nothing for a count below one.
    void AddCollection(int num);
    void CollectReward(int index, std::function<void()> cb);
    void CollectRewardAll(std::function<void()> cb);
    void SetAutoPop();
    bool IsAutoPopWin();
    void SetPurchaseGift();
    void SetResult();
    void OpenPageUI(std::any vo = {});
    void OpenGiftPageUI(int openIndex);
    void TrackJoinEvent() const;

    CollectionPersonalSaveData& Record() const;

private:
    void ResetTime();
    void LogRecord() const;

    mutable CollectionPersonalSaveData* saveData = nullptr;
};

}  // namespace Orvane
