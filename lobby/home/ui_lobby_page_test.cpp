/*
 * Opens the lobby with a chosen exit type and level type, lets it settle, then checks how many
 * chain steps ran and that no panel was left open. One test follows a plain start in detail, and a
 * parameterised one compares the step count across pairs of exit and level type.
 */
#include "lobby/home/ui_lobby_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_root.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/lobby_test_world.h"
#include "lobby/home/tab_page.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

class LobbyPageTest : public testing::LobbyFixture {};

TEST_F(LobbyPageTest, WithEveryPortClosedTheStartUpChainRunsAllStepsAndOpensNothing) {
    UILobbyPage* lobby = Open(LevelExitType::None);
    ASSERT_NE(lobby, nullptr);
    Settle();
    // Steps that open nothing still count as run, which is why 17 steps go together with zero
    // panels below.
    EXPECT_EQ(lobby->Chain().RunSteps().size(), 17u);
    EXPECT_EQ(lobby->Chain().GetState(), ProcedureChain::State::Idle);
    EXPECT_EQ(UIManager::instance().GetUILayerNum(LayerType::Panel), 0);
    EXPECT_EQ(UILobbyPage::CurTabIndex(), 1) << "the lobby opens on the home tab";
    EXPECT_NE(lobby->GetTabPage(1), nullptr);
    EXPECT_TRUE(Log().Contains("主界面动画播放完毕"));
}

struct ChainCase {
    const char* name;
    LevelExitType exit;
    LevelType kind;
    std::size_t steps;
};

// Inherits the lobby fixture and adds the parameter, so each case gets the same set-up as the
// plain test.
class ChainSelectionTest : public LobbyPageTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainSelectionTest, TheExitTypeChoosesTheChain) {
    const ChainCase c = GetParam();
    // Set before Open, so the page finds this level type from the start of its opening.
    LevelController::instance().SetCurLevelTypeForTest(c.kind);
    UILobbyPage* lobby = Open(c.exit);
    // Ends the case here on a null page, before the pointer is used below.
    ASSERT_NE(lobby, nullptr);
    Settle();
    EXPECT_EQ(lobby->Chain().RunSteps().size(), c.steps);
    EXPECT_EQ(UIManager::instance().GetUILayerNum(LayerType::Panel), 0);
}

// Normal and Build give equal counts for the same exit, such as 15 for Win, while the Easter rows
// expect 0 for Win, Fail and None alike. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Exits, ChainSelectionTest,
    ::testing::Values(ChainCase{"NoneNormal", LevelExitType::None, LevelType::Normal, 17},
                      ChainCase{"WinNormal", LevelExitType::Win, LevelType::Normal, 15},
                      ChainCase{"FailNormal", LevelExitType::Fail, LevelType::Normal, 11},
                      ChainCase{"ExitNormal", LevelExitType::Exit, LevelType::Normal, 11},
                      ChainCase{"WinBuild", LevelExitType::Win, LevelType::Build, 15},
                      ChainCase{"ExitBuild", LevelExitType::Exit, LevelType::Build, 11},
                      ChainCase{"WinEaster", LevelExitType::Win, LevelType::Easter, 0},
                      ChainCase{"FailEaster", LevelExitType::Fail, LevelType::Easter, 0},
                      ChainCase{"NoneEaster", LevelExitType::None, LevelType::Easter, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
