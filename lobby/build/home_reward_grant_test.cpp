#include "lobby/build/home_reward_grant.h"

#include <gtest/gtest.h>

#include "data/config/table_reader.h"
#include "data/homebuild/home_build_save_link.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_test_world.h"
#include "lobby/home/lobby_ports.h"
#include "shop/rewards/reward_helper.h"
#include "shop/rewards/reward_test_world.h"

namespace Orvane {
namespace {

// The home tab's claim through the shop's reward page: the cards are the player's at once,
// the page shows them, and the scene moves on only when the player closes it.
class HomeRewardGrantTest : public reward_testing::RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        GameConfig::InstallHomeBuildSaveLink();
        GameConfig::ConfigData::game_build =
            GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(testing::kHomeTable);
        LobbyPorts::Install<HomeRewardGrant>(MakeShopRewardGrant());
    }
    void TearDown() override {
        GameConfig::ConfigData::game_build.reset();
        RewardWorld::TearDown();
    }
    testing::RecordingScene scene;
};

TEST_F(HomeRewardGrantTest, AFinishedHomesRewardShowsOnTheRewardPageAndTheSceneMovesOnWhenItCloses) {
    auto& record = *DataSaveManager::instance().GetData<::BuildHomeData>();
    BuildHomeDataProess done;
    done.Group = 1;
    done.BuildId = 3;
    done.isComplete = 1;
    record._buildHomeDataProesses = {done};
    auto& homes = BuildHomeController::instance();
    homes.Init();
    homes.SetScene(&scene);
    scene.current = homes.GetProgressByGroup(1, GameConfig::BuildType::Normal);

    homes.GetCurReward(1);
    EXPECT_EQ(Held(3), 2);
    EXPECT_EQ(record._buildHomeDataProesses[0].isGetReward, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cells(), std::vector<std::string>{"3 x2"});
    EXPECT_EQ(std::count(scene.calls.begin(), scene.calls.end(), "next"), 0);
    Page()->Close();
    StepFrames(2);
    EXPECT_EQ(std::count(scene.calls.begin(), scene.calls.end(), "next"), 1);
    // claimed once: a second claim neither grants nor shows
    homes.GetCurReward(1);
    StepFrames(5);
    EXPECT_EQ(Held(3), 2);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace Orvane
