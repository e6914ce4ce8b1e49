#include "shop/piggy/piggy_install.h"

#include <memory>
#include <string>

#include "data/startup/controller_inits.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/pages/event_page_ports.h"
#include "shop/piggy/deposit_controller.h"
#include "shop/piggy/piggy_registration.h"
#include "shop/piggy/random_gift_box.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

DepositController& Bank() { return DepositController::instance(); }

// What the lobby's piggy button and pop-up steps ask.
struct LiveDeposit final : DepositQueries {
    bool IsValid() const override { return Bank().IsValid(); }
    int Process() const override { return Bank().Process(); }
    int CacheProcess() const override { return Bank().CacheProcess(); }
    int FullVal() const override { return Bank().FullVal; }
    std::int64_t EndResetTime() const override { return Bank().EndResetTime(); }
    bool IsFillToShow() const override { return Bank().IsFillToShow(); }
    bool IsAutoPop() const override { return Bank().IsAutoPop(); }
    void SetAutoPop() override { Bank().SetAutoPop(); }
};

// The win page's piggy bar.
struct LivePiggyLooks final : PiggyBankLooks {
    bool IsValid() const override { return Bank().IsValid(); }
    int Coins() const override { return Bank().Process() + Bank().CacheProcess(); }
    int FullVal() const override { return Bank().FullVal; }
};

// A won level drops its piggy coin only into a bank that is not broken.
struct LivePiggyPurchase final : PiggyBankPurchase {
    bool IsBuy() const override { return Bank().IsBuy(); }
};

// The game page's gift box: the pool decides whether it flies in and what a tap opens.
struct LiveGiftBoxes final : RandomGiftBoxes {
    bool IsHaveRandomGiftBox() const override { return RandomGiftBox::instance().IsHaveRandomGiftBox(); }
    std::string GetRandomGiftBox() override {
        const auto* row = RandomGiftBox::instance().GetRandomGiftBox();
        return row != nullptr ? row->UIPageName : std::string();
    }
    void OpenRandomGiftPackPage(const std::string& pageName) override {
        RandomGiftBox::OpenRandomGiftPackPage(pageName);
    }
};

}  // namespace

void InstallPiggyBank() {
    ControllerInits::Claim("DepositController", [] {
        RegisterPiggyComponents();
        Bank().Init();
        RandomGiftBox::instance().Init();
    });
    // every path a paid row takes (live, unacknowledged, restored) breaks the bank once
    ShopCompletions::Register(DepositController::kCollectId, DepositController::kCollectDoubleId,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { Bank().BreakIt(); });
    LobbyPorts::Install<DepositQueries>(std::make_shared<LiveDeposit>());
    PuzzlePorts::Install<PiggyBankLooks>(std::make_shared<LivePiggyLooks>());
    PuzzlePorts::Install<RandomGiftBoxes>(std::make_shared<LiveGiftBoxes>());
    PuzzlePorts::Install<PiggyBankPurchase>(std::make_shared<LivePiggyPurchase>());
}

}  // namespace Orvane
