#include "data/homebuild/home_build_save_link.h"

#include <gtest/gtest.h>

#include "data/config/build_cfg_reader.h"
#include "data/save/data_save_manager.h"
#include "data/save/shop_home_records.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

class HomeBuildSaveLinkTest : public eng::testing::AppFixture {};

TEST_F(HomeBuildSaveLinkTest, TimeLimitedHomesFollowTheUnlockOrderOfTheSaveRecord) {
    auto build = BuildReader<Game_BuildCfgReader>(R"({"game_build": [
        {"id": 1, "group": 1, "buildId": 0},
        {"id": 10, "group": 10001, "buildId": 0, "buildType": 1}, {"id": 11, "group": 10001, "buildId": 1, "buildType": 1},
        {"id": 20, "group": 10002, "buildId": 0, "buildType": 1}]})");
    InstallHomeBuildSaveLink();
    build->InitStruct();
    build->UpdateTimeLimitCfgData();
    EXPECT_EQ(build->GetConfigByStep({10001, 0}, BuildType::TimeLimit), nullptr);  // nothing unlocked yet

    auto* record = DataSaveManager::instance().GetData<::BuildHomeData>();
    ASSERT_NE(record, nullptr);
    record->timeLimitBuildUnlockSeq = {10002, 10001};
    build->UpdateTimeLimitCfgData();
    ASSERT_NE(build->GetNextGroupConfig(10002, BuildType::TimeLimit), nullptr);
    EXPECT_EQ(build->GetNextGroupConfig(10002, BuildType::TimeLimit)->id, 10);
    EXPECT_EQ(build->GetMaxLevelByGroup(10001, BuildType::TimeLimit), 1);
    EXPECT_EQ(build->GetFirstBuildByType(BuildType::TimeLimit), 10002);
}

}  // namespace
