#include "data/homebuild/build_progress.h"

#include <cmath>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/save/data_save_manager.h"
#include "engine/testing/app_fixture.h"

namespace {

using GameConfig::BuildType;

class BuildProgressTest : public eng::testing::AppFixture {
protected:
    // the table is set by hand here, not through loading, so no reset would clear it
    void TearDown() override {
        GameConfig::ConfigData::game_build.reset();
        AppFixture::TearDown();
    }

    // Normal home 1 has steps 0..4, normal home 2 only step 0; time-limited home 10001 has
    // steps 0..3 and is unlocked.
    void LoadTable() {
        GameConfig::ConfigData::game_build =
            GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(R"({"game_build": [
            {"id": 1, "group": 1, "buildId": 0}, {"id": 2, "group": 1, "buildId": 1},
            {"id": 3, "group": 1, "buildId": 2}, {"id": 4, "group": 1, "buildId": 3},
            {"id": 5, "group": 1, "buildId": 4},
            {"id": 6, "group": 2, "buildId": 0},
            {"id": 10, "group": 10001, "buildId": 0, "buildType": 1}, {"id": 11, "group": 10001, "buildId": 1, "buildType": 1},
            {"id": 12, "group": 10001, "buildId": 2, "buildType": 1}, {"id": 13, "group": 10001, "buildId": 3, "buildType": 1}]})");
        GameConfig::InstallHomeBuildSaveLink();
        DataSaveManager::instance().GetData<::BuildHomeData>()->timeLimitBuildUnlockSeq = {10001};
        GameConfig::ConfigData::game_build->InitStruct();
        GameConfig::ConfigData::game_build->UpdateTimeLimitCfgData();
    }
};

TEST_F(BuildProgressTest, ProgressIsTheLastStepDoneOverTheGroupsLastStepForItsHomeType) {
    LoadTable();
    struct Case {
        int group;
        int buildId;
        BuildType type;
        float expected;
    } const cases[] = {
        {1, 0, BuildType::Normal, 0.0f},  // nothing built yet
        {1, 2, BuildType::Normal, 0.5f},
        {1, 4, BuildType::Normal, 1.0f},  // complete
        {2, 0, BuildType::Normal, 0.0f},  // a one-step home: divided by 1, not by 0
        {10001, 2, BuildType::TimeLimit, 2.0f / 3.0f},
        {10001, 3, BuildType::TimeLimit, 1.0f},
        {3, 0, BuildType::Normal, 0.0f},  // a home the table lacks counts one step
    };
    for (const Case& c : cases) {
        BuildHomeDataProess proess;
        proess.Group = c.group;
        proess.BuildId = c.buildId;
        const float progress = GetProgress(proess, c.type);
        EXPECT_FALSE(std::isnan(progress)) << c.group << "/" << c.buildId;
        EXPECT_FLOAT_EQ(progress, c.expected) << c.group << "/" << c.buildId;
    }
}

TEST_F(BuildProgressTest, ProgressBeforeTheTableArrivesIsZeroAndLogged) {
    BuildHomeDataProess proess;
    proess.Group = 1;
    proess.BuildId = 3;
    EXPECT_EQ(GetProgress(proess, BuildType::Normal), 0.0f);
    EXPECT_TRUE(Log().Contains("home-building table"));
}

}  // namespace
