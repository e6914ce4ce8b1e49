#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/save/progress_event_records.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The Monday level race: from 06:00 to local midnight the player may join and then races
// four simulated players over the next four levels; ranks 1 to 3 earn the reward row of
// their rank. The state is refreshed by the lobby (UpdateData) and the ranking advances when
// the lobby's race step or a race page asks (UpdateRank).
//
// A joined race that had ended by the race day's end but was not yet shown (won at 23:58,
// the lobby's chain busy with other pages until after midnight) still gets its result until
// the next race day's reset: the standings freeze at the day's end and the result is pending.
class RaceController : public Singleton<RaceController>, public eng::Object {
public:
    static constexpr const char* TAG = "Race";
    static constexpr int LevelDuration = 4;
    static constexpr int kOpenHour = 6;
    // weekday numbers of the race days, Sunday 0 .. Saturday 6
    static constexpr std::array<int, 1> WEEK_OPEN = {1};

    RaceController();
    ~RaceController() override;

    void Init();
    // Today's window, the once-per-race-day reset and the badge.
    void UpdateData();

    bool IsJoin() const;
    int TopicId() const;
    bool IsUnlock() const;
    bool IsShowUI() const;
    bool IsOpen() const { return isOpen; }
    bool IsComplete() const;
    // The player's rank, 5 without an entry.
    int GetOwnRank() const;
    int GetRaceStartLevel() const;
    int GetRaceEndLevel() const;
    // End of the race day (the local midnight after it).
    std::int64_t GetLastTimeStamp() const;
    const RaceUserInfo* GetRaceUserInfo(int id) const;
    std::vector<RewardInfo> GetRewardInfo(int rank) const;
    int GetRewardBoxId(int rank) const;
    bool IsAutoPop() const;
    void SetAutoPop();
    bool CheckRaceComplete() const;
    bool IsOwnComplete() const;
    // A joined race that ended by its day's end, after that end, not yet resolved.
    bool IsResultPending();

    void RaceJoin();
    void UpdateRank();
    void OnRaceComplete(std::function<void()> closeCB);
    void GM_Reset();

    int maxTopid = 2;

private:
    RaceSaveData& Record() const;
    void ResetRaceData(bool changeTopic);
    void PublishBadge() const;
    void OnLevelWinEnd();
    void PickRacers();

    mutable RaceSaveData* saveData = nullptr;
    std::int64_t startTimeStamp = 0;
    std::int64_t endTimeStamp = 0;
    bool isOpen = false;
};

}  // namespace Orvane
