/*
 * Connects the Easter controller to start-up, the lobby, the level flow, home building and the
 * shop. Thin adapters implement the ports those parts ask and pass each question to the one
 * controller instance, so they hold no event state that could go stale. InstallEaster puts the
 * adapters in place and registers what a completed gift purchase does.
 */
#include "events/seasonal/easter/easter_install.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/startup/controller_inits.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_pages.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_flow_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

EasterActController& E() { return EasterActController::instance(); }

class LiveEasterLevels final : public EasterLevels {
public:
    bool IsShowEasterActEnter() const override { return E().IsShowEasterActEnter(); }
    int GetStreakEggNum() const override { return E().GetStreakEggNum(); }
    int EasterLevelId() const override { return E().EasterLevelId(); }
    void SetEasterLevelId(int id) override { E().SetEasterLevelId(id); }
    std::vector<RewardInfo> LevelRewards(int id) const override {
        // A level without a reward comes back from the controller as no value; the level flow gets
        // an empty list and needs no special case.
        return E().GetLevelRewardInfo(id).value_or(std::vector<RewardInfo>{});
    }
    void OpenEasterActChallengePage() override { E().OpenEasterActChallengePage({}, nullptr); }
};

class LiveEasterLobby final : public EasterActQueries {
public:
    bool IsShowEasterActEnter() const override { return E().IsShowEasterActEnter(); }
    bool IsShowFinishResult() const override { return E().IsShowFinishResult(); }
    std::int64_t endActTimeStamp() const override { return E().EndActTimeStamp(); }
    void OpenEasterActChallengePage() override { E().OpenEasterActChallengePage({}, nullptr); }
    void ProcedureEasterLogin(ProcedureCallback cb) override { E().ProcedureEasterLogin(std::move(cb)); }
};

// Home building asks the festival through the same port: those questions go on to the port
// that stood before.
class LiveEasterHomes final : public HomeEventWindows {
public:
    // Shares ownership of the earlier port, which stays alive here after its place in LobbyPorts
    // has been taken.
    explicit LiveEasterHomes(std::shared_ptr<HomeEventWindows> before) : before_(std::move(before)) {}
    bool IsEasterInActTime() const override { return E().IsInActTime(); }
    bool IsEasterEntranceShown() const override { return E().IsShowEasterActEnter(); }
    bool IsFestivalInLimitTime(int group) const override { return before_->IsFestivalInLimitTime(group); }
    std::vector<RewardInfo> FestivalRewards(const GameConfig::Game_FestivalShopCfg& row) const override {
        return before_->FestivalRewards(row);
    }
    void GrantFestivalPack(const std::vector<RewardInfo>& rewards, int shopId, int boxId) override {
        before_->GrantFestivalPack(rewards, shopId, boxId);
    }

private:
    std::shared_ptr<HomeEventWindows> before_;
};

}  // namespace

void RegisterEasterComponents() { RegisterEasterPageComponents(); }

void InstallEaster() {
    // The page components are registered first, so they are known by the time Init runs.
    ControllerInits::Claim("EasterActController", [] {
        RegisterEasterComponents();
        E().Init();
    });
    LobbyPorts::Install<EasterActQueries>(std::make_shared<LiveEasterLobby>());
    PuzzlePorts::Install<EasterLevels>(std::make_shared<LiveEasterLevels>());
    // The argument is evaluated before the new port is installed, so Shared still returns the
    // earlier one; the other way round the adapter would forward to itself. An earlier port has to
    // be installed by then, because the festival calls are passed on unconditionally.
    LobbyPorts::Install<HomeEventWindows>(std::make_shared<LiveEasterHomes>(LobbyPorts::Shared<HomeEventWindows>()));
    // the day's gift is spent with its purchase; the all-levels gift opens every level, also
    // when the purchase reaches the game only at a later start
    ShopCompletions::Register(EasterActController::dailyGiftId, EasterActController::dailyGiftId,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { E().UpdateCanBuyDailyGift(); });
    // For one purchase this can run beside the gift page's own buy callback, which makes the same
    // call, so UpdateGiftLockLevel has to stay repeatable.
    ShopCompletions::Register(EasterActController::limitGiftId, EasterActController::limitGiftId,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { E().UpdateGiftLockLevel(); });
}

}  // namespace Orvane
