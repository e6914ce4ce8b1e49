#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/config/seasonal_event_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

// What the kitchen's page is opened with: where from (1 the lobby's button), for the analytics.
struct UIGiftSweetKitchenPageVo : UIVo {
    int openIndex = 0;
};

// A one-day event every Friday of the local calendar: normal levels won from Friday 00:00 to
// Saturday 00:00 reach a row of stages, each after its own number of further wins; reached
// stages can be claimed until Saturday 12:00. Each Friday starts a new window with the next theme.
class SweetKitchenController : public Singleton<SweetKitchenController>, public eng::Object {
public:
    static constexpr const char* TAG = "SweetKitchen";
    static constexpr const char* kScene = "SweetKitchen";
    static constexpr float kStageShare = 0.33333f;

    enum class AwardBoxState { Claimed = 1, Claimable = 2, Locked = 3 };

    struct ProgressInfo {
        int wins = 0;
        int total = 0;
        int needed = 0;
        float fill = 0;
    };

    SweetKitchenController();
    ~SweetKitchenController() override;

    void Init();

    bool IsUnlock() const;
    bool IsGetAllAward() const;
    bool IsActEnd() const;
    bool IsCanGetAward() const { return !Record().canAwardList.empty(); }
    bool IsHaveAwardNoGet() const;
    bool IsShowSweetKitchenEnter() const;
    std::int64_t GetEnterEndTime() const;
    int GetTheme() const { return Record().id; }
    AwardBoxState GetBoxState(int id) const;
    const GameConfig::Game_SweetKitchenRoundCfg* GetCurRoundCfg() const;
    const std::vector<const GameConfig::Game_SweetKitchenCfg*>& Stages() const { return sweetKitcheenCfg; }

    void OpenSweetKitchenPage(int openIndex);
    // Claims every reached stage: the rewards and the claim in one commit, then one reward
    // page; `cb` runs when it closes.
    void ReceiveAward(std::function<void()> cb);
    ProgressInfo GetProgressInfo();
    void TrackJoinEvent(int openPath) const;

    void OnLevelWin();
    void OnSecondDay();

private:
    SweetKitchenSaveData& Record() const;
    void ReadTables();
    void InitData();
    void Reset();
    // Friday's window starts when now reaches it, whether or not the new-day message came.
    void CatchUp();
    int FindCurCfgId() const;
    void UpdateRedPoint() const;
    void OnOpenPage(const std::any& payload);

    mutable SweetKitchenSaveData* data = nullptr;
    std::vector<const GameConfig::Game_SweetKitchenCfg*> sweetKitcheenCfg;
    std::vector<const GameConfig::Game_SweetKitchenRoundCfg*> sweetKitchenRoundCfg;
    std::vector<int> perProgressTotal;
    std::vector<int> perProgressCfgTotal;
    int totalProgressVal = 0;
};

}  // namespace Orvane
