#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/save/progress_event_records.h"
#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/json/date_time.h"
#include "events/progress/pass/pass_callbacks.h"
#include "events/progress/pass/pass_page_vo.h"
#include "events/progress/pass/pass_track_anims.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The season pass: 30-day cycles, each of one theme of level rows. Every level won brings a
// staged point while a cycle runs and a bank point in every state; the track page applies the
// staged points to the rows. A pass product bought in a cycle opens the paid track and the
// bank payout at the cycle's end. After a cycle the next is booked one day later, with the
// next theme. All times are the server-corrected clock, as UTC date-times.
class PassController : public Singleton<PassController>, public eng::Object {
public:
    static constexpr std::int64_t kDay = 86400;
    static constexpr int kPassShopId = 10001;
    static constexpr int kHeightPassShopId = 10002;
    static constexpr int kUpgratePassShopId = 10003;

    PassController();
    ~PassController() override;

    // seconds; only the test panel changes them
    std::int64_t cycleDuration = 30 * kDay;
    std::int64_t cooldownDuration = kDay;
    int MaxThemeId = 1;
    std::array<int, 3> passShopId = {kPassShopId, kHeightPassShopId, kUpgratePassShopId};
    PassData* passData = nullptr;
    bool IsInitialized = false;
    std::vector<const GameConfig::Game_PassShopCfg*> passShopCfgs;

    PassCallbacks OnTimeChane;
    PassCallbacks OnStatshProgressChange;
    PassCallbacks OnRealProgressChange;
    PassCallbacks OnBuyPass;
    PassCallbacks OnPassActive;

    void Init();
    // The one-second check of the cycle (public so tests can tick without frames).
    void MonitorTick();

    // Queries.
    int PassTheme() const;
    bool IsCanActivatePass() const;
    ::PassState GetCurrentPassState() const;
    bool IsByPassAndActivatePass() const;
    bool IsByPassHeightAndActivatePass() const;
    bool IsBuyUpgratePass() const;
    bool IsHasNotBuyPass() const;
    // Whether the pass products are offered: a cycle runs and has time left.
    bool IsPassOnSale() const;
    int GetTotalProgress() const;
    const ::PassProgress* GetCurrentProgress() const;
    bool CheckIsMaxLevel() const;
    bool IsShowPassBtnEnter() const;
    bool IsHaveReward() const;
    int GetAllCanGetRewardCount() const;
    // Seconds.
    std::int64_t GetRemainingPassTime() const;
    std::int64_t GetRemainingCooldownTime() const;
    bool IsInCurrentCycle() const;
    bool IsInCooldown() const;
    std::vector<int> PassLastInfo() const;
    int GetBankItemId() const;
    int GetBankCoin() const;
    float GetBankProgress() const;
    std::string GetBankProgressText() const;
    std::vector<RewardInfo> GetRewardInfoByCfg(const GameConfig::Game_ShopCfg& shopCfg) const;
    bool IsPassShopId(int chekcId) const;
    bool HasUIActive(const std::string& uiName) const;
    static std::string GetProgressKey(int theme, int level);
    std::vector<::PassProgress*> GetAllProgressByTheme() const;
    // The server-corrected clock.
    static eng::DateTime Now();

    // Operations.
    void ActivatePassEvent();
    void AddStagingProgress(int rate);
    void SchedulePassForNextDay();
    void SchedulePassActivation(eng::DateTime activationTime);
    void ResetPassCycle();
    void ChangeTheme();
    void ClearCurThemeProgress();
    ::PassProgress& GetProgressByStep(int theme, int level);
    // Applies the staged points with the track page's animations. A second call while one
    // runs does nothing: the points are taken off step by step as they land.
    eng::Task<> CostStagintProgress(PassTrackAnims& page);
    bool IsCosting() const { return isCosting_; }
    void GetAllReward(std::function<void()> cb, bool isN);
    void CheckBankReward(std::function<void()> cb);
    void CheckBuyPass(const GameConfig::Game_ShopCfg& cfg);
    // A paid pass row, inside the shop's grant: the flag and the pass rewards, records only.
    void CompletePassPurchase(const GameConfig::Game_ShopCfg& cfg);
    // Queues the chest page of what a pass purchase's completion granted.
    void BuyFinishResult(const GameConfig::Game_ShopCfg& cfg);
    // The lobby's one-time tips: the track page, then the tips page on it. `cb` runs only
    // when nothing opens; otherwise the lobby goes on once both pages have closed.
    void ProcedureShopPassTips(std::function<void()> cb);
    void OpenPassPage(std::any data = {}, std::function<void()> ac = nullptr);
    void OpenPassTipsPage(std::any data = {}, std::function<void()> ac = nullptr);
    void OpenPassShopPage(std::any data = {}, std::function<void()> ac = nullptr);
    void UpdateRedPoint() const;

    // How pages open: by name through the page manager; tests put their own here.
    std::function<void(const std::string& name, std::any data, std::function<void()> ac)> openPage;

private:
    PassData& Data() const { return *passData; }
    bool Flagged(bool flag) const;
    const GameConfig::Game_PassCfg* Row(int theme, int level) const;
    void MarkBuy(bool PassData::*flag, eng::DateTime PassData::*time);
    void ClearFlagsOfEndedCycle();
    bool BoughtInEndedCycle() const;
    eng::DateTime EndedCycleEnd() const;
    void Save() const;
    void OpenThemed(const char* baseName, std::any data, std::function<void()> ac);

    bool isCosting_ = false;
    // Pass rows completed in this run whose chest page is not queued yet. Every purchase,
    // live or recovered at start-up, gets its page once the shop announces the booking.
    std::vector<int> unshown_;
};

}  // namespace Orvane
