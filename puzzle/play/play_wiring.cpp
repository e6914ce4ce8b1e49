#include "puzzle/play/play_wiring.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/level/level_startup.h"
#include "puzzle/pages/game_page_services.h"
#include "puzzle/pages/pages_registration.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
constexpr const char* kTag = "Play";

void OpenPage(const std::string& name, const std::any& vo) {
    const int id = UIConfig::GetId(name);
    auto& ui = UIManager::instance();
    if (id == 0 || !ui.IsInited()) {
        QuenraLogger::LogError(kTag, "cannot open page " + name);
        return;
    }
    // The level start loads the level right after opening the game page; the page must be
    // listening for the level's loaded message by then, so it is made now, not a frame later.
    if (name == UIConfig::UIGamePage && !ui.HasUI(id)) {
        ui.ShowView(id, vo);
        return;
    }
    ui.PushView(id, vo);
}

void ConnectLevelFlowToPages() {
    auto& flow = LevelController::Services();
    flow.openPage = &OpenPage;
    // through the pages' seam, so a banner answer still on its way is known to be stale
    flow.hideBanner = [] { page_seam::HideBanner(); };
    flow.loadingScene = [](bool open) {
        if (!UIManager::instance().IsInited()) return;
        if (open)
            UIManager::instance().OpenLoadingScene();
        else
            UIManager::instance().CloseLoadingScene();
    };
}

void ConnectPagesToLevelFlow() {
    GamePageServices s;
    auto flow = [] { return &LevelController::instance(); };
    auto items = [] { return &ItemController::instance(); };
    auto sdk = [] { return &NimbetSDK::instance(); };
    s.levelDriver = [flow] { return flow()->GetLevelManager(); };
    s.getItemCount = [items](int id) { return items()->GetItemCount(id); };
    s.useItem = [items](int id, int num, std::string scene) { return items()->UseItem(id, num, scene); };
    s.addItem = [items](int id, int num, std::string scene) { items()->AddItem(id, num, scene); };
    s.getItemUseCount = [items](int id) { return items()->GetItemUseCount(id); };
    s.showBanner = [sdk](std::function<void()> ok, std::function<void(std::string)> fail) {
        sdk()->ShowBanner(std::move(ok), [fail = std::move(fail)](const std::string& error) {
            if (fail) fail(error);
        });
    };
    s.hideBanner = [sdk] { sdk()->HideBanner(); };
    s.bannerInfo = [flow] { return flow()->GetBannerInfo(); };
    s.levelIdFromLevelType = [flow] { return flow()->GetLevelIdFromLevelType(); };
    s.gamePageTitle = [flow] { return flow()->GetGamePageTitle(); };
    s.showReward = [sdk](std::string buttonId, std::function<void()> success) {
        sdk()->ShowReward(buttonId, std::move(success), nullptr);
    };
    s.isBuildLevel = [flow] { return flow()->CurLevelType() == LevelType::Build; };
    s.isNormalLevel = [flow] { return flow()->IsNormalLevel(); };
    s.levelId = [flow] { return flow()->LevelId(); };
    s.addReviveCount = [flow] {
        flow()->AddReviveCount();
        return flow()->GetReviveCount();
    };
    s.addReviewAdCount = [flow](int level) { flow()->AddReviewAdCount(level); };
    s.isWinningStreakUnlocked = [] { return SystemUnlock::IsSystemUnlock(SystemUnlockType::WinningStreak); };
    s.trackEvent = [](std::string name, std::vector<std::pair<std::string, int>> properties) {
        TrackProperties props;
        for (auto& [key, value] : properties) props.Set(std::move(key), value);
        GameTrackEvent::TrackEvent(name, props);
    };
    s.showInterstitial = [sdk] { sdk()->ShowInterstitial(); };
    s.share = [sdk] { sdk()->Share(); };
    SetGamePageServices(std::move(s));
}

}  // namespace

void InstallPuzzlePlay() {
    // the level flow is the first controller up, before any page can open
    InstallLevelStartup(&RegisterGamePageComponents);
    ConnectLevelFlowToPages();
    ConnectPagesToLevelFlow();
}

}  // namespace Orvane
