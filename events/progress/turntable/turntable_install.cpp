/*
 * Connects the turntable controller to start-up, the shop, the level wins and the lobby, so that
 * those parts need not call it directly. Work that belongs to start-up sits in the claimed
 * callback, while the win feed and the lobby port are set as soon as InstallTurntable runs. A
 * level win becomes one banked point, and a completed purchase of the paid row becomes a spin.
 */
#include "events/progress/turntable/turntable_install.h"

#include <memory>
#include <string>

#include "data/startup/controller_inits.h"
#include "data/startup/system_unlock.h"
#include "events/progress/turntable/turntable_controller.h"
#include "events/progress/turntable/turntable_page.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

TurntableController& C() { return TurntableController::instance(); }

// Holds no state of its own: each query reads the live controller, so the lobby cannot see a stale
// count.
class LiveTurntable final : public TurntableQueries {
public:
    int GetCurrentProgress() const override { return C().GetCurrentProgress(); }
    int GetMaxProgress() const override { return C().GetMaxProgress(); }
    int GetRemainProgress() const override { return C().GetRemainProgress(); }
    bool IsFree() const override { return C().IsFree(); }
    void FillCurrentProgress() override { C().FillCurrentProgress(); }
    void ClearCollectTurntableIdsDic() override { C().ClearCollectTurntableIdsDic(); }
    bool IsAutoPop() const override { return C().IsAutoPop(); }
    void SetAutoPop() override { C().SetAutoPop(); }
};

}  // namespace

void InstallTurntable() {
    ControllerInits::Claim("TurntableController", [] {
        RegisterTurntableComponents();
        ShopCompletions::Register(TurntableController::kPaidSpinShopId, TurntableController::kPaidSpinShopId,
                                  [](const GameConfig::Game_ShopCfg& /*row*/, const std::string& /*token*/) {
                                      C().CompletePaidSpin();
                                  });
        C().Init();
    });
    // The unlock is asked at every win, so wins before it bank nothing and are not made up later.
    LevelWinFeeds::Set(WinFeed::Turntable, [](int /*wonLevel*/) {
        if (SystemUnlock::IsSystemUnlock(SystemUnlockType::Turntable)) C().AddCurrentProgress(1);
    });
    LobbyPorts::Install<TurntableQueries>(std::make_shared<LiveTurntable>());
}

}  // namespace Orvane
