/*
 * Connects the streak controllers to the rest of the game. The Live classes are stateless
 * adapters: each implements a port interface by passing its calls on to the
 * WinningStreakController or StreakActivityController singleton, so callers depend on the
 * interface alone. InstallStreaks claims both controllers' start-up slots, installs one adapter
 * per port and registers the charge gift's completion. A call from the lobby, the level flow or
 * the inventory then goes through its port to an adapter and on to the controller, where the
 * streak state is kept.
 */
#include "events/seasonal/streak/streak_install.h"

#include <memory>
#include <string>
#include <utility>

#include "data/items/item_ports.h"
#include "data/startup/controller_inits.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_badges.h"
#include "events/seasonal/streak/streak_pages.h"
#include "events/seasonal/streak/streak_widgets.h"
#include "events/seasonal/streak/winning_streak_controller.h"
#include "framework/ui/ui_data.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/pages/event_page_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

// W and S look the singleton up at every use, so the adapters hold no pointer to a controller and
// can be installed before either Init has run.
WinningStreakController& W() { return WinningStreakController::instance(); }
StreakActivityController& S() { return StreakActivityController::instance(); }

class LiveStreakLobby final : public WinningStreakQueries {
public:
    int Lv() const override { return W().Lv(); }
    std::int64_t ChargeGiftEndTimeStamp() const override { return W().ChargeGiftEndTimeStamp(); }
    bool IsShowChargeGiftEnter() const override { return W().IsShowChargeGiftEnter(); }
    bool IsCanPopUp() const override { return W().IsCanPopUp(); }
    void SetChargeGiftIsHadPop(bool popped) override { W().SetChargeGiftIsHadPop(popped); }
    // The port carries no payload, so a fresh UIVo is made for each opening. No OnClosed is set on
    // it, so closing the page reports back to nobody.
    void OpenChargeGiftPage() override { W().OpenChargeGiftPage(std::make_shared<UIVo>()); }
};

class LiveStreakLevel final : public WinningStreakLevel {
public:
    int Lv() const override { return W().Lv(); }
    void AddLv(int n) override { W().AddLv(n); }
};

class LiveStreakFill final : public WinningStreakFill {
public:
    void AddMax() override { W().AddMax(); }
};

class LiveChallengeLobby final : public StreakActivityQueries {
public:
    bool IsJoin() const override { return S().IsJoin(); }
    bool IsComplete() const override { return S().IsComplete(); }
    bool IsInterrupt() const override { return S().IsInterrupt(); }
    std::int64_t EndActTime() const override { return S().EndActTime(); }
    std::int64_t EndJoinTimeStamp() const override { return S().EndJoinTimeStamp(); }
    int StreakCnt() const override { return S().StreakCnt(); }
    int MaxStreak() const override { return StreakActivityController::MaxStreak(); }
    bool IsShowStreakActivityEnter() const override { return S().IsShowStreakActivityEnter(); }
    // The lobby's button opens the page with an empty payload and no callback. Openings that are a
    // step of the lobby's chain use the Procedure calls below, which carry the callback that lets
    // the chain go on.
    void OpenStreakActPage() override { S().OpenStreakActPage({}, nullptr); }
    void OpenStreakActJoinPage() override { S().OpenStreakActJoinPage({}, nullptr); }
    void ProcedureStreakActJoin(ProcedureCallback cb) override { S().ProcedureStreakActJoin(std::move(cb)); }
    void ProcedureStreakActPage(ProcedureCallback cb) override { S().ProcedureStreakActPage(std::move(cb)); }
};

class LiveStakes final : public StreakChallengeStakes {
public:
    void AddStreak() override { S().AddStreak(); }
    bool InInActivity() const override { return S().InInActivity(); }
    std::string ProgressValStr() const override { return S().ProgressValStr(); }
    void UpdateFailSign(bool isFailSign) override { S().UpdateFailSign(isFailSign); }
};

}  // namespace

void RegisterStreakComponents() {
    RegisterStreakWidgetComponents();
    RegisterStreakPageComponents();
}

void InstallStreaks() {
    // The component registration shares this claim with Init and comes first, so the streak
    // widgets and pages are known by name before the controller starts. It runs when the claim is
    // run, not when InstallStreaks is called.
    ControllerInits::Claim("WinningStreakController", [] {
        RegisterStreakComponents();
        W().Init();
    });
    ControllerInits::Claim("StreakActivityController", [] { S().Init(); });
    LobbyPorts::Install<WinningStreakQueries>(std::make_shared<LiveStreakLobby>());
    PuzzlePorts::Install<WinningStreakLevel>(std::make_shared<LiveStreakLevel>());
    PuzzlePorts::Install<WinningStreakBadges>(MakeStreakBadges());
    DataPorts::Install<WinningStreakFill>(std::make_shared<LiveStreakFill>());
    LobbyPorts::Install<StreakActivityQueries>(std::make_shared<LiveChallengeLobby>());
    PuzzlePorts::Install<StreakChallengeStakes>(std::make_shared<LiveStakes>());
    // the charge gift is bought to charge the streak again: full, in the purchase's own commit
    ShopCompletions::Register(WinningStreakController::chargeGiftId, WinningStreakController::chargeGiftId,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { W().AddMax(); });
}

}  // namespace Orvane
