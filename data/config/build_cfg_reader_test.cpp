#include "data/config/build_cfg_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

// Groups 1, 2, 3 normal with steps 0..2 (group 2 to 3), and two time-limited homes; a
// time-limited row carries the number of normal group 3 as well.
constexpr const char* kBuildTable = R"({"game_build": [
    {"id": 1, "group": 1, "buildId": 0}, {"id": 2, "group": 1, "buildId": 1}, {"id": 3, "group": 1, "buildId": 2},
    {"id": 4, "group": 2, "buildId": 0}, {"id": 5, "group": 2, "buildId": 1}, {"id": 6, "group": 2, "buildId": 2},
    {"id": 7, "group": 2, "buildId": 3},
    {"id": 8, "group": 3, "buildId": 0}, {"id": 9, "group": 3, "buildId": 1},
    {"id": 21, "group": 10002, "buildId": 1, "buildType": 1}, {"id": 20, "group": 10002, "buildId": 0, "buildType": 1},
    {"id": 30, "group": 10001, "buildId": 0, "buildType": 1}, {"id": 31, "group": 10001, "buildId": 1, "buildType": 1},
    {"id": 40, "group": 3, "buildId": 7, "buildType": 1}]})";

class BuildCfgReaderTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        build = BuildReader<Game_BuildCfgReader>(kBuildTable);
    }
    void Unlock(std::vector<int> order) {
        Game_BuildCfgReader::SetTimeLimitUnlockSeqSource([order] { return order; });
        build->InitStruct();
        build->UpdateTimeLimitCfgData();
    }
    static int Id(const Game_BuildCfg* row) { return row ? row->id : -1; }
    std::unique_ptr<Game_BuildCfgReader> build;
};

TEST_F(BuildCfgReaderTest, NormalHomesFollowByGroupNumberAndEndAtTheirLastListedStep) {
    EXPECT_EQ(Id(build->GetNextGroupConfig(1, BuildType::Normal)), 4);
    EXPECT_EQ(Id(build->GetNextGroupConfig(3, BuildType::Normal)), -1);
    EXPECT_EQ(Id(build->GetPreviousGroupConfig(2, BuildType::Normal)), 1);
    EXPECT_EQ(Id(build->GetPreviousGroupConfig(1, BuildType::Normal)), -1);
    EXPECT_EQ(build->GetMaxLevelByGroup(2, BuildType::Normal), 3);
    EXPECT_EQ(build->GetMaxLevelByGroup(3, BuildType::Normal),
              1);  // the time-limited row of 3 is not counted
    EXPECT_EQ(build->GetMaxLevelByGroup(99, BuildType::Normal), 1);
    EXPECT_EQ(Id(build->GetConfigByStep({2, 2}, BuildType::Normal)), 6);
    EXPECT_EQ(Id(build->GetConfigByStep({3, 7}, BuildType::Normal)), -1);
    EXPECT_EQ(build->GetFirstBuildByType(BuildType::Normal), 1);
    EXPECT_EQ(build->GetMaxGroudByType(BuildType::Normal), 3);
    EXPECT_EQ(Id(build->GetLastBuildByType(BuildType::Normal)), 9);
}

TEST_F(BuildCfgReaderTest, GroupsAtTheEdgesOfIntHaveNoNeighbourBeyondThem) {
    auto edges = BuildReader<Game_BuildCfgReader>(R"({"game_build": [
        {"id": 1, "group": 2147483647, "buildId": 0}, {"id": 2, "group": -2147483648, "buildId": 0},
        {"id": 3, "group": 2147483646, "buildId": 0}]})");
    EXPECT_EQ(Id(edges->GetNextGroupConfig(2147483647, BuildType::Normal)), -1);
    EXPECT_EQ(Id(edges->GetPreviousGroupConfig(-2147483648, BuildType::Normal)), -1);
    EXPECT_EQ(Id(edges->GetNextGroupConfig(2147483646, BuildType::Normal)), 1);
    EXPECT_EQ(Id(edges->GetPreviousGroupConfig(2147483647, BuildType::Normal)), 3);
}

TEST_F(BuildCfgReaderTest, TimeLimitedHomesFollowTheirUnlockingOrder) {
    // nothing unlocked: no time-limited step is known even though the table holds it
    Unlock({});
    EXPECT_EQ(Id(build->GetConfigByStep({10001, 0}, BuildType::TimeLimit)), -1);
    EXPECT_EQ(build->GetMaxGroudByType(BuildType::TimeLimit), -1);
    EXPECT_EQ(build->GetLastBuildByType(BuildType::TimeLimit), nullptr);

    Unlock({10002, 10001});
    EXPECT_EQ(Id(build->GetNextGroupConfig(10002, BuildType::TimeLimit)), 30);
    EXPECT_EQ(Id(build->GetPreviousGroupConfig(10002, BuildType::TimeLimit)), -1);
    EXPECT_EQ(Id(build->GetNextGroupConfig(10001, BuildType::TimeLimit)), -1);
    EXPECT_EQ(Id(build->GetNextGroupConfig(5, BuildType::TimeLimit)), 20);  // not in the list: the first home
    // steps are taken in id order: row 20 (step 0) before row 21 (step 1)
    EXPECT_EQ(build->GetMaxLevelByGroup(10002, BuildType::TimeLimit), 1);
    EXPECT_EQ(build->GetFirstBuildByType(BuildType::TimeLimit), 10002);
    EXPECT_EQ(Id(build->GetLastBuildByType(BuildType::TimeLimit)), 31);

    // a group listed twice is logged once and keeps its place
    Unlock({10001, 10002, 10001});
    EXPECT_TRUE(Log().Contains("限时家园重复解锁:10001"));
    EXPECT_EQ(build->GetFirstBuildByType(BuildType::TimeLimit), 10001);
    EXPECT_EQ(build->GetMaxGroudByType(BuildType::TimeLimit), 10002);
}

TEST_F(BuildCfgReaderTest, UnknownBuildTypeIsLoggedAndAnswersNeutrally) {
    const auto bad = static_cast<BuildType>(5);
    Log().Clear();
    EXPECT_EQ(build->GetConfigByStep({1, 0}, bad), nullptr);
    EXPECT_TRUE(Log().Contains("出错！"));
    EXPECT_EQ(build->GetMaxLevelByGroup(1, bad), 1);
    EXPECT_TRUE(Log().Contains("未知的建筑类型：5"));
    EXPECT_EQ(build->GetNextGroupConfig(1, bad), nullptr);
}

TEST_F(BuildCfgReaderTest, RewardMarkNeedsAnIdOtherThanALoneZero) {
    struct Case {
        std::vector<int> ids;
        bool has;
    };
    for (const auto& c : {Case{{}, false}, Case{{0}, false}, Case{{0, 5}, true}, Case{{7}, true}}) {
        Game_BuildCfg row;
        row.rewardsID = c.ids;
        EXPECT_EQ(row.IsHasReward(), c.has) << c.ids.size();
    }
}

}  // namespace
