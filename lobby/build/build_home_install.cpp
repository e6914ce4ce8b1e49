/*
 * Connects home building to start-up and to the lobby. The controller's Init is wrapped in a
 * claimed callback, with component registration before it and the level guides after it, while the
 * two lobby ports are installed directly.
 */
#include "lobby/build/build_home_install.h"

#include <memory>

#include "data/startup/controller_inits.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/build/build_level_guides.h"
#include "lobby/build/home_reward_grant.h"
#include "lobby/build/home_scene_loader.h"
#include "lobby/build/tab_page_home.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

// Keeps no state: each query asks the controller instance afresh, so the port can be installed
// before Init has run.
class LiveBuildHome final : public BuildHomeQueries {
public:
    void ShowHome() override { ShowHomeScene(); }
    bool IsFirstNormalBuildFinish() const override { return BuildHomeController::instance().IsFirstNormalBuildFinish(); }
    bool HasReward() const override { return BuildHomeController::instance().HasReward(); }
    float GetLastGroupProgress() const override { return BuildHomeController::instance().GetLastGroupProgress(); }
    void InCleanMode() override {
        // Without a current home tab the request is dropped, not kept for later.
        if (TabPageHome* tab = TabPageHome::Current()) tab->InCleanMode();
    }
    void OutCleanMode() override {
        if (TabPageHome* tab = TabPageHome::Current()) tab->OutCleanMode();
    }
};

}  // namespace

void InstallHomeBuilding() {
    ControllerInits::Claim("BuildHomeController", [] {
        RegisterHomeBuildComponents();
        BuildHomeController::instance().Init();
        // the tutorial has started by now (its Init comes first)
        AddBuildLevelGuides();
    });
    LobbyPorts::Install<BuildHomeQueries>(std::make_shared<LiveBuildHome>());
    LobbyPorts::Install<HomeRewardGrant>(MakeShopRewardGrant());
}

}  // namespace Orvane
