#include <unistd.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/install_game.h"
#include "data/config/tesk_config.h"
#include "framework/widgets/ui_fly.h"
#include "framework/widgets/currency_bar.h"
#include "framework/time/event_calendar.h"
#include "events/seasonal/easter/easter_pages.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "engine/system/calendar.h"
#include "data/config/global_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/progress_event_records.h"
#include "data/save/shop_home_records.h"
#include "data/startup/startup_registration.h"
#include "data/startup/startup_ports.h"
#include "data/startup/system_unlock.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/input/inject.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "events/progress/turntable/turntable_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "engine/storage/store.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/tab_page_home.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/procedure_chain.h"
#include "lobby/home/ui_lobby_page.h"
#include "lobby/pages/change_area_page.h"
#include "lobby/pages/rank_tab.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/pages/prop_item.h"
#include "puzzle/pages/ui_game_win_page.h"
#include "puzzle/state/level_global.h"
#include "shop/pages/purchase_prop.h"
#include "shop/rewards/ui_reward_page.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

constexpr int kLobbyPage = 1;
constexpr int kGamePage = 2;
constexpr int kFailPage = 2002;
constexpr int kRevivePage = 2003;
constexpr int kPropPage = 2006;
constexpr int kWinPage = 2001;
constexpr int kRewardPageId = 3000;
constexpr int kNoAdsOfferPage = 4006;
constexpr int kStarterPage = 4005;
constexpr int kEasterLevelPage = 5804;
constexpr int kEasterMap = 5807;
constexpr int kEasterLogin = 5800;
constexpr int kItemStar = 1;
constexpr int kItemUniversalCard = 3;
constexpr int kItemUnlockBox = 501;

// Five plates of one colour each; the two open box positions take colours 1 and 2, so
// nails of the three lower plates can only go to the spare row.
FixtureItem Bar(int id, float y, int color) {
    FixtureItem item;
    item.id = id;
    item.pos = {0.0f, y};
    item.size = {2.2f, 0.8f};
    item.nails = {{{-0.75f, 0.0f}, color}, {{0.0f, 0.0f}, color}, {{0.75f, 0.0f}, color}};
    return item;
}

FixtureLevel SpareLevel() {
    FixtureLevel l;
    l.id = 1;
    l.name = "spare fills";
    l.matchColors = {1, 2, 3, 4, 5};
    l.matchIndexs = {1, 2, 3, 4, 5};
    l.items = {Bar(1, 2.4f, 1), Bar(2, 1.2f, 2), Bar(3, 0.0f, 3), Bar(4, -1.2f, 4), Bar(5, -2.4f, 5)};
    return l;
}
// Two plates, one per open box: tapping their six nails wins.
FixtureLevel TwoBoxLevel(int id) {
    FixtureLevel l;
    l.id = id;
    l.name = "two boxes";
    l.matchColors = {1, 2};
    l.matchIndexs = {1, 2};
    l.items = {Bar(1, 1.2f, 1), Bar(2, -1.2f, 2)};
    return l;
}
// the lower plate first, so the upper one falls past nothing
const std::vector<int> kWinningTaps = {3, 4, 5, 0, 1, 2};

// nail indexes of the plates that only the spare row takes
const std::vector<int> kSpareNails = {6, 7, 8, 9, 10, 11, 12, 13, 14};

class PlayTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ::unsetenv("GAME_BACKEND_URL");
        dir_ = std::filesystem::temp_directory_path() /
               ("play_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // The game's own start-up as the apps run it, with the desktop host's SDK and the
    // given levels; true once the first level takes input.
    bool Start(std::vector<FixtureLevel> levels = {SpareLevel()}) {
        if (!OpenGameStore(dir_)) return false;
        eng::host::DesktopHostOptions sdk;
        sdk.adSeconds = 0.5f;
        eng::host::Install(eng::host::MakeDesktopHost(std::move(sdk)));
        RegisterGame();
        InstallGame();
        InstallLevels(std::move(levels));
        // the remote config's log switch would silence the start-up's log
        BeforeFirstPage([] { eng::log::SetEnabled(true); });
        if (!Boot(kFirstScene)) return false;
        return StepUntil([] { return Driver() && Driver()->IsStageComplete() && FirstPageShown() && !Blocked(); },
                         60 * 60);
    }

    // The start-up reads the config tables before its level start: the level rows go in
    // between, over the shipped ones.
    void InstallLevels(std::vector<FixtureLevel> levels) {
        struct FixtureStart : LevelStarts {
            FixtureStart(PlayTest& t, std::vector<FixtureLevel> levels)
                : t(t), start(DataPorts::Shared<LevelStarts>()), levels(std::move(levels)) {}
            void LevelStart(bool retryOrNext) override {
                t.levels_ = InstallFixtureLevels(levels);
                start->LevelStart(retryOrNext);
            }
            PlayTest& t;
            std::shared_ptr<LevelStarts> start;
            std::vector<FixtureLevel> levels;
        };
        DataPorts::Install<LevelStarts>(std::make_shared<FixtureStart>(*this, std::move(levels)));
    }
    // Runs once the records and the remote config are in, before the first page is chosen.
    static void BeforeFirstPage(std::function<void()> fn) {
        struct Hook : LaunchOptions {
            explicit Hook(std::function<void()> fn) : fn(std::move(fn)) {}
            void BeforeFirstPage() override { fn(); }
            std::function<void()> fn;
        };
        DataPorts::Install<LaunchOptions>(std::make_shared<Hook>(std::move(fn)));
    }

    // As Start, for a player at `level` past the home-building unlock level, whose first
    // page is the lobby; true once it has placed its buttons.
    bool StartInTheLobby(int level, std::vector<FixtureLevel> levels, std::function<void()> records = {}) {
        if (!OpenGameStore(dir_)) return false;
        eng::host::Install(eng::host::MakeDesktopHost({}));
        RegisterGame();
        InstallGame();
        // once the records and config tables are in and before the first page is chosen
        BeforeFirstPage([this, level, levels = std::move(levels), records = std::move(records)] {
            eng::log::SetEnabled(true);
            DataSaveManager::instance().GetData<PlayerSaveData>()->level = level;
            // today's sign-in taken, free and doubled: the lobby's chains run without its page
            auto& sign = *DataSaveManager::instance().GetData<DailySiginSaveData>();
            sign.siginTime = "2000-01-01";
            sign.isClickAward = 0;  // so no later date moves the day on
            sign.lastSignDay = sign.day;
            sign.lastDoubleSignDay = sign.day;
            sign.doubleState = 1;
            // the piggy bank already introduced itself: its first pop-up would hold the chain too
            SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Pig);
            // and so did the turntable, whose first free spin would open it after a win
            SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Turntable);
            if (records) records();
            levels_ = InstallFixtureLevels(levels);
        });
        if (!Boot(kFirstScene)) return false;
        return StepUntil([] { return Shown(kLobbyPage) && Lobby()->OpeningDone() && FirstPageShown(); }, 60 * 60);
    }
    static bool FrameBlocked() {
        eng::GameObject* frame = eng::GameObject::Find("UIFrame");
        UIRoot* root = frame ? frame->GetComponent<UIRoot>() : nullptr;
        return root != nullptr && root->IsBlocked();
    }
    static UILobbyPage* Lobby() { return dynamic_cast<UILobbyPage*>(UIManager::instance().GetUI(kLobbyPage)); }

    static LevelManager* Driver() { return LevelController::instance().GetLevelManager(); }
    static bool Shown(int id) { return UIManager::instance().IsShowView(id); }
    static bool Blocked() {
        UIBase* game = UIManager::instance().GetUI(kGamePage);
        UIRoot* root = game ? game->GetGameObject()->GetComponentInParent<UIRoot>(true) : nullptr;
        return root != nullptr && root->IsBlocked();
    }
    static int Count(NailObjState state) {
        int n = 0;
        for (const auto& nail : Driver()->NailObjs()) n += nail && nail->State() == state ? 1 : 0;
        return n;
    }
    static int Items(int id) { return ItemController::instance().GetItemCount(id); }

    // A finger down and up on the middle of a page's child, once input is free.
    void TapUi(int page, const std::string& path) {
        ASSERT_TRUE(StepUntil([&] { return Shown(page) && !Blocked(); }, 60 * 10)) << path;
        eng::GameObject* go = UIManager::instance().GetUI(page)->GetGameObject()->FindChild(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->ActiveInHierarchy()) << path;
        TapRect(go);
    }
    // Steps until `done`, closing on the way every offer that pops up, as a player not
    // buying would: the no-ads offer before an interstitial, the lobby's starter pack.
    bool StepUntilClosingOffers(const std::function<bool()>& done, int frames) {
        static constexpr struct {
            int page;
            const char* close;
        } kOffers[] = {{kNoAdsOfferPage, "Panel/CloseBtn"}, {kStarterPage, "Panel/CloseBtn3"}};
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            for (const auto& offer : kOffers) {
                if (!Shown(offer.page)) continue;
                ++offersClosed[offer.page];
                TapUi(offer.page, offer.close);
            }
            StepFrames(1);
        }
        return done();
    }
    std::map<int, int> offersClosed;  // by page
    static glm::vec2 ScreenPoint(eng::GameObject* go) {
        auto* rect = eng::ui::AsRect(go->GetTransform());
        const glm::vec3 world = rect->TransformPoint(glm::vec3(rect->GetRect().Center(), 0.0f));
        UIRoot* root = go->GetComponentInParent<UIRoot>(true);
        return eng::ui::WorldToScreenPoint(root ? root->UICamera() : nullptr, world);
    }
    // Pages grow into place after input is free again: the finger goes down once the
    // target has stopped moving.
    void TapRect(eng::GameObject* go) {
        ASSERT_NE(eng::ui::AsRect(go->GetTransform()), nullptr);
        glm::vec2 at = ScreenPoint(go);
        for (int i = 0; i < 120; ++i) {
            StepFrames(1);
            const glm::vec2 now = ScreenPoint(go);
            if (now == at) break;
            at = now;
        }
        eng::input::InjectTouchBegin(0, at);
        StepFrames(2);
        eng::input::InjectTouchEnd(0, at);
        StepFrames(2);
    }
    void TapProp(PropType type) {
        ASSERT_TRUE(StepUntil([] { return !Blocked(); }, 60 * 10));
        auto* page = UIManager::instance().GetUI(kGamePage)->GetGameObject();
        if (type == PropType::UnlockBox) {
            // the lock over the first locked box position
            for (MatchLockItem* lock : page->GetComponentsInChildren<MatchLockItem>(false)) {
                if (lock->lockId() == 2) return TapRect(lock->GetGameObject());
            }
            FAIL() << "no lock over box position 2";
        }
        for (PropItem* item : page->GetComponentsInChildren<PropItem>(true)) {
            if (item->propType == type) return TapRect(item->GetGameObject());
        }
        FAIL() << "no prop button " << static_cast<int>(type);
    }

    // Taps nails by index through the camera, each once the board has settled.
    void TapNails(std::vector<int> taps) {
        auto* player = Driver()->GetGameObject()->AddComponent<LevelAutoPlayer>();
        player->driver = Driver();
        player->Play(std::move(taps));
        StepUntil([&] { return player->Done() || Driver()->IsComplete(); }, 60 * 60);
        StepUntil([] { return !LevelManager::IsNailMoving(); }, 60 * 5);
        eng::Destroy(player);
        StepFrames(1);
    }
    // The reward page's chest opens and its cells fly out; its button closes it.
    void CloseRewardPage() {
        auto closeShown = [] {
            eng::GameObject* btn = UIManager::instance().GetUI(kRewardPageId)->GetGameObject()->FindChild("Panel/Btn");
            return btn != nullptr && btn->ActiveInHierarchy();
        };
        for (int press = 0; press < 4 && Shown(kRewardPageId); ++press) {
            ASSERT_TRUE(StepUntil([&] { return !Shown(kRewardPageId) || closeShown(); }, 60 * 10));
            if (Shown(kRewardPageId)) TapUi(kRewardPageId, "Panel/Btn");
            StepFrames(30);
        }
    }
    // Fills the spare row with nails no box takes: the loss test offers a revive.
    void Lose() {
        const int slots = Driver()->spareObj->RemainNum();
        TapNails(std::vector<int>(kSpareNails.begin(), kSpareNails.begin() + slots));
        ASSERT_TRUE(StepUntil([] { return Shown(kRevivePage); }, 60 * 5)) << "no revive offer";
    }

    std::filesystem::path dir_;
    std::shared_ptr<void> levels_;
};

// A new player: the start-up goes through the level flow, which opens the game page and
// loads level 1; the page reports the start-up's last progress, and the level takes input.
TEST_F(PlayTest, StartUpOpensTheGamePageOverLevelOne) {
    struct Watch {
        bool full = false, pageUp = false;
        void OnProgress(const std::any& v) {
            const float* f = std::any_cast<float>(&v);
            if (f == nullptr || *f < 1.0f || full) return;
            full = true;
            pageUp = Shown(kGamePage);
        }
    } watch;
    ASSERT_TRUE(OpenGameStore(dir_));
    RegisterGame();
    PubSubManager::instance().Register(Ev::EventId_Loading_SetProgress, 987655,
                                       PayloadHandler(&watch, &Watch::OnProgress));
    InstallGame();
    InstallLevels({SpareLevel()});
    ASSERT_TRUE(Boot(kFirstScene));
    ASSERT_TRUE(StepUntil([&] { return watch.full; }, 60 * 60)) << "no 1.0 from the game page";
    EXPECT_TRUE(watch.pageUp);
    ASSERT_TRUE(StepUntil([] { return FirstPageShown() && Driver() && Driver()->IsStageComplete(); }, 60 * 10));

    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->level, 1);
    EXPECT_EQ(LevelManager::PlayLevelId(), 1);
    EXPECT_EQ(static_cast<int>(Driver()->NailObjs().size()), 15);
    auto* title = UIManager::instance().GetUI(kGamePage)->GetGameObject()->FindChild("Top/Title/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetComponent<eng::ui::Text>()->GetText().find('1'), std::string::npos);
}

// Past the home-building unlock level start-up ends in the lobby; a tap on its start button
// plays the player's level, whose win leads back to the lobby, where the won level's
// animations and the pop-up chain run (every feature closed: no page opens), and the
// start button plays the next level.
TEST_F(PlayTest, PastTheUnlockLevelStartUpAndTheWinEndInTheLobbyWhoseStartButtonPlaysTheNextLevel) {
    const int unlock = SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build);
    ASSERT_GT(unlock, 1);
    ASSERT_TRUE(StartInTheLobby(unlock, {TwoBoxLevel(1), TwoBoxLevel(2)}));
    EXPECT_FALSE(Shown(kGamePage));
    ASSERT_TRUE(StepUntil([] { return Lobby()->Chain().RunSteps().size() == 17 && !Blocked(); }, 60 * 10));
    EXPECT_EQ(UIManager::instance().GetUILayerNum(LayerType::Panel), 0);

    TapUi(kLobbyPage, "Container/Scroll View/StartBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kGamePage) && Driver() && Driver()->IsStageComplete(); }, 60 * 10));
    EXPECT_FALSE(Shown(kLobbyPage)) << "the game page takes the lobby's layer";
    EXPECT_EQ(LevelManager::PlayLevelId(), unlock);
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "no win page";
    auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 60 * 10));
    TapUi(kWinPage, "Panel/Content/NextBtnRect/Btn");
    // the no-ads offer comes before the interstitial; closing it goes on to the lobby
    ASSERT_TRUE(StepUntil([] { return Shown(kNoAdsOfferPage); }, 60 * 10)) << "no no-ads offer";
    TapUi(kNoAdsOfferPage, "Panel/CloseBtn");

    ASSERT_TRUE(StepUntil([] { return Shown(kLobbyPage) && Lobby()->OpeningDone(); }, 60 * 10)) << "back in the lobby";
    EXPECT_FALSE(Shown(kNoAdsOfferPage));
    EXPECT_TRUE(Log().Contains("LevelExitType:Win"));
    // the opening switch, then the won level's animations hold the screen; the chain follows
    int blockedFrames = 0;
    ASSERT_TRUE(StepUntil([&blockedFrames] {
        blockedFrames += FrameBlocked() ? 1 : 0;
        return Lobby()->Chain().RunSteps().size() == 15;
    }, 60 * 5)) << "steps run: " << ::testing::PrintToString(Lobby()->Chain().RunSteps());
    EXPECT_GE(blockedFrames, 45);
    EXPECT_FALSE(FrameBlocked()) << "unblocked before the chain";
    EXPECT_EQ(Lobby()->Chain().RunSteps().front(), "ProcedureUnlockSkin");
    StepFrames(10);
    EXPECT_EQ(UIManager::instance().GetUILayerNum(LayerType::Panel), 0);

    TapUi(kLobbyPage, "Container/Scroll View/StartBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kGamePage) && Driver()->IsStageComplete() && !Driver()->IsComplete(); },
                          60 * 10));
    EXPECT_EQ(LevelManager::PlayLevelId(), unlock + 1);
    EXPECT_EQ(static_cast<int>(Driver()->NailObjs().size()), 6);
}

// The turntable by touch: the win that banks the fifth point has the lobby open the turntable
// by itself; a tap on the free button turns the normal wheel to the player's first prize (row 1)
// and shows it. The lobby's turntable button opens it again, now offering card and video spins.
TEST_F(PlayTest, TheWinThatBanksAFreeSpinOpensTheTurntableWhoseFreeSpinShowsItsPrize) {
    constexpr int kTurntablePage = 2004;
    const int level = std::max(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build),
                               SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Turntable));
    ASSERT_TRUE(StartInTheLobby(level, {TwoBoxLevel(1), TwoBoxLevel(2)}, [] {
        DataSaveManager::instance().GetData<TurntableSaveData>()->currentProgress = 4;
        TeskConfig::data().REVIEW.clear();  // no review prompt over the win page
        // nor the season pass's first cycle introducing itself after the turntable
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Pass)] = 999;
    }));
    ASSERT_TRUE(StepUntil([] { return Lobby()->Chain().RunSteps().size() == 17 && !Blocked(); }, 60 * 20));
    EXPECT_FALSE(Shown(kTurntablePage)) << "four points buy no spin";
    TapUi(kLobbyPage, "Container/Scroll View/StartBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kGamePage) && Driver() && Driver()->IsStageComplete(); }, 60 * 10));
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "no win page";
    auto* win = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    ASSERT_TRUE(StepUntil([win] { return !win->IsEntranceRunning(); }, 60 * 10));
    TapUi(kWinPage, "Panel/Content/NextBtnRect/Btn");
    ASSERT_TRUE(StepUntil([] { return Shown(kTurntablePage); }, 60 * 20)) << "the lobby opens the turntable";
    auto& turntable = TurntableController::instance();
    EXPECT_TRUE(turntable.IsFree());
    EXPECT_FALSE(turntable.IsAutoPop()) << "once";

    const int stars = Items(kItemStar);
    TapUi(kTurntablePage, "Panel/TurnTable/BtnGroup1/ClickBtn/FreeBtn");
    EXPECT_EQ(turntable.GetCollectTurntableIdList(0), std::vector<int>{1}) << "granted at the tap";
    EXPECT_EQ(Items(kItemStar), stars + 20);
    EXPECT_FALSE(Shown(kRewardPageId)) << "the wheel turns first";
    ASSERT_TRUE(StepUntil([] { return Shown(kRewardPageId); }, 60 * 15)) << "the wheel stops and shows the prize";
    CloseRewardPage();
    ASSERT_FALSE(Shown(kRewardPageId));
    EXPECT_EQ(turntable.GetCurrentProgress(), 0);
    TapUi(kTurntablePage, "Panel/CloseBtn");
    ASSERT_TRUE(StepUntil([] { return !Shown(kTurntablePage); }, 60 * 5));

    ASSERT_TRUE(StepUntilClosingOffers([] { return Lobby()->Chain().RunSteps().size() == 15 && !Blocked(); },
                                       60 * 20))
        << "steps run: " << ::testing::PrintToString(Lobby()->Chain().RunSteps());
    auto buttons = Lobby()->GetGameObject()->GetComponentsInChildren<HomeTurntableBtn>(false);
    ASSERT_EQ(buttons.size(), 1u) << "the lobby shows the turntable button";
    TapRect(buttons.front()->GetGameObject());
    ASSERT_TRUE(StepUntil([] { return Shown(kTurntablePage); }, 60 * 5)) << "its button opens it";
    StepFrames(30);
    eng::GameObject* page = UIManager::instance().GetUI(kTurntablePage)->GetGameObject();
    EXPECT_FALSE(page->FindChild("Panel/TurnTable/BtnGroup1/ClickBtn/FreeBtn")->ActiveInHierarchy());
    EXPECT_TRUE(page->FindChild("Panel/TurnTable/BtnGroup1/ClickBtn/CardBtn")->ActiveInHierarchy());
}

// Home building by touch: a tap on the home enters build mode, and a second of holding the
// build button pays about twenty taps of stars into the first step (25 stars, one a tap,
// a tap every 0.05 s); the store holds the stars and the payment alike.
TEST_F(PlayTest, ATapOnTheHomeAndASecondOfHoldingTheBuildButtonBuildAndSave) {
    ASSERT_TRUE(StartInTheLobby(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build), {TwoBoxLevel(1)}));
    ASSERT_TRUE(StepUntil([] { return Lobby()->Chain().RunSteps().size() == 17 && !Blocked(); }, 60 * 10));
    ItemController::instance().AddItem(kItemStar, 100, "test");
    auto& homes = BuildHomeController::instance();
    ASSERT_TRUE(StepUntil([&homes] { return homes.LoadFinish(); }, 60 * 10)) << "no home scene";
    TabPageHome* tab = TabPageHome::Current();
    ASSERT_NE(tab, nullptr);
    TapRect(tab->GetGameObject()->FindChild("fullbutton"));
    ASSERT_TRUE(StepUntil([tab] { return tab->IsOnCleanMode() && !Blocked(); }, 60 * 5)) << "no build mode";
    eng::GameObject* build = tab->GetGameObject()->FindChild("btn_build");
    ASSERT_TRUE(build != nullptr && build->ActiveInHierarchy());
    StepFrames(40);  // the bars and the camera settle

    BuildHomeDataProess* entry = homes.CurrentEntry();
    ASSERT_NE(entry, nullptr);
    const int stars = Items(kItemStar);
    const glm::vec2 at = ScreenPoint(build);
    eng::input::InjectTouchBegin(0, at);
    StepFrames(60);
    eng::input::InjectTouchEnd(0, at);
    StepFrames(5);
    const int spent = stars - Items(kItemStar);
    EXPECT_GE(spent, 18);
    EXPECT_LE(spent, 22);
    EXPECT_EQ(entry->CostMoney, spent);
    EXPECT_EQ(entry->BuildId, 0);

    PlayerSaveData player;
    ASSERT_TRUE(player.ReadJsonText(eng::storage::Default().GetString("PlayerSaveData0")));
    ::BuildHomeData stored;
    ASSERT_TRUE(stored.ReadJsonText(eng::storage::Default().GetString("BuildHomeData0")));
    ASSERT_FALSE(stored._buildHomeDataProesses.empty());
    EXPECT_EQ(player.itemDic.at("1"), Items(kItemStar));
    EXPECT_EQ(stored._buildHomeDataProesses[0].CostMoney, spent);
}

// The rank tab by touch: the tab button opens today's ranking; without an area the local-area
// button opens the picker, a tap on an area stores it and closes the picker, the own area's cell
// takes its look, and the button hides while that cell is on screen.
TEST_F(PlayTest, TheRankTabAndTheAreaPickerByTouchStoreTheChosenArea) {
    const int level = std::max(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Rank),
                               SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build));
    ASSERT_TRUE(StartInTheLobby(level, {TwoBoxLevel(1)}));
    ASSERT_TRUE(StepUntil([] { return Lobby()->Chain().RunSteps().size() == 17 && !Blocked(); }, 60 * 10));
    TapUi(kLobbyPage, "Container/Scroll View/Tab/Menu/TabRankBtn");
    TabPageRank* tab = nullptr;
    ASSERT_TRUE(StepUntil([&tab] {
        tab = Lobby()->GetGameObject()->GetComponentInChildren<TabPageRank>(true);
        return tab != nullptr && tab->Scroller()->CellFor(0) != nullptr && !FrameBlocked();
    }, 60 * 10)) << "no rank tab";
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 2);
    EXPECT_EQ(tab->Scroller()->ScrollOffset(), 0.0f) << "no area yet: the top";

    const char* local = "Container/Common/LeftBottom/LocalBtn";
    TapUi(kLobbyPage, local);
    const int picker = UIConfig::GetId(UIConfig::UIHomeChangeAreaPage);
    ASSERT_TRUE(StepUntil([picker] { return Shown(picker) && !FrameBlocked(); }, 60 * 5)) << "no area picker";
    auto* page = dynamic_cast<UIHomeChangeAreaPage*>(UIManager::instance().GetUI(picker));
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->List().size(), 2u);
    ChangeAreaItem* second = page->List()[1];
    const int chosen = second->Id();  // the picker's rows go with it when it closes
    TapRect(second->GetGameObject());
    ASSERT_TRUE(StepUntil([picker] { return !Shown(picker); }, 60 * 5)) << "the picker stays";
    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->areaId, chosen);
    PlayerSaveData stored;
    ASSERT_TRUE(stored.ReadJsonText(eng::storage::Default().GetString("PlayerSaveData0")));
    EXPECT_EQ(stored.areaId, DataSaveManager::instance().GetData<PlayerSaveData>()->areaId);

    const int area = stored.areaId;
    ASSERT_TRUE(StepUntil([tab, area] {
        for (int row = 0; row < tab->Scroller()->DataCount(); ++row) {
            eng::GameObject* cell = tab->Scroller()->CellFor(row);
            auto* item = cell != nullptr ? cell->GetComponent<HomeRankingItem>() : nullptr;
            if (item != nullptr && item->Id() == area) return item->bgs[1]->ActiveSelf();
        }
        return false;
    }, 60 * 2)) << "the own area's cell";
    StepFrames(10);
    eng::GameObject* button = Lobby()->GetGameObject()->FindChild(local);
    EXPECT_FALSE(button->ActiveSelf()) << "the own area is on screen";
}

// What the player hears, read from the audio log: the device is open from start-up, the
// level's music loops under the game page, a tap clicks, a nail clicks into its box or
// knocks into the spare row, and a lost level ends on the loss sound.
TEST_F(PlayTest, TheMusicAndTheTapBoxSpareAndLossSoundsPlayWhenTheyShould) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(eng::audio::DeviceOpen());
    auto loops = [](const char* clip) {
        for (const auto& call : eng::audio::Calls()) {
            if (call.op == "play" && call.clip == clip && call.loop) return true;
        }
        return false;
    };
    ASSERT_TRUE(StepUntil([&] { return loops("BGM"); }, 60 * 2)) << "no music";
    auto played = [](std::vector<std::string> clips) {
        std::vector<std::string> heard;
        for (const auto& call : eng::audio::Calls()) {
            if (call.op == "play" && !call.loop) heard.push_back(call.clip);
        }
        return heard == clips;
    };
    struct Step {
        const char* name;
        std::vector<int> taps;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {"a nail into its box", {0}, {"DingziClick01", "DingziBox"}},
        {"a nail into the spare row", {kSpareNails.back()}, {"DingziClick01", "DingziBar"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        eng::audio::ClearCalls();
        TapNails(step.taps);
        EXPECT_TRUE(StepUntil([&] { return played(step.heard); }, 60 * 2)) << [] {
            std::string all;
            for (const auto& call : eng::audio::Calls()) all += call.op + ":" + call.clip + " ";
            return all;
        }();
    }
    Lose();
    TapUi(kRevivePage, "Panel/CloseBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kFailPage); }, 60 * 5));
    EXPECT_TRUE(StepUntil([] { return eng::audio::CountCalls("play", "GameLose") == 1; }, 60 * 2));
}

TEST_F(PlayTest, AWonLevelSoundsTheWin) {
    ASSERT_TRUE(Start({TwoBoxLevel(1), TwoBoxLevel(2)}));
    EXPECT_EQ(eng::audio::CountCalls("play", "GameWin"), 0);
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10));
    EXPECT_TRUE(StepUntil([] { return eng::audio::CountCalls("play", "GameWin") == 1; }, 60 * 2));
}

// A label or picture laid over a button but outside it takes the tap and the button never
// hears it: every active button of each in-game page must be the one a tap at its middle reaches.
TEST_F(PlayTest, ATapAtTheMiddleOfEveryPageButtonReachesThatButton) {
    ASSERT_TRUE(Start());
    for (int id : {kGamePage, 2000, kFailPage, kRevivePage, kPropPage, 2008, 2007}) {
        if (id != kGamePage) UIManager::instance().PushView(id);
        ASSERT_TRUE(StepUntil([id] { return Shown(id) && !Blocked(); }, 60 * 5)) << id;
        StepFrames(30);  // the enter animation
        eng::GameObject* page = UIManager::instance().GetUI(id)->GetGameObject();
        int buttons = 0;
        for (eng::ui::Button* button : page->GetComponentsInChildren<eng::ui::Button>(false)) {
            std::vector<eng::ui::RaycastResult> hits;
            eng::ui::EventSystem::Current()->RaycastAll(ScreenPoint(button->GetGameObject()), hits);
            ASSERT_FALSE(hits.empty()) << id << " " << button->GetGameObject()->Name();
            EXPECT_EQ(eng::ui::events::GetEventHandler<eng::ui::IPointerClickHandler>(hits.front().gameObject),
                      button->GetGameObject())
                << "page " << id << ": " << button->GetGameObject()->Name() << " is covered by "
                << hits.front().gameObject->Name();
            ++buttons;
        }
        EXPECT_GT(buttons, 0) << id;
        if (id != kGamePage) UIManager::instance().CloseView(id, false, PopupType::None);
        StepFrames(2);
    }
}

TEST_F(PlayTest, ALossOffersARevive_DecliningOpensTheFailPage_RestartPlaysTheLevelAgain) {
    ASSERT_TRUE(Start());
    Lose();
    EXPECT_EQ(Driver()->GetSpareObjRemain(), 0);

    TapUi(kRevivePage, "Panel/CloseBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kFailPage) && !Shown(kRevivePage); }, 60 * 5));
    EXPECT_TRUE(Log().Contains("进度百分比：0"));

    TapUi(kFailPage, "Panel/RestartBtn");
    ASSERT_TRUE(StepUntil([] { return !Shown(kFailPage) && Driver()->IsStageComplete() && !Driver()->IsComplete(); },
                          60 * 10));
    StepUntil([] { return Count(NailObjState::None) == 15; }, 60 * 5);
    EXPECT_EQ(Count(NailObjState::None), 15);
    EXPECT_EQ(Driver()->GetSpareObjNum(), 0);
    EXPECT_TRUE(Shown(kGamePage));
    // the restarted level plays: a tap lands in the spare row
    TapNails({kSpareNails[0]});
    EXPECT_EQ(Driver()->GetSpareObjNum(), 1);
}

TEST_F(PlayTest, BackFromThePausePageLeavesTheLevel) {
    ASSERT_TRUE(Start());
    TapNails({kSpareNails[0]});
    TapUi(kGamePage, "Top/Anim/PauseBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(2000); }, 60 * 5));
    EXPECT_TRUE(Driver()->IsPause());
    TapUi(2000, "Panel/Btns/BackBtn");
    ASSERT_TRUE(StepUntil([this] { return Log().Contains("LevelExitType:Exit"); }, 60 * 5));
    EXPECT_FALSE(Shown(2000));
    // below the home-building unlock level there is no lobby: the level starts again, fresh
    ASSERT_TRUE(StepUntil([] { return Driver()->IsStageComplete() && !Driver()->IsPause(); }, 60 * 10));
    EXPECT_EQ(Count(NailObjState::None), 15);
}

// The flow's subscriptions live under an owner id drawn like every other object's: a
// page, plate or label that comes and goes later, subscribing under its own id and
// unsubscribing, never takes them with it. 2,000 such owners cover what start-up, a few
// levels and their pages make.
TEST_F(PlayTest, ObjectsThatSubscribeAndLeaveNeverTakeTheFlowsSubscriptionsWithThem) {
    ASSERT_TRUE(Start({TwoBoxLevel(1), TwoBoxLevel(2)}));
    auto& bus = PubSubManager::instance();
    for (int i = 0; i < 2000; ++i) {
        eng::Object passer;
        bus.Register(Ev::EventId_Game_LevelWin, passer, PlainHandler([] {}, this, 1));
        bus.unRegister(passer.GetInstanceId());
    }
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "the win was not booked";
    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->level, 2);
}

// The flow books the win before the page opens; the page counts the five stars up, flies
// them to the bar and, tapped, leads to level 2 without granting anything again.
TEST_F(PlayTest, AWonLevelShowsTheWinPageWhoseNextButtonPlaysTheNextLevelRewardedOnce) {
    ASSERT_TRUE(Start({TwoBoxLevel(1), TwoBoxLevel(2)}));
    const int stars = Items(kItemStar);
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "no win page";
    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->level, 2);
    EXPECT_EQ(Items(kItemStar), stars + 5);
    auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 60 * 10));

    int loads = 0;
    PubSubManager::instance().Register(Ev::EventId_Game_LevelLoaded, 987656,
                                       PayloadHandler([&loads](const std::any&) { ++loads; }, this, 1));
    TapUi(kWinPage, "Panel/Content/NextBtnRect/Btn");
    ASSERT_TRUE(StepUntil([] { return !Shown(kWinPage) && Driver()->IsStageComplete() && !Driver()->IsComplete(); },
                          60 * 10));
    StepFrames(60);
    EXPECT_EQ(loads, 1) << "one win loads one next level";
    EXPECT_EQ(LevelManager::PlayLevelId(), 2);
    EXPECT_EQ(static_cast<int>(Driver()->NailObjs().size()), 6);
    EXPECT_EQ(Items(kItemStar), stars + 5) << "the stars were granted once";
    EXPECT_FALSE(Blocked());
}

struct ReviveCase {
    const char* name;
    const char* button;
    int cards;
};

void PrintTo(const ReviveCase& c, std::ostream* os) { *os << c.name; }

class ReviveTest : public PlayTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, ARevivePaidForOpensABoxAndTheLevelGoesOn) {
    const ReviveCase& c = GetParam();
    ASSERT_TRUE(Start());
    // a player past the tutorial: the first revive's card and the props' steps have their
    // own play tests beside the tutorial
    for (GuideType done : {GuideType::AdCard, GuideType::Prop1, GuideType::Prop2, GuideType::Prop3})
        GuideController::instance().SaveGuideData(done);
    if (c.cards > 0) ItemController::instance().AddItem(kItemUniversalCard, c.cards, "test");
    Lose();
    const int held = Driver()->GetSpareObjNum();
    ASSERT_FALSE(Driver()->MatchObjUnlocks()[2]);

    TapUi(kRevivePage, c.button);
    ASSERT_TRUE(StepUntil([] { return !Shown(kRevivePage); }, 60 * 5));
    EXPECT_FALSE(Shown(kFailPage));
    // the third position opens with the colour of the last spare nail, which leaves the row
    ASSERT_TRUE(StepUntil([] { return Driver()->MatchObjUnlocks()[2]; }, 60 * 5));
    ASSERT_TRUE(StepUntil([&] { return Driver()->GetSpareObjNum() < held && !LevelManager::IsNailMoving(); }, 60 * 5));
    EXPECT_FALSE(Driver()->IsComplete());
    EXPECT_EQ(Items(kItemUniversalCard), 0);
    // and the level goes on: the next tap is taken
    const int onModel = Count(NailObjState::None);
    TapNails({kSpareNails.back()});
    EXPECT_EQ(Count(NailObjState::None), onModel - 1);
    EXPECT_FALSE(Shown(kRevivePage));
}

INSTANTIATE_TEST_SUITE_P(Payments, ReviveTest,
                         ::testing::Values(ReviveCase{"Ad", "Panel/Bg/BtnGroup/AdBtn", 0},
                                           ReviveCase{"Card", "Panel/Bg/BtnGroup/AdCardBtn", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Pay { Owned, Ad, Card };
struct PropCase {
    PropType type;
    Pay pay;
};

void PrintTo(const PropCase& c, std::ostream* os) {
    *os << "prop " << static_cast<int>(c.type) << " pay " << static_cast<int>(c.pay);
}

class PropTest : public PlayTest, public ::testing::WithParamInterface<PropCase> {};

// A prop button uses a held prop; without one it opens the prop page, whose advertisement
// or universal card grants the prop and uses it at once. Paid only once it has worked.
TEST_P(PropTest, APropPaidForIsUsedOnTheLevel) {
    const PropCase& c = GetParam();
    const int item = PropItemId(c.type);
    ASSERT_TRUE(Start());
    if (c.pay == Pay::Owned) ItemController::instance().AddItem(item, 1, "test");
    if (c.pay == Pay::Card) ItemController::instance().AddItem(kItemUniversalCard, 1, "test");
    // the clear bar needs a nail in the spare row to work on
    if (c.type == PropType::ClearNail) TapNails({kSpareNails[0]});
    const int slots = Driver()->spareObj->CurSlotNum();

    TapProp(c.type);
    if (c.pay != Pay::Owned) {
        ASSERT_TRUE(StepUntil([] { return Shown(kPropPage); }, 60 * 5));
        TapUi(kPropPage, c.pay == Pay::Ad ? "Panel/BtnGroup/Ad/Btn" : "Panel/BtnGroup/AdCard/Btn");
        ASSERT_TRUE(StepUntil([] { return !Shown(kPropPage); }, 60 * 5));
    }
    switch (c.type) {
        case PropType::AddSpareSlot:
            ASSERT_TRUE(StepUntil([] { return !LevelGlobal::IsPropUseing() && !Blocked(); }, 60 * 5));
            EXPECT_EQ(Driver()->spareObj->CurSlotNum(), slots + 1);
            break;
        case PropType::ClearNail:
            ASSERT_TRUE(StepUntil([] { return !LevelGlobal::IsPropUseing() && !Blocked(); }, 60 * 5));
            StepUntil([] { return !LevelManager::IsNailMoving(); }, 60 * 5);
            EXPECT_EQ(Driver()->GetSpareObjNum(), 0);
            EXPECT_EQ(Count(NailObjState::InHide), 1);
            break;
        case PropType::BreakItem:
            ASSERT_TRUE(StepUntil([] { return Driver()->IsBreakItem(); }, 60 * 5));
            // the hammer waits for its tap, unpaid
            EXPECT_EQ(Items(item), 1);
            TapNails({kSpareNails[0]});
            StepUntil([] { return !LevelGlobal::IsPropUseing(); }, 60 * 5);
            EXPECT_FALSE(Driver()->IsBreakItem());
            // the plate let all three nails go
            EXPECT_EQ(Count(NailObjState::None), 12);
            break;
        case PropType::UnlockBox:
            // the position opens and a box slides in; nothing goes to the inventory
            ASSERT_TRUE(StepUntil([] { return Driver()->MatchObjUnlocks()[2]; }, 60 * 5));
            EXPECT_TRUE(StepUntil([] { return Driver()->MatchObjs()[2] != nullptr; }, 60 * 5));
            EXPECT_EQ(Items(kItemUnlockBox), 0);
            break;
        default: break;
    }
    StepFrames(2);
    EXPECT_EQ(Items(item), 0);
    EXPECT_EQ(Items(kItemUniversalCard), 0);
}

std::string PropCaseName(const ::testing::TestParamInfo<PropCase>& info) {
    static const char* const props[] = {"", "AddSlot", "Hammer", "ClearBar", "UnlockBox"};
    static const char* const pays[] = {"Owned", "Ad", "Card"};
    return std::string(props[static_cast<int>(info.param.type)]) + pays[static_cast<int>(info.param.pay)];
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PropTest,
    ::testing::Values(PropCase{PropType::AddSpareSlot, Pay::Owned}, PropCase{PropType::AddSpareSlot, Pay::Ad},
                      PropCase{PropType::AddSpareSlot, Pay::Card}, PropCase{PropType::BreakItem, Pay::Owned},
                      PropCase{PropType::BreakItem, Pay::Ad}, PropCase{PropType::BreakItem, Pay::Card},
                      PropCase{PropType::ClearNail, Pay::Owned}, PropCase{PropType::ClearNail, Pay::Ad},
                      PropCase{PropType::ClearNail, Pay::Card}, PropCase{PropType::UnlockBox, Pay::Ad},
                      PropCase{PropType::UnlockBox, Pay::Card}),
    PropCaseName);

// Won levels fill the piggy bank; full, the lobby's piggy button opens it, and its offer
// bought on the desktop store breaks it once: the bag's fifty coins go, the offer's stars
// arrive, and once the reward page has gone the lobby hears the coins fly.
TEST_F(PlayTest, WinsFillThePiggyBankWhoseOfferBoughtOnTheDesktopStoreBreaksItOnce) {
    constexpr int kPiggyCoin = 10;
    constexpr int kDepositPage = 4007;
    constexpr int kPassPage = 5100;
    constexpr int kPassTipsPage = 5102;
    const int unlock = SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build);
    ASSERT_TRUE(StartInTheLobby(unlock, {TwoBoxLevel(1), TwoBoxLevel(2)}, [] {
        auto& bank = *DataSaveManager::instance().GetData<PiggyBankData>();
        bank.CurProcess = 48;
        DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic["10"] = 48;
        TeskConfig::data().REVIEW.clear();  // no review prompt over the second win page
    }));
    int flights = 0;
    PubSubManager::instance().Register(Ev::EventId_Home_PlayCoinCellect, 987657,
                                       PayloadHandler([&flights](const std::any&) { ++flights; }, this, 1));
    // the opening's chain runs 17 steps, the one after a win 15
    std::size_t steps = 17;
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        ASSERT_TRUE(StepUntilClosingOffers(
            [steps] { return Lobby()->Chain().RunSteps().size() == steps && !Blocked(); }, 60 * 20));
        steps = 15;
        TapUi(kLobbyPage, "Container/Scroll View/StartBtn");
        ASSERT_TRUE(StepUntil([] { return Shown(kGamePage) && Driver() && Driver()->IsStageComplete(); }, 60 * 10));
        TapNails(kWinningTaps);
        ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "no win page";
        auto* page = dynamic_cast<UIGameWinPage*>(UIManager::instance().GetUI(kWinPage));
        ASSERT_TRUE(StepUntil([page] { return !page->IsEntranceRunning(); }, 60 * 10));
        TapUi(kWinPage, "Panel/Content/NextBtnRect/Btn");
        ASSERT_TRUE(StepUntilClosingOffers([] { return Shown(kLobbyPage) && Lobby()->OpeningDone(); }, 60 * 10));
    }
    EXPECT_EQ(Items(kPiggyCoin), 50);
    // the second win reaches the season pass, whose first cycle starts: the lobby shows its
    // tips over its track once, and the player closes both
    ASSERT_TRUE(StepUntil([] { return Shown(kPassTipsPage); }, 60 * 10)) << "the pass introduces itself";
    // the first tap skips its parts' pop-in, the next closes it
    for (int press = 0; press < 2 && Shown(kPassTipsPage); ++press) {
        TapUi(kPassTipsPage, "ContinueBtn");
        StepFrames(30);
    }
    ASSERT_TRUE(StepUntil([] { return !Shown(kPassTipsPage); }, 60 * 5));
    TapUi(kPassPage, "Content/closeBtn");
    ASSERT_TRUE(StepUntil([] { return !Shown(kPassPage); }, 60 * 5));
    // the full bank pops up by itself once a cycle, or waits for its button
    // the chain of this return (starting a level stopped the one before), not the one before
    ASSERT_TRUE(StepUntilClosingOffers([] {
        const ProcedureChain& chain = Lobby()->Chain();
        return Shown(kDepositPage) || (chain.ProcedureStart() && chain.GetState() == ProcedureChain::State::Idle &&
                                       chain.RunSteps().size() == 15 && !Blocked());
    }, 60 * 20));
    EXPECT_EQ(offersClosed[kStarterPage], 1) << "the starter pack is offered once, after the second win";
    if (!Shown(kDepositPage)) {
        auto buttons = Lobby()->GetGameObject()->GetComponentsInChildren<HomePigBtn>(false);
        ASSERT_EQ(buttons.size(), 1u) << "the lobby shows the piggy button";
        TapRect(buttons.front()->GetGameObject());
    }
    ASSERT_TRUE(StepUntil([] { return Shown(kDepositPage); }, 60 * 5)) << "the bank opens";
    const int stars = Items(kItemStar);
    StepFrames(60 * 3);  // the two coins count in
    TapUi(kDepositPage, "CollectBtn/Purchase_Btn");
    ASSERT_TRUE(StepUntil([] { return Shown(kRewardPageId); }, 60 * 10)) << "the offer's reward page";
    EXPECT_FALSE(Shown(kDepositPage));
    const auto& bank = *DataSaveManager::instance().GetData<PiggyBankData>();
    EXPECT_TRUE(bank.IsBuy);
    EXPECT_EQ(bank.CurProcess, 0);
    EXPECT_EQ(Items(kPiggyCoin), 0);
    EXPECT_EQ(Items(kItemStar), stars + 50);
    EXPECT_EQ(flights, 0) << "the coins fly once the reward page has gone";
    CloseRewardPage();
    ASSERT_TRUE(StepUntil([&flights] { return flights == 1; }, 60 * 5));
    EXPECT_TRUE(Lobby()->GetGameObject()->GetComponentsInChildren<HomePigBtn>(false).empty())
        << "a broken bank's button goes until its next cycle";
}

// The shop by touch: the lobby's shop tab opens from its button, a star pack bought on the
// desktop store shows the reward page, and the stars bar counts up to the stars held.
TEST_F(PlayTest, AStarPackBoughtInTheShopTabShowsItsRewardsAndTheStarsBarCountsUp) {
    const int unlock = SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Build);
    ASSERT_TRUE(StartInTheLobby(unlock, {TwoBoxLevel(1)}));
    ASSERT_TRUE(StepUntil([] { return Lobby()->Chain().RunSteps().size() == 17 && !Blocked(); }, 60 * 10));
    const int before = Items(1);
    TapUi(kLobbyPage, "Container/Scroll View/Tab/Menu/TabShopBtn");
    ASSERT_TRUE(StepUntil([] { return Lobby()->GetTabPage(0) != nullptr && !FrameBlocked(); }, 60 * 10));
    eng::GameObject* tab = Lobby()->GetTabPage(0)->GetGameObject();
    auto* list = tab->FindChild("ScrollView")->GetComponent<eng::ui::ScrollRect>();
    ASSERT_NE(list, nullptr);
    // the star packs stand at the bottom of the list
    list->SetVerticalNormalizedPosition(0.0f);
    StepFrames(5);
    eng::GameObject* buy = nullptr;
    for (auto* prop : tab->GetComponentsInChildren<PurchaseProp>())
        if (prop->ShopId() == 5001) buy = prop->GetGameObject();
    ASSERT_NE(buy, nullptr) << "the 5001 card";
    TapRect(buy);
    ASSERT_TRUE(StepUntil([] { return Shown(3000); }, 60 * 10)) << "no reward page";
    const int after = Items(1);
    EXPECT_GE(after, before + 100);
    auto* rewards = dynamic_cast<UIRewardPage*>(UIManager::instance().GetUI(3000));
    ASSERT_NE(rewards, nullptr);
    ASSERT_TRUE(StepUntil([rewards] { return rewards->IsCloseButtonShown(); }, 60 * 10));
    TapUi(3000, "Panel/Btn");
    ASSERT_TRUE(StepUntil([] { return !Shown(3000); }, 60 * 10));
    auto* bar = UIManager::instance().GetUI(kLobbyPage)->GetGameObject()->FindChild(
        "Container/Common/Top/Currency/CurrencyAdBar");
    ASSERT_NE(bar, nullptr);
    auto* count = bar->GetComponentInChildren<eng::ui::Text>(true);
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(StepUntil([&] { return count->GetText() == std::to_string(after); }, 60 * 5))
        << "the bar shows " << count->GetText();
}

// During the Easter window the lobby's Easter step offers the day's eggs; claiming them by touch
// flies them to the counter and opens the map, where the player picks level 1, plays it to the
// win and sees its eggs fly to the egg counter.
TEST_F(PlayTest, DuringEasterTheMapOpensFromTheLobbyAndAWonEasterLevelFliesItsEggs) {
    ASSERT_TRUE(StartInTheLobby(30, {TwoBoxLevel(1)}, [] {
        using Quenra::UI::Util::EventCalendar;
        const std::int64_t today = EventCalendar::Today();
        const auto local = [](std::int64_t s) { return eng::calendar::FormatLocal(s, "yyyy-MM-dd HH:mm:ss"); };
        TeskConfig::data().EASTER_TIME = {local(today - 86400), local(today + 10 * 86400)};
    }));
    // Easter level 1 is the two-box level here
    static GameConfig::Game_EasterLevelCfg easterOne;
    static_cast<GameConfig::Game_LevelCfg&>(easterOne) = *GlobalConfig::LevelCfgs().front();
    easterOne.id = 1;
    GlobalConfig::EasterLevelCfgs() = {&easterOne};
    ASSERT_TRUE(EasterActController::instance().IsShowEasterActEnter());
    ASSERT_EQ(Lobby()->GetGameObject()->GetComponentsInChildren<HomeEasterActBtn>(false).size(), 1u)
        << "the Easter button shows during the window";

    ASSERT_TRUE(StepUntilClosingOffers([] { return Shown(kEasterLogin); }, 60 * 20)) << "no login award";
    const int eggsBefore = Items(1300);
    TapUi(kEasterLogin, "Panel/ClaimBtn");
    EXPECT_EQ(Items(1300), eggsBefore + EasterActController::instance().GetLoginAwardCnt());
    ASSERT_TRUE(StepUntil([] { return Shown(kEasterMap); }, 60 * 10)) << "no map";
    auto* map = dynamic_cast<UIEasterChallengeView*>(UIManager::instance().GetUI(kEasterMap));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(StepUntil([] { return !Blocked(); }, 60 * 5));
    TapRect(map->LevelItem(1));
    TapUi(kEasterLevelPage, "Panel/StartBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kGamePage) && Driver() && Driver()->IsStageComplete(); }, 60 * 10));
    EXPECT_EQ(LevelController::instance().CurLevelType(), LevelType::Easter);

    const int eggs = Items(1300);
    const auto rewards = EasterActController::instance().GetLevelRewardInfo(1).value_or(std::vector<RewardInfo>{});
    int levelEggs = 0;
    for (const RewardInfo& r : rewards) levelEggs += r.id == 1300 ? r.count : 0;
    ASSERT_GT(levelEggs, 0);
    TapNails(kWinningTaps);
    ASSERT_TRUE(StepUntil([] { return Shown(kWinPage); }, 60 * 10)) << "no win page";
    EXPECT_EQ(Items(1300), eggs + levelEggs);
    EXPECT_EQ(EasterActController::instance().EasterLevelId(), 2);
    auto* win = UIManager::instance().GetUI(kWinPage)->GetGameObject();
    auto* fly = win->FindChild("UIFlyEgg")->GetComponent<UIFly>();
    bool flew = false;
    ASSERT_TRUE(StepUntil([&] {
        flew = flew || fly->IsPlaying();
        return flew && !fly->IsPlaying();
    }, 60 * 10)) << "the eggs fly to their counter";
    auto* counter = win->FindChild("Top/CurrencyEaster")->GetComponent<CurrencyBar>();
    EXPECT_TRUE(StepUntil([&] { return counter->CurNum() == eggs + levelEggs; }, 60 * 3));
}

}  // namespace
}  // namespace Orvane
