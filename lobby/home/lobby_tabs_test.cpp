/*
 * Drives a lobby page on stepped time through its opening, tab switches and build mode, checking
 * which managed objects show, where the sliding parts sit and when input is blocked. A test sets
 * the player's level before opening where unlocks matter, since the fixture starts at 12. Open
 * returns once progress is reported, while the opening switch may still be running; Settle then
 * steps 90 frames so that the switch and its chain of procedures finish. Timing tests skip Settle
 * and advance the clock by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/config/tesk_config.h"
#include "data/startup/startup_registration.h"
#include "data/startup/system_unlock.h"
#include "engine/async/component_routines.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_root.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/lobby_test_world.h"
#include "lobby/home/ui_lobby_page.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

class LobbyTabsTest : public testing::LobbyFixture {
protected:
    void SetUp() override {
        // The base fixture boots the app and builds the page world, so it has to run first.
        LobbyFixture::SetUp();
        RegisterStartupComponents();
    }
    // Gives null for a path that isn't in the page, and X and Y dereference the result directly,
    // so they need a path that exists.
    eng::ui::RectTransform* Rect(const std::string& path) {
        eng::GameObject* go = Lobby()->GetGameObject()->FindChild(path);
        return go ? eng::ui::AsRect(go->GetTransform()) : nullptr;
    }
    float X(const std::string& path) { return Rect(path)->AnchoredPosition().x; }
    float Y(const std::string& path) { return Rect(path)->AnchoredPosition().y; }
    bool Blocked() { return world.frame->GetComponent<UIRoot>()->IsBlocked(); }
    // Reads each object's own active flag, not its parents'. Null entries are skipped, and the set
    // makes comparisons independent of order.
    std::set<std::string> ShownManaged() {
        std::set<std::string> names;
        for (eng::GameObject* go : Lobby()->ManagedObjects()) {
            if (go != nullptr && go->ActiveSelf()) names.insert(go->Name());
        }
        return names;
    }
    // What a tab button's click runs.
    void Tap(int tab) { eng::StartRoutine(*Lobby(), Lobby()->ChangePage(tab, false)); }
};

TEST_F(LobbyTabsTest, EachTabShowsItsOwnManagedObjects) {
    Player().level = 20;  // past Rank, Build and WeeklyTask
    Open();
    Settle();
    const std::set<std::string> home = {"RightTop", "LeftTop", "LeftTop2", "StartBtn", "BuildBtn", "WeeklyTaskBtn", "SettingBtn",
                                        "CurrencyAdBar", "ProfileBtn2"};
    EXPECT_EQ(ShownManaged(), home);
    eng::GameObject* add = Lobby()->GetGameObject()->FindChild("Container/Common/Top/Currency/CurrencyAdBar/Add");
    EXPECT_TRUE(add->ActiveSelf());

    // Tab 0 is the shop, 1 home and 2 rank.
    Tap(0);
    Settle();
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 0);
    EXPECT_EQ(ShownManaged(), (std::set<std::string>{"SettingBtn", "CurrencyAdBar"}));
    EXPECT_FALSE(add->ActiveSelf()) << "no shop shortcut on the shop tab";

    // Goes from shop to rank without passing home, so StartBtn has to come back from hidden while
    // the home-only buttons stay away.
    Tap(2);
    Settle();
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 2);
    EXPECT_EQ(ShownManaged(), (std::set<std::string>{"LocalBtn", "StartBtn", "SettingBtn", "CurrencyAdBar"}));
}

TEST_F(LobbyTabsTest, BelowTheUnlocksTheHomeListAndWeeklyButtonsStayHiddenAndTheRankTabIsLocked) {
    Player().level = 5;  // Build (4) reached; Rank, WeeklyTask at their remote levels
    // Pinning both thresholds at 30 keeps level 5 below them whatever the loaded config says.
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Rank)] = 30;
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::WeeklyTask)] = 30;
    Open();
    Settle();
    EXPECT_EQ(ShownManaged().count("WeeklyTaskBtn"), 0u);
    EXPECT_EQ(ShownManaged().count("BuildBtn"), 1u);
    EXPECT_TRUE(Lobby()->RankLock()->ActiveSelf());
    Tap(2);
    Settle();
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 1) << "a locked rank tab does nothing";
}

// The tab switch: the opening one moves the corners out at once and back after 0.3 s over
// 0.2 s; a tapped one slides them out over 0.3 s.
TEST_F(LobbyTabsTest, TheOpeningSwitchHidesTheCornersAtOnceAndATapSlidesThem) {
    Open();
    // Read before any further frame, so a corner that slid out gradually would not yet be at its
    // full 560 offset.
    EXPECT_EQ(X("Container/Common/RightTop"), 560.0f) << "out at once";
    EXPECT_EQ(Y("Container/Common/Top"), 330.0f);
    StepFrames(1);
    EXPECT_TRUE(Blocked()) << "input waits for the switch";
    AdvanceTime(0.29f);
    EXPECT_EQ(X("Container/Common/RightTop"), 560.0f) << "still out before 0.3 s";
    // About 0.41 s in, roughly the middle of the slide that runs from 0.3 s to 0.5 s.
    AdvanceTime(0.12f);
    const float midway = X("Container/Common/RightTop");
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 560.0f) << "sliding in";
    AdvanceTime(0.2f);
    EXPECT_EQ(X("Container/Common/RightTop"), 0.0f);
    EXPECT_EQ(X("Container/Common/LeftTop"), 0.0f);
    EXPECT_EQ(Y("Container/Scroll View/StartBtn"), 210.0f);
    EXPECT_FALSE(Blocked());

    Tap(0);
    StepFrames(2);
    EXPECT_TRUE(Lobby()->IsChangePage());
    // Half of the 0.3 s slide, so LeftTop should be strictly between rest at 0 and fully out at
    // -760.
    AdvanceTime(0.15f);
    const float out = X("Container/Common/LeftTop");
    EXPECT_LT(out, 0.0f);
    EXPECT_GT(out, -760.0f) << "a tapped switch slides out over 0.3 s";
    Tap(2);  // during a switch: ignored
    Settle();
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 0);
    EXPECT_EQ(Y("Container/Scroll View/Tab"), 0.0f) << "the tab bar stays on a tab switch";
}

TEST_F(LobbyTabsTest, AWonLevelHoldsTheScreenHalfASecondBeforeTheChainEvenWithNoButtonToAnimate) {
    Open(LevelExitType::Win);
    AdvanceTime(0.35f);  // the opening switch is over
    ASSERT_FALSE(Lobby()->IsChangePage());
    // With the hold starting near 0.3 s, it ends near 0.8 s: this check at 0.75 s still finds
    // input blocked, and the next, at 1.0 s, finds it free.
    AdvanceTime(0.4f);
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(Lobby()->Chain().RunSteps().empty());
    AdvanceTime(0.25f);
    EXPECT_FALSE(Blocked()) << "unblocked before the chain";
    Settle();
    EXPECT_EQ(Lobby()->Chain().RunSteps().size(), 15u);
}

// Build mode: a level started from an event page while the home tab edits leaves the
// lobby; coming back, nothing stays slid away.
TEST_F(LobbyTabsTest, ALevelStartedInBuildModeLeavesNothingSlidOffOnReturn) {
    Open();
    Settle();
    PubSubManager::instance().Publish(Ev::EventId_In_CleanMode);
    AdvanceTime(0.5f);
    EXPECT_TRUE(Lobby()->InBuildMode());
    EXPECT_EQ(Y("Container/Scroll View/Tab"), -200.0f) << "build mode hides the tab bar";
    PubSubManager::instance().Publish(Ev::EventID_Home_StopProcedure);  // a level starts
    StepFrames(1);
    // Closing comes before the exit event on purpose: the page must leave build mode correctly
    // even when that event arrives late.
    Lobby()->Close();
    PubSubManager::instance().Publish(Ev::EventId_Out_CleanMode);  // the home tab, late
    StepFrames(3);
    EXPECT_FALSE(Lobby()->InBuildMode());
    EXPECT_EQ(Y("Container/Scroll View/Tab"), 0.0f) << "reset at once by the closing";
    EXPECT_EQ(Y("Container/Common/Top"), 0.0f);
    EXPECT_TRUE(Lobby()->ProfileBtn()->GetGameObject()->ActiveSelf());

    // A second opening shows that no build-mode offset is carried into the next visit.
    Open(LevelExitType::Exit);
    Settle();
    EXPECT_EQ(Y("Container/Scroll View/Tab"), 0.0f);
    EXPECT_EQ(X("Container/Common/RightTop"), 0.0f);
}

TEST_F(LobbyTabsTest, BuildModeBeforeTheBuildUnlockChangesNothingAndItsExitAlwaysSlidesBack) {
    Player().level = 2;
    Open();
    Settle();
    PubSubManager::instance().Publish(Ev::EventId_In_CleanMode);
    AdvanceTime(0.5f);
    EXPECT_FALSE(Lobby()->InBuildMode());
    EXPECT_EQ(Y("Container/Scroll View/Tab"), 0.0f);
    PubSubManager::instance().Publish(Ev::EventId_Out_CleanMode);
    StepFrames(10);
    // Exact equality means no step of the opening's chain may remain in the list; leaving build
    // mode runs this single step even though build mode was never entered.
    EXPECT_EQ(Lobby()->Chain().RunSteps(), (std::vector<std::string>{"ProcedureChristmas_Cleanmode"}));
}

}  // namespace
}  // namespace Orvane
