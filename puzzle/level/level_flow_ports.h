#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/core/reward_info.h"
#include "puzzle/state/puzzle_ports.h"

// What the level flow (and the level pages after it) asks of the features that count a
// level's end, in `PuzzlePorts`. Without a feature nothing is counted and nothing opens.
namespace Orvane {

// The winning streak's level (0 to 3), which the badges and the fail page show and a win raises.
struct WinningStreakLevel {
    virtual ~WinningStreakLevel() = default;
    virtual int Lv() const { return 0; }
    virtual void AddLv(int /*n*/) {}
};

// The streak challenge: a win counts in its run; the revive page shows what is at stake,
// whether a run is in progress, its progress text ("3/7") and the fail sign that stands while
// the page is open.
struct StreakChallengeStakes {
    virtual ~StreakChallengeStakes() = default;
    virtual void AddStreak() {}
    virtual bool InInActivity() const { return false; }
    virtual std::string ProgressValStr() const { return {}; }
    virtual void UpdateFailSign(bool /*isFailSign*/) {}
};

// Whether the piggy bank was bought: a bought one takes no more coins. Without the piggy
// bank it counts as bought, so a win grants no coins into nothing.
struct PiggyBankPurchase {
    virtual ~PiggyBankPurchase() = default;
    virtual bool IsBuy() const { return true; }
};

// The Easter event: its entrance, the eggs a normal win earns, its own levels and their
// rewards, and its main view, which an Easter level returns to.
struct EasterLevels {
    virtual ~EasterLevels() = default;
    virtual bool IsShowEasterActEnter() const { return false; }
    virtual int GetStreakEggNum() const { return 0; }
    virtual int EasterLevelId() const { return 1; }
    virtual void SetEasterLevelId(int /*id*/) {}
    virtual std::vector<RewardInfo> LevelRewards(int /*id*/) const { return {}; }
    virtual void OpenEasterActChallengePage() {}
};

// The collection events by event id (1 the personal collection, 2 the collection race):
// the multiplier of a level's collectibles and the count a win adds.
struct LevelCollections {
    virtual ~LevelCollections() = default;
    virtual float GetCollectionMuti(int /*eventId*/) const { return 1.0f; }
    virtual void AddCollection(int /*eventId*/, int /*count*/) {}
};

// The home scene, which a level start closes.
struct HomeScene {
    virtual ~HomeScene() = default;
    virtual void Close() {}
};

// Where a level ends: the lobby page, with the flow's `UILobbyPageVo`. Without the lobby
// the page is opened by name, as any other.
struct LevelExitPage {
    virtual ~LevelExitPage() = default;
    virtual void Open(const std::any& lobbyVo);
};

}  // namespace Orvane
