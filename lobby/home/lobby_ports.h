#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/locator.h"

// What the lobby asks of the features around it. Each port is one neighbouring controller
// with the members the lobby uses; its own bodies answer "closed, nothing to show", so the
// lobby runs whole before the feature lands. A feature installs its port when it registers:
//
//   LobbyPorts::Install<PassQueries>(std::make_shared<LivePass>());
namespace Orvane {

using LobbyPorts = eng::Locator<struct LobbyLayer>;

// A feature procedure's "I opened nothing, go on".
using ProcedureCallback = std::function<void()>;

struct ShopQueries {
    virtual ~ShopQueries() = default;
    virtual bool IsNotAD() const { return false; }
    virtual bool IsShowStarterGiftPack() const { return false; }
    virtual bool IsShowUpgradeGiftPack() const { return false; }
    virtual std::int64_t GetStarterGiftPackEndTimeStamp() { return 0; }
    virtual void ResetStarterGiftPackEndTimeStamp() {}
};

struct DepositQueries {
    virtual ~DepositQueries() = default;
    virtual bool IsValid() const { return false; }
    virtual int Process() const { return 0; }
    virtual int CacheProcess() const { return 0; }
    virtual int FullVal() const { return 50; }
    virtual std::int64_t EndResetTime() const { return 0; }
    virtual bool IsFillToShow() const { return false; }
    virtual bool IsAutoPop() const { return false; }
    virtual void SetAutoPop() {}
};

enum class PassState { None = 0, Activated = 1, InBooking = 2 };

struct PassProgress {
    int ThemId = 0;
    int Level = 0;
    int RateProgress = 0;
};

struct PassQueries {
    virtual ~PassQueries() = default;
    virtual int PassTheme() const { return 0; }
    virtual PassState GetCurrentPassState() const { return PassState::None; }
    virtual bool IsByPassAndActivatePass() const { return false; }
    virtual bool IsByPassHeightAndActivatePass() const { return false; }
    // Seconds left of the cycle on the server clock.
    virtual std::int64_t GetRemainingPassTime() const { return 0; }
    virtual std::optional<PassProgress> GetCurrentProgress() const { return std::nullopt; }
    // The pass record's staged points of wins not yet applied.
    virtual int StagingProgress() const { return 0; }
    virtual bool IsHaveReward() const { return false; }
    virtual bool IsShowPassBtnEnter() const { return false; }
    virtual void OpenPassPage() {}
    virtual void OpenPassShopPage(int /*openIndex*/) {}
    virtual void ProcedureShopPassTips(ProcedureCallback cb) { if (cb) cb(); }
};

struct RaceQueries {
    virtual ~RaceQueries() = default;
    virtual bool IsJoin() const { return false; }
    virtual bool IsShowUI() const { return false; }
    virtual int TopicId() const { return 0; }
    virtual int GetOwnRank() const { return 5; }
    virtual std::int64_t GetLastTimeStamp() const { return 0; }
    virtual bool CheckRaceComplete() { return false; }
    // A joined race that ended before its day did and still waits for its result.
    virtual bool IsResultPending() { return false; }
    virtual void UpdateData() {}
    virtual void UpdateRank() {}
};

// The personal collection event; the racing one has its own port below.
struct CollectionPersonalQueries {
    virtual ~CollectionPersonalQueries() = default;
    // The current event row's id, 0 without one.
    virtual int CurCfgId() const { return 0; }
    virtual bool IsOpen() const { return false; }
    virtual bool IsShowGift() const { return false; }
    virtual bool IsShowUI() const { return false; }
    virtual bool IsShowFinishResult() const { return false; }
    virtual std::int64_t EndTimeStamp() const { return 0; }
    virtual bool HasReward() const { return false; }
    virtual bool IsAutoPop() const { return false; }
    virtual void SetAutoPop() {}
    virtual bool IsAutoPopWin() { return false; }
    virtual std::string GetCollectionImgPath(bool /*isBig*/) const { return {}; }
    virtual void OpenPageUI() {}
    virtual void OpenGiftPageUI(int /*openIndex*/) {}
};

struct CollectionRaceQueries {
    virtual ~CollectionRaceQueries() = default;
    virtual int CurCfgId() const { return 0; }
    virtual bool IsOpen() const { return false; }
    virtual bool IsShowGift() const { return false; }
    virtual bool IsShowUI() const { return false; }
    virtual bool IsShowFinishResult() const { return false; }
    virtual std::int64_t EndTimeStamp() const { return 0; }
    virtual bool CanCollectReward() const { return false; }
    virtual bool IsAutoPop1() const { return false; }
    virtual bool IsAutoPop2() const { return false; }
    virtual void SetAutoPop1() {}
    virtual void SetAutoPop2() {}
    virtual std::string GetCollectionImgPath(bool /*isBig*/) const { return {}; }
    // openIndex 2 marks an automatic opening.
    virtual void OpenPageUI(int /*openIndex*/) {}
    virtual void OpenGiftPageUI(int /*openIndex*/) {}
};

struct WeeklyTaskQueries {
    virtual ~WeeklyTaskQueries() = default;
    virtual void UpdateData() {}
};

struct TurntableQueries {
    virtual ~TurntableQueries() = default;
    virtual int GetCurrentProgress() const { return 0; }
    virtual int GetMaxProgress() const { return 0; }
    virtual int GetRemainProgress() const { return 0; }
    virtual bool IsFree() const { return false; }
    virtual void FillCurrentProgress() {}
    virtual void ClearCollectTurntableIdsDic() {}
    virtual bool IsAutoPop() const { return false; }
    virtual void SetAutoPop() {}
};

struct EasterActQueries {
    virtual ~EasterActQueries() = default;
    virtual bool IsShowEasterActEnter() const { return false; }
    virtual bool IsShowFinishResult() const { return false; }
    virtual std::int64_t endActTimeStamp() const { return 0; }
    virtual void OpenEasterActChallengePage() {}
    virtual void ProcedureEasterLogin(ProcedureCallback cb) { if (cb) cb(); }
};

struct FestivalQueries {
    virtual ~FestivalQueries() = default;
    // type: 1 Christmas, 2 Valentine.
    virtual bool IsFestivalOpen(int /*type*/) const { return false; }
    virtual int festivalType() const { return 0; }
    virtual bool IsOpen() const { return false; }
    virtual bool isInActTime() const { return false; }
    virtual bool IsShow() { return false; }
    virtual bool IsPopup() const { return false; }
    virtual void SetIsPopup(bool /*popped*/) {}
    virtual void FestivalTaEvent(const std::string& /*path*/) {}
};

struct WinningStreakQueries {
    virtual ~WinningStreakQueries() = default;
    virtual int Lv() const { return 0; }
    virtual std::int64_t ChargeGiftEndTimeStamp() const { return 0; }
    virtual bool IsShowChargeGiftEnter() const { return false; }
    virtual bool IsCanPopUp() const { return false; }
    virtual void SetChargeGiftIsHadPop(bool /*popped*/) {}
    virtual void OpenChargeGiftPage() {}
};

struct StreakActivityQueries {
    virtual ~StreakActivityQueries() = default;
    virtual bool IsJoin() const { return false; }
    virtual bool IsComplete() const { return false; }
    virtual bool IsInterrupt() const { return false; }
    virtual std::int64_t EndActTime() const { return 0; }
    virtual std::int64_t EndJoinTimeStamp() const { return 0; }
    virtual int StreakCnt() const { return 0; }
    virtual int MaxStreak() const { return 7; }
    virtual bool IsShowStreakActivityEnter() const { return false; }
    virtual void OpenStreakActPage() {}
    virtual void OpenStreakActJoinPage() {}
    virtual void ProcedureStreakActJoin(ProcedureCallback cb) { if (cb) cb(); }
    virtual void ProcedureStreakActPage(ProcedureCallback cb) { if (cb) cb(); }
};

struct UnlimitSupplyQueries {
    virtual ~UnlimitSupplyQueries() = default;
    virtual bool IsShowUnlimitSupplyEnter() const { return false; }
    virtual std::int64_t ActEndTimeStamp() const { return 0; }
    virtual void OpenUnlimitSupplyPage() {}
};

struct SweetKitchenQueries {
    virtual ~SweetKitchenQueries() = default;
    virtual bool IsShowSweetKitchenEnter() const { return false; }
    virtual bool IsCanGetAward() const { return false; }
    virtual std::int64_t GetEnterEndTime() const { return 0; }
    virtual int GetTheme() const { return 1; }
    virtual void OpenSweetKitchenPage(int /*openIndex*/) {}
};

struct RechargeRebateQueries {
    virtual ~RechargeRebateQueries() = default;
    virtual bool IsOpen() const { return false; }
    virtual bool IsShowRechargeRebateEnter() const { return false; }
    virtual void OpenRechargeRebatePage() {}
};

// The lobby's own neighbours, landing in lobby/pages and lobby/build.

struct SkinQueries {
    virtual ~SkinQueries() = default;
    // A skin unlocked since the last look, 0 for none.
    virtual int GetCacheSkinId() const { return 0; }
    virtual void ClearCacheSkinId() {}
};

struct DailySignQueries {
    virtual ~DailySignQueries() = default;
    virtual bool IsShowDailySign() const { return false; }
    virtual bool IsCanGetAward() const { return false; }
};

struct ProfileQueries {
    virtual ~ProfileQueries() = default;
    virtual std::string UserId() const { return {}; }
    virtual std::string Head() const { return {}; }
    virtual float HeadScale() const { return 1.0f; }
};

struct RankingQueries {
    virtual ~RankingQueries() = default;
    // -1 while the player has chosen no area.
    virtual int GetOwnerAreaId() const { return -1; }
    // Whether a ranking cell of that area is on screen now.
    virtual bool IsAreaCellShown(int /*areaId*/) const { return false; }
};

struct BuildHomeQueries {
    virtual ~BuildHomeQueries() = default;
    virtual void ShowHome() {}
    virtual bool IsFirstNormalBuildFinish() const { return false; }
    virtual bool HasReward() const { return false; }
    // Progress 0..1 of the first unfinished home, negative for none.
    virtual float GetLastGroupProgress() const { return -1.0f; }
    // The home tab's editing state.
    virtual void InCleanMode() {}
    virtual void OutCleanMode() {}
};

}  // namespace Orvane
