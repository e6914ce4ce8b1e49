/*
 * Connects the festival controller to start-up, the lobby, the shop and home building through
 * ports. The adapters keep no festival state: they forward to the singleton, apart from the Easter
 * questions, which go to the earlier port, and GrantFestivalPack, which calls RewardHelper itself.
 * A HomeEventWindows port must be in place before InstallFestival runs, since the new one wraps
 * it.
 */
#include "events/seasonal/festival/festival_install.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_data.h"
#include "data/startup/controller_inits.h"
#include "events/seasonal/festival/festival_controller.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/home/lobby_ports.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

FestivalController& F() { return FestivalController::instance(); }

class LiveFestivalLobby final : public FestivalQueries {
public:
    // The port passes kinds as plain ints, so they are cast here; 1 asks for Christmas.
    bool IsFestivalOpen(int type) const override { return F().IsFestivalOpen(static_cast<FestivalType>(type)); }
    int festivalType() const override { return static_cast<int>(F().Type()); }
    bool IsOpen() const override { return F().IsOpen(); }
    bool isInActTime() const override { return F().isInActTime(); }
    bool IsShow() override { return F().IsShow(); }
    bool IsPopup() const override { return F().IsPopup(); }
    void SetIsPopup(bool popped) override { F().SetIsPopup(popped); }
    void FestivalTaEvent(const std::string& path) override { F().FestivalTaEvent(path); }
};

class LiveFestivalShop final : public ShopFestivalQueries {
public:
    bool IsShow() override { return F().IsShow(); }
    bool IsOpen() const override { return F().IsOpen(); }
    bool isInActTime() const override { return F().isInActTime(); }
    int festivalType() const override { return static_cast<int>(F().Type()); }
    std::int64_t endTimeStamp() const override { return F().endTimeStamp(); }
    void SetTempSceneVal(const std::string& scene) override { F().SetTrachEventScene(scene); }
    void FestivalTaEvent(const std::string& path) override { F().FestivalTaEvent(path); }
};

// Home building asks Easter through the same port: those questions go on to the port that
// stood before.
class LiveFestivalHomes final : public HomeEventWindows {
public:
    // Shared ownership keeps the earlier port alive after this one has taken its place.
    explicit LiveFestivalHomes(std::shared_ptr<HomeEventWindows> before) : before_(std::move(before)) {}
    bool IsEasterInActTime() const override { return before_->IsEasterInActTime(); }
    bool IsEasterEntranceShown() const override { return before_->IsEasterEntranceShown(); }
    bool IsFestivalInLimitTime(int group) const override { return F().isInLimitTime(group); }
    std::vector<RewardInfo> FestivalRewards(const GameConfig::Game_FestivalShopCfg& row) const override {
        return F().GetRewardInfoByCfg(row);
    }
    // Rewards are saved first and then queued for display, so the grant does not wait for the
    // queue.
    void GrantFestivalPack(const std::vector<RewardInfo>& rewards, int shopId, int boxId) override {
        RewardHelper::OnRewardSaveData(rewards, "ChrismasShop");
        RewardHelper::AddOnRewardQueue(rewards, shopId, boxId, "ChrismasShop", "");
    }

private:
    std::shared_ptr<HomeEventWindows> before_;
};

}  // namespace

void InstallFestival() {
    // Only the hook is handed over here; the window is read when start-up calls it.
    ControllerInits::Claim("FestivalController", [] { F().Init(); });
    // Functions are passed instead of values, so the festival page id follows the window as it
    // opens and closes.
    UIConfig::SetFestivalState([] { return F().IsOpen(); }, [] { return F().Type(); });
    LobbyPorts::Install<FestivalQueries>(std::make_shared<LiveFestivalLobby>());
    ShopPorts::Install<ShopFestivalQueries>(std::make_shared<LiveFestivalShop>());
    // The argument is evaluated before Install runs, so Shared still returns the earlier port.
    // Fetched afterwards, it would be this adapter, and the Easter calls would forward to
    // themselves.
    LobbyPorts::Install<HomeEventWindows>(std::make_shared<LiveFestivalHomes>(LobbyPorts::Shared<HomeEventWindows>()));
}

}  // namespace Orvane
