#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/level_type.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "puzzle/level/level_page_vo.h"

namespace GameConfig {
struct Game_LevelCfg;
}
class PlayerSaveData;
class LevelSaveData;
class LevelRoundSaveNewData;

namespace Orvane {

class LevelManager;

// Every level start goes through here; it knows the player's level, the replay cycle of
// levels beyond the table, and books how each level ends.
class LevelController : public Singleton<LevelController>, public eng::Object {
public:
    static constexpr const char* TAG = "Level";
    static constexpr const char* ROUND_TAG = "LevelRound";

    LevelController();
    ~LevelController() override;

    // Subscribes the level messages, binds the records and lets the config tables ask
    // the replay cycle for levels beyond the table.
    void Init();
    // The driver, once made; the flow hands every start to it.
    void SetLevelManager(LevelManager* manager) { levelManager = manager; }
    LevelManager* GetLevelManager() const { return levelManager; }

    bool LevelStart(bool retryOrNext);
    // The lobby's start button: the start page once the winning streak is open.
    void LevelStartBtnClick();
    bool BuildLevelStart(int groupId);
    bool EasterLevelStart();

    int LevelId() const;
    void SetLevelId(int level);
    int RealLevelId();
    bool IsNormalLevel() const { return curLevelType == LevelType::Normal; }
    LevelType CurLevelType() const { return curLevelType; }
    // The kind of the level just played, for tests of what follows a level.
    void SetCurLevelTypeForTest(LevelType type) { curLevelType = type; }
    // An event's main page, closed, turns the lobby back to normal levels.
    void SetCurLevelType(LevelType type) { curLevelType = type; }
    int GetLevelIdFromLevelType() const;
    const GameConfig::Game_LevelCfg* LevelCfg() const;
    // [start level, interval] of the kind in play.
    std::vector<int> GetInterInfo() const;
    std::vector<int> GetBannerInfo() const;
    bool IsGiftBottomShow(bool isSlip) const;
    int GetBuildLevel(const std::string& buildingId) const;
    std::string GetGamePageTitle() const;
    bool IsBuildLevelFinish(int groupId) const { return GetBuildLevel(std::to_string(groupId)) == 1; }
    void SetBuildLevel(const std::string& buildingId, int isFinish);
    void CheckLevelRoundData(int passLevel);
    void UpdatePlayCnt();

    bool HasLevelCollection() const;
    int GetLevelCollection(int id, bool isWin) const;
    void ClearLevelCollection() { collectionInfoDic.clear(); }
    int GetReviveCount() const;
    void AddReviveCount();
    void AddReviewAdCount(int levelId);
    int GetReviewAdCount(int levelId) const;

    int TrackLevelId() const { return trackLevelId; }
    int TrackLevelIdForPreName() const { return trackLevelIdForPreName; }

    // Message handlers (public for the pages' tests).
    void OnLevelPause(const std::any& payload);
    void OnLevelWin();
    void OnLevelWinForBuild();
    void OnLevelWinForEaster();
    void OnLevelFail(const std::any& payload);
    void OnLevelRestart();
    void OnLevelRevive(const std::any& payload);
    void OnLevelNext();
    void OnLevelExit(const std::any& payload);
    void OnLevelCollectionAdd(const std::any& payload);

private:
    void OnLevelStart(bool retryOrNext);
    void OnLevelStartForBuild(bool retryOrNext);
    void OnLevelStartForEaster(bool retryOrNext);
    void StartNewLevel(LevelType type);
    // Every hand-over to the driver opens a new level whose end may be booked once.
    void HandToDriver(LevelType type, int startType);
    bool BeginWin();
    void OpenWinPage(std::shared_ptr<UIGameWinPageVo> vo);
    void BindRound();
    std::vector<int> LevelRowIds() const;
    void SavePlayer();
    void SaveRound();
    LevelSaveData& LevelRecord() const;

    int openbuildLevelGroup = 0;
    RewardInfo buildLevelAward;
    LevelManager* levelManager = nullptr;
    PlayerSaveData* playerSaveData = nullptr;
    mutable LevelSaveData* levelSaveData = nullptr;  // bound at Init, or at the first revive count
    LevelRoundSaveNewData* levelRoundSaveNewData = nullptr;
    LevelType curLevelType = LevelType::Normal;
    int trackLevelId = -1;
    int trackLevelIdForPreName = -1;
    std::map<int, int> collectionInfoDic;
    RewardInfo easterLevelAward;
    bool winBooked_ = false;
};

}  // namespace Orvane
