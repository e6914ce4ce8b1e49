#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/save/progress_event_records.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "puzzle/objects/collection_obj.h"

namespace Orvane {

// The collection race: from Tuesday 00:00 to Friday 00:00 levels carry the race's
// collectible; the player's count races 49 simulated players on a board of 50, whose scores
// grow every period while the race is open. After the open phase the player's rank pays a
// reward row until Friday 12:00 (ranks 1 to 20).
class CollectionRaceController : public Singleton<CollectionRaceController>, public eng::Object {
public:
    static constexpr const char* TAG = "CollectionRaceController";
    static constexpr int EVENT_ID = 2;
    static constexpr int START_WEEK = 2;  // Tuesday
    static constexpr int OPEN_DAYS = 3;
    static constexpr std::int64_t STAY_TIME_SECOND = 259200;
    static constexpr std::int64_t STAY_REWARD_TIME_SECOND = 43200;
    static constexpr int SPAWN_RATIO = 30;
    static constexpr int kBoardSize = 50;
    static constexpr int kPaidRanks = 20;
    static constexpr int kDoubleItemId = 1200;

    CollectionRaceController();
    ~CollectionRaceController() override;

    void Init();
    // The phase tick and the simulated players' growth, every second.
    void UpdateTime();

    const GameConfig::Game_CollectionRaceCfg* CurCfg() const;
    bool IsOpen() const;
    bool IsShowUI() const;
    bool IsShowFinishResult() const;
    bool IsShowGift() const;
    std::int64_t EndTimeStamp() const;
    int CurrentCollectionNum() const;
    const std::vector<CollectionRaceUserInfo>& GetRaceUserInfoList() const;
    // The player's rank on the board, 0 without a board entry.
    int GetOwnRank() const;
    // (box look, rewards) of the reward row of a rank.
    const std::pair<int, std::vector<RewardInfo>>& GetBoxRewardInfos(int rank);
    bool CanCollectReward() const;
    std::string GetCollectionImgPath(bool isBig) const;
    int GetCollectionMuti() const;
    bool IsAutoPop1() const;
    bool IsAutoPop2() const;
    std::vector<CollectionInfo> GetCollectionInfo();
    std::int64_t CollectionNumUpdateDuration() const { return updateDuration; }

    // A win's pick-ups; nothing for a count below one.
    void AddCollection(int num);
    void JoinIn();
    void CollectReward();
    void SetAutoPop1();
    void SetAutoPop2();
    void SetPurchaseGift();
    void SetResult();
    void OpenPageUI(std::any vo = {});
    void OpenGiftPageUI(int openIndex);
    void TrackJoinEvent(int path) const;
    void TrackShowEvent() const;

    CollectionRaceSaveData& Record() const;

private:
    void ResetTime();
    void BuildBoard();
    void ReRank();
    void Grow(std::int64_t now);
    void LogRecord() const;

    mutable CollectionRaceSaveData* saveData = nullptr;
    std::int64_t updateDuration = 0;
    std::map<int, std::pair<int, std::vector<RewardInfo>>> boxRewardInfoDic;
};

// The tie key of a board name: its first UTF-16 code unit, -1 for an empty name.
int FirstUtf16Unit(const std::string& utf8);

}  // namespace Orvane
