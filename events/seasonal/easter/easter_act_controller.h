#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/level_rows.h"
#include "data/config/seasonal_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "events/seasonal/easter/easter_window.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The four flags of one Easter level on the map.
struct EasterLevelItemInfo {
    bool unlocked = false;
    bool passed = false;
    bool adUnlockOffered = false;
    bool current = false;
    bool operator==(const EasterLevelItemInfo&) const = default;
};

// Claim state of a progress reward.
enum class AwardBoxState { Claimed = 1, Claimable = 2, Locked = 3 };

// The Easter event: 20 levels unlocked one a day from the window's start, eggs for won
// normal levels, progress rewards, an egg exchange, a daily gift and the all-levels gift,
// and at the end a star for every two eggs left. The window comes from the remote config in
// the device's local time; the clock is the server-corrected one.
class EasterActController : public Singleton<EasterActController>, public eng::Object {
public:
    static constexpr const char* TAG = "EasterActController";
    static constexpr int dailyGiftId = 16001;
    static constexpr int limitGiftId = 16002;
    static constexpr int kItemEasterEgg = 1300;
    static constexpr int kLevelCount = 20;

    EasterActController();
    ~EasterActController() override;

    void Init();

    // Queries
    bool IsUnlock() const;
    bool IsShowEasterActEnter() const;
    bool IsShowFinishResult() const;
    bool IsInRewardOnly() const;
    bool IsCanBuyDaily() const { return Record().isCanBuyDaily; }
    bool IsPopExchangeTip() const { return Record().isPopupExchangeTip; }
    std::int64_t EndActTimeStamp() const { return endActTimeStamp; }
    std::int64_t StartTimeStamp() const { return startTimeStamp; }
    int EasterUnLockLevelId() const { return Record().easterUnlockLevel; }
    bool IsInActTime() const { return isInActTime; }
    // Whether the configured window could be read; a window that cannot keeps the event
    // closed for the whole run.
    bool HasWindow() const { return window.has_value(); }
    int EasterLevelId() const { return Record().easterLevel; }
    // The level flow calls this inside the win's commit: the level passed is saved with the
    // rewards it paid, so a kill on the win page cannot pay the same level twice.
    void SetEasterLevelId(int id);
    int GetLoginAwardCnt() const;
    int GetHadExchangeCnt(const std::string& cfgId) const;
    AwardBoxState GetProgressAwardState(int id) const;
    std::optional<std::vector<RewardInfo>> GetLevelRewardInfo(int levelId) const;
    EasterLevelItemInfo GetLevelItemInfo(int checkLevel) const;
    std::int64_t GetLevelUnLockTime(int levelId) const;
    std::int64_t GetDailyGiftResetTime() const;
    int GetStreakEggNum() const;
    std::string GetActTimeDesc() const;
    static std::string GetDateRangeString(std::int64_t start, std::int64_t end, const std::string& format);

    const std::vector<const GameConfig::Game_EasterProgressCfg*>& ProgressCfgs() const { return progressCfgs; }
    const GameConfig::Game_ShopCfg* DailyGiftShopCfg() const { return dailyGiftShopCfg; }
    const GameConfig::Game_ShopCfg* LimitGiftShopCfg() const { return limitGiftShopCfg; }

    // Operations
    void SetHadExchangeCnt(const std::string& cfgId, int exchangeCnt);
    void UpdateActState();
    void UpdateUnLockLevel();
    void ShopInfoUpdate();
    void OnSecondDay();
    void SetResult();
    // The lobby's login step: calls `cb` when it opens nothing; the login page lets the
    // lobby go on when it closes.
    void ProcedureEasterLogin(std::function<void()> cb);
    std::vector<int> ReceiveProgressAward(std::function<void()> cb);
    void GetLoginAward();
    void AdUnLockLevel(int levelId, std::function<void()> cb);
    void UpdateExchangeTip(bool isPop);
    void UpdateCanBuyDailyGift();
    void ExchangeShop(const GameConfig::Game_EasterExchangCfg& exchangeCfg, std::function<void()> cb);
    // Every level unlocked, by gift 16002; a second call adds nothing.
    void UpdateGiftLockLevel();

    // Page openers: each pushes its page by name with the payload and the page-shown callback.
    void OpenEasterActLoginPage(std::any data, std::function<void()> ac);
    void OpenEasterActRulePage(std::any data, std::function<void()> ac);
    void OpenEasterActGiftPage(std::any data, std::function<void()> ac);
    void OpenEasterActExchangePage(std::any data, std::function<void()> ac);
    void OpenEasterActLevelPage(std::any data, std::function<void()> ac);
    void OpenEasterActExchangeTip(std::any data, std::function<void()> ac);
    void OpenEasterActEndTip(std::any data, std::function<void()> ac);
    void OpenEasterActChallengePage(std::any data, std::function<void()> ac);

private:
    EasterActData& Record() const;
    void ReadWindow();
    // A record written for an earlier window that is over starts this one afresh.
    void SettleRecordWindow();
    void LoadTables();
    void Save();

    mutable EasterActData* data = nullptr;
    std::optional<EasterWindow> window;
    std::int64_t startTimeStamp = 0;
    std::int64_t endActTimeStamp = 0;
    std::int64_t endRaceTimeStamp = 0;
    bool isInActTime = true;
    std::vector<RewardInfo> loginAwardAry;
    std::vector<const GameConfig::Game_EasterProgressCfg*> progressCfgs;
    std::vector<const GameConfig::Game_EasterLevelRewardCfg*> easterLevelAwardCfgs;
    std::vector<const GameConfig::Game_EasterStreakRewardCfg*> easterStreakCfg;
    const GameConfig::Game_ShopCfg* dailyGiftShopCfg = nullptr;
    const GameConfig::Game_ShopCfg* limitGiftShopCfg = nullptr;
};

}  // namespace Orvane
