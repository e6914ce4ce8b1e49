/*
 * Connects the small lobby features to the rest of the game. Stateless adapters implement the
 * interfaces that other modules ask, and forward each call to the controller's single instance, so
 * an answer is always current. InstallLobbyPages hands over these adapters, the controllers'
 * start-up work and the handlers for won levels.
 */
#include "lobby/pages/lobby_pages_install.h"

#include <memory>
#include <algorithm>
#include <string>

#include "data/config/data_ports.h"
#include "data/config/level_rows.h"
#include "data/items/item_ports.h"
#include "data/startup/controller_inits.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/pages/collect_controller.h"
#include "lobby/pages/daily_sigin_controller.h"
#include "lobby/pages/lobby_pages_registration.h"
#include "lobby/pages/preference.h"
#include "lobby/pages/profile_controller.h"
#include "lobby/pages/rank_tab.h"
#include "lobby/pages/ranking_controller.h"
#include "lobby/pages/skin_controller.h"
#include "puzzle/level/level_win_feeds.h"
#include "puzzle/pages/event_page_ports.h"

namespace Orvane {
namespace {

struct LiveSkins final : SkinQueries {
    // A negative id is reported as 0, so callers of this port never see one: -1 becomes 0, while 5
    // stays 5.
    int GetCacheSkinId() const override { return std::max(SkinController::instance().GetCacheSkinId(), 0); }
    void ClearCacheSkinId() override { SkinController::instance().ClearCacheSkinId(); }
};

struct LiveSkinUnlocks final : SkinUnlocks {
    void SkinUnlock(int skinId) override { SkinController::instance().SetUnlock(skinId); }
};

struct LiveDailySign final : DailySignQueries {
    bool IsShowDailySign() const override { return DailySiginController::instance().IsShowDailySign(); }
    bool IsCanGetAward() const override { return DailySiginController::instance().IsCanGetAward(); }
};

struct LiveProfile final : ProfileQueries {
    std::string UserId() const override { return ProfileController::instance().UserId(); }
    std::string Head() const override { return ProfileController::instance().Head(); }
    float HeadScale() const override { return ProfileController::instance().HeadScale(); }
};

// the fail page's marker wears the dressed skin
struct LiveDressedSkin final : DressedSkin {
    // Without a config for the current skin the path is empty, so the user of this port has to
    // handle an empty string.
    std::string IconPath() const override {
        const auto* cfg = SkinController::instance().CurrentSkinCfg();
        return cfg ? cfg->icon_path : std::string();
    }
};

struct LiveRanking final : RankingQueries {
    int GetOwnerAreaId() const override { return RankingController::instance().GetOwnerAreaId(); }
    // This answer comes from a static function of the list item class, so no item instance is
    // needed to ask.
    bool IsAreaCellShown(int areaId) const override { return HomeRankingItem::IsAreaShown(areaId); }
};

}  // namespace

// The claimed lambdas capture nothing and look up their controller only when they run, so the Init
// calls belong to start-up and not to this function. Each claim is keyed by the controller's name.
void InstallLobbyPages() {
    ControllerInits::Claim("CollectController", [] {
        // The component classes are registered as part of this claim, before the controller's own
        // Init.
        RegisterLobbyPagesComponents();
        CollectController::instance().Init();
    });
    ControllerInits::Claim("RankingController", [] { RankingController::instance().Init(); });
    ControllerInits::Claim("SkinController", [] { SkinController::instance().Init(); });
    ControllerInits::Claim("ProfileController", [] {
        ProfileController::instance().Init();
        // start-up has set 60 frames a second by now: the player's own choice comes next
        Preference::ApplyStored();
    });
    ControllerInits::Claim("DailySiginController", [] { DailySiginController::instance().Init(); });

    // The template argument is the interface and the object is the adapter behind it. There are
    // three separate registries, for the lobby, the data layer and the puzzle pages, so an adapter
    // has to go into the one its users ask.
    LobbyPorts::Install<SkinQueries>(std::make_shared<LiveSkins>());
    LobbyPorts::Install<DailySignQueries>(std::make_shared<LiveDailySign>());
    LobbyPorts::Install<ProfileQueries>(std::make_shared<LiveProfile>());
    LobbyPorts::Install<RankingQueries>(std::make_shared<LiveRanking>());
    DataPorts::Install<SkinUnlocks>(std::make_shared<LiveSkinUnlocks>());
    PuzzlePorts::Install<DressedSkin>(std::make_shared<LiveDressedSkin>());

    // Album and ranking are given the level that was won. The skin feed ignores it and lets the
    // controller check its unlocks as a whole.
    LevelWinFeeds::Set(WinFeed::Album, [](int wonLevel) { CollectController::instance().SetUnlock(wonLevel); });
    LevelWinFeeds::Set(WinFeed::LevelSkins, [](int) { SkinController::instance().CheckUnlock(); });
    LevelWinFeeds::Set(WinFeed::Ranking, [](int wonLevel) { RankingController::instance().SetImRankData(wonLevel); });
}

}  // namespace Orvane
