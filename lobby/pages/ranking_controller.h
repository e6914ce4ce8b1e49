#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/fields.h"
#include "framework/core/singleton.h"

class PlayerSaveData;
struct DailyRankingData;
namespace GameConfig {
struct Game_RankingCfg;
}

namespace Orvane {

// One ranked area.
struct RankingAreaInfo {
    int id = 0;
    std::string name;
    int languageId = 0;
    int rank = 0;
    int challengeNum = 0;
    int passNum = 0;
};
ENG_JSON_FIELDS(RankingAreaInfo, id, name, languageId, rank, challengeNum, passNum)

// The simulated daily ranking of areas: each area's share of a day's total that grows with
// the time of day, plus the player's own wins of the day in the chosen area. Recomputed at
// start-up and every 600 s.
class RankingController : public Singleton<RankingController>, public eng::Object {
public:
    static constexpr const char* TAG = "Ranking";
    static constexpr float kRecomputeSeconds = 600.0f;
    static constexpr int kBaseMin = 11121, kBaseMaxExclusive = 15340;
    static constexpr int kStepMin = 1185, kStepMaxExclusive = 1236;

    void Init();
    void InitData();
    const std::vector<RankingAreaInfo>& GetRankingAreaInfos() const { return rankingAreaInfoList; }
    int GetOwnerAreaId() const;
    void SetOWnerAreaId(int id);
    void SetImRankData(int /*level*/) {}
    void GetImRankList() {}

    // The day's total at `t` seconds after local midnight: 0 until 01:00:00, then
    // floor(0.02 x x) in single precision with x = (t div 600 + base) + r x ((t - 3600) div 600).
    static int TotalPasses(std::int64_t t, int base, int r);
    // The area rows in ascending id order.
    static std::vector<const GameConfig::Game_RankingCfg*> AreaRows();
    // The ranked areas for a total, the player's passes added to the own area.
    static std::vector<RankingAreaInfo> Rank(const std::vector<const GameConfig::Game_RankingCfg*>& rows, int total,
                                             int ownAreaId, int ownPasses);

private:
    PlayerSaveData& Player() const;
    void OnTimer();

    PlayerSaveData* playerSaveData = nullptr;
    DailyRankingData* dailyRankingData = nullptr;
    std::vector<RankingAreaInfo> rankingAreaInfoList;
    float passRate = 0.02f;
};

}  // namespace Orvane
