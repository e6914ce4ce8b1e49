#include "app/game/install_game.h"

#include "events/progress/collection/collection_install.h"
#include "events/progress/pass/pass_install.h"
#include "events/progress/pass/pass_shop_pages.h"
#include "events/progress/race/race_install.h"
#include "events/progress/race/race_pages.h"
#include "events/progress/turntable/turntable_install.h"
#include "events/progress/turntable/turntable_page.h"
#include "events/progress/weekly/weekly_task_install.h"
#include "events/progress/weekly/weekly_task_page.h"
#include "events/seasonal/easter/easter_install.h"
#include "events/seasonal/festival/festival_install.h"
#include "events/seasonal/streak/streak_install.h"
#include "events/seasonal/kitchen/kitchen_install.h"
#include "events/seasonal/rebate/rebate_install.h"
#include "events/seasonal/supply/supply_install.h"
#include "lobby/build/build_home_install.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/home/lobby_install.h"
#include "lobby/home/lobby_registration.h"
#include "lobby/pages/lobby_pages_install.h"
#include "lobby/pages/lobby_pages_registration.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/pages/pages_registration.h"
#include "puzzle/guide/guide_startup.h"
#include "puzzle/play/play_wiring.h"
#include "shop/pages/shop_pages_install.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/piggy/piggy_install.h"
#include "shop/piggy/piggy_registration.h"
#include "shop/purchase/shop_install.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {

void InstallGame() {
    // the puzzle: the level flow, the driver and the in-game pages
    InstallPuzzlePlay();
    // the tutorial, after the play wiring whose page services it adds to
    InstallGuideStartup();
    // the lobby, the first page past the home-building unlock level and where every level ends
    InstallLobby();
    // home building, behind the lobby's home tab
    InstallHomeBuilding();
    // the small lobby features: sign-in, skins, profile, ranking, album, settings, language
    InstallLobbyPages();
    // the shop: its rules, after the lobby whose questions it answers
    InstallShop();
    // the shop's pages and cards, over its rules
    InstallShopPages();
    // the piggy bank, whose two rows the shop completes
    InstallPiggyBank();
    // the weekly tasks, then the race whose finishes they count
    InstallWeeklyTasks();
    InstallRace();
    // the season pass, after the shop that completes its products
    InstallPass();
    // the win turntable, whose paid spin the shop completes and which level wins feed
    InstallTurntable();
    // the winning streak and the streak challenge, which level wins and losses feed
    InstallStreaks();
    // the two collection events, whose gift packs the shop completes
    InstallCollections();
    // the unlimited supply, whose paid steps the shop completes
    InstallUnlimitSupply();
    // the sweet kitchen, which normal wins on Fridays feed
    InstallSweetKitchen();
    // the recharge rebate, which counts the shop's booked purchases
    InstallRechargeRebate();
    // the Easter event, after the shop that completes its gifts and the home building it opens homes in
    InstallEaster();
    // the festival shops, after home building whose time-limited homes they sell
    InstallFestival();
}

void RegisterGameComponents() {
    RegisterObjectComponents();
    RegisterGamePageComponents();
    RegisterGuideComponents();
    RegisterLobbyComponents();
    RegisterHomeBuildComponents();
    RegisterLobbyPagesComponents();
    RegisterRewardComponents();
    RegisterShopPageComponents();
    RegisterPiggyComponents();
    RegisterRaceComponents();
    RegisterPassComponents();
    RegisterWeeklyTaskComponents();
    RegisterTurntableComponents();
    RegisterStreakComponents();
    RegisterSupplyComponents();
    RegisterKitchenComponents();
    RegisterRebateComponents();
    RegisterEasterComponents();
    RegisterCollectionComponents();
}

}  // namespace Orvane
