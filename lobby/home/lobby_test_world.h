#pragma once

#include <memory>
#include <string>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "engine/scene/component_registry.h"
#include "lobby/home/lobby_registration.h"
#include "lobby/home/tab_page.h"
#include "lobby/home/ui_lobby_page.h"
#include "puzzle/pages/page_test_assets.h"

namespace Orvane::testing {

// The home and rank tabs' templates name their own classes, which home building and the lobby
// pages register; the lobby's tests take plain stand-ins in their place.
struct HomeTabStandIn : TabPage {};
struct RankTabStandIn : TabPage {};
struct RankListStandIn : eng::Component {};
struct RankCellStandIn : eng::Component {};

// A page world with the lobby's committed templates copied into a scratch asset root,
// so a test may take one away or spoil it.
class LobbyFixture : public eng::testing::AppFixture {
protected:
    static constexpr int kLobby = 1;
    static inline const char* const kButtons[] = {
        "PigBtn", "GiftPackStarterBtn", "GiftPackUpgradeBtn", "NoAdsBtn", "UnlimitSupplyBtn", "RechargeRebateBtn",
        "PassPackBtn", "WinningStreakChargeBtn", "TurntableBtn", "RaceBtn", "PassBtn", "CollectionPersonalBtn",
        "CollectionRaceBtn", "CollectionPersonalGiftBtn", "CollectionRaceGiftBtn", "SweetKitchenBtn", "ChristmasBtn",
        "StreakActivityBtn", "EasterActBtn"};

    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        world.Build();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        RegisterLobbyComponents();
        eng::ComponentRegistry::Register<HomeTabStandIn>("TabPageHome");
        eng::ComponentRegistry::Register<RankTabStandIn>("TabPageRank");
        eng::ComponentRegistry::Register<RankListStandIn>("HomeRankingScroller");
        eng::ComponentRegistry::Register<RankCellStandIn>("HomeRankingItem");
        for (const char* f : {"ChrismasEnter", "ValentineEnter"})
            Copy(std::string("Assets/Adr/Template/FestivalTemplate/") + f + ".template");
        Copy("Assets/Adr/Template/UI/Home/UILobbyPage.template");
        Copy("Assets/Adr/Template/UI/UILoadingPage.template");
        for (const char* tab : {"TabPageHome", "TabPageRank"})
            Copy(std::string("Assets/Adr/Template/UI/Home/TabPage/") + tab + ".template");
        // the shop's tab holds the shop's own classes: a plain tab stands in for it here
        world.WriteFile("Assets/Adr/Template/UI/Home/TabPage/TabPageShop.template",
                        R"({"name": "TabPageShop", "rect": {"anchorMin": 0, "anchorMax": 1}, "components": ["TabPage"]})");
        for (const char* b : kButtons) Copy(std::string("Assets/Adr/Template/UI/Home/Btn/") + b + ".template");
        Player().level = 12;
    }

    void Copy(const std::string& address) { world.WriteFile(address, ReadAsset(address)); }
    void Remove(const std::string& address) {
        std::filesystem::remove(world.root / address.substr(std::string("Assets/").size()));
    }
    PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }

    // Opens the lobby as a level exit does and steps until its buttons are placed.
    UILobbyPage* Open(LevelExitType exit = LevelExitType::None, int maxFrames = 600) {
        auto vo = std::make_shared<UILobbyPageVo>();
        vo->exitType = exit;
        vo->OnProgressDone = [this] { ++progressDone; };
        const int before = progressDone;
        UIManager::instance().PushView(kLobby, vo);
        EXPECT_TRUE(StepUntil([this, before] { return progressDone > before; }, maxFrames)) << "the opening finished";
        return Lobby();
    }
    UILobbyPage* Lobby() { return dynamic_cast<UILobbyPage*>(UIManager::instance().GetUI(kLobby)); }
    // Until the opening switch and its chain have run.
    void Settle() { StepFrames(90); }

    PageWorld world;
    int progressDone = 0;
};

}  // namespace Orvane::testing
