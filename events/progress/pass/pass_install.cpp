/*
 * Connects the pass controller to the lobby, the shared widgets, the shop and the level flow
 * through small adapters and a callback. The adapters keep no state of their own; a call goes
 * straight to the controller's single instance, so the ports share one record. InstallPass puts
 * the ports and the win counter in place at once, while component registration, the purchase
 * completion and Init wait inside the claimed start-up step. A port can thus be asked before Init
 * has run.
 */
#include "events/progress/pass/pass_install.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/startup/controller_inits.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_page_vo.h"
#include "events/progress/pass/pass_shop_pages.h"
#include "framework/widgets/widget_ports.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

PassController& C() { return PassController::instance(); }

class LivePass final : public PassQueries {
public:
    int PassTheme() const override { return C().PassTheme(); }
    // The cast goes by number, so the port's enumerators must keep the same values as the
    // controller's.
    PassState GetCurrentPassState() const override { return static_cast<PassState>(C().GetCurrentPassState()); }
    bool IsByPassAndActivatePass() const override { return C().IsByPassAndActivatePass(); }
    bool IsByPassHeightAndActivatePass() const override { return C().IsByPassHeightAndActivatePass(); }
    std::int64_t GetRemainingPassTime() const override { return C().GetRemainingPassTime(); }
    std::optional<PassProgress> GetCurrentProgress() const override {
        const ::PassProgress* entry = C().GetCurrentProgress();
        // No entry becomes an empty optional; otherwise the three fields are copied, so the lobby
        // never holds a pointer into the controller.
        if (entry == nullptr) return std::nullopt;
        return PassProgress{entry->ThemId, entry->Level, entry->RateProgress};
    }
    // passData can be null, and then reads as 0 staged points.
    int StagingProgress() const override { return C().passData ? C().passData->StagingProgress() : 0; }
    bool IsHaveReward() const override { return C().IsHaveReward(); }
    bool IsShowPassBtnEnter() const override { return C().IsShowPassBtnEnter(); }
    void OpenPassPage() override { C().OpenPassPage(std::make_shared<UIPassPageVo>()); }
    void OpenPassShopPage(int openIndex) override {
        // The index travels in the payload and ends up as the "path" property of the page's
        // PassportPack event.
        auto vo = std::make_shared<UIPassShopPageVo>();
        vo->openIndex = openIndex;
        C().OpenPassShopPage(std::move(vo));
    }
    void ProcedureShopPassTips(ProcedureCallback cb) override { C().ProcedureShopPassTips(std::move(cb)); }
};

class LivePassLooks final : public PassLooks {
public:
    int PassTheme() const override { return C().PassTheme(); }
    bool IsByPassAndActivatePass() const override { return C().IsByPassAndActivatePass(); }
    bool IsByPassHeightAndActivatePass() const override { return C().IsByPassHeightAndActivatePass(); }
};

// The shop's cards and the gift strip offer a pass only while a cycle runs with time left: one
// bought outside it would be paid and not given.
class LivePassSales final : public ShopPassQueries {
public:
    bool IsHasNotBuyPass() const override { return C().IsPassOnSale() && C().IsHasNotBuyPass(); }
    bool IsPassShopId(int shopId) const override { return C().IsPassShopId(shopId); }
    std::vector<RewardInfo> GetRewardInfoByCfg(const GameConfig::Game_ShopCfg& row) const override {
        return C().GetRewardInfoByCfg(row);
    }
    void CheckBuyPass(const GameConfig::Game_ShopCfg& row) override { C().CheckBuyPass(row); }
};

// A normal win starts the first cycle when it can, then brings its point.
void CountWin(int /*wonLevel*/) {
    // The cycle starts before the point is added, so the win that opens it counts too: the first
    // win leaves 1 staged point, the second 2.
    if (C().IsCanActivatePass()) C().ActivatePassEvent();
    C().AddStagingProgress(1);
}

}  // namespace

void InstallPass() {
    ControllerInits::Claim("PassController", [] {
        RegisterPassComponents();
        // Registered before Init, so a purchase completed from there on finds its handler. The row
        // alone drives the grant; the token is ignored.
        ShopCompletions::Register(PassController::kPassShopId, PassController::kUpgratePassShopId,
                                  [](const GameConfig::Game_ShopCfg& row, const std::string& /*token*/) {
                                      C().CompletePassPurchase(row);
                                  });
        C().Init();
    });
    LobbyPorts::Install<PassQueries>(std::make_shared<LivePass>());
    WidgetPorts::Install<PassLooks>(std::make_shared<LivePassLooks>());
    ShopPorts::Install<ShopPassQueries>(std::make_shared<LivePassSales>());
    LevelWinFeeds::Set(WinFeed::Pass, CountWin);
}

}  // namespace Orvane
