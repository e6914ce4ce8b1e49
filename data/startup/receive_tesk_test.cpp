/*
 * Runs ReceiveTesk::Apply on small tables built from JSON text and checks the level lists, the log
 * and the call that reaches the host. The fixture fills the static ConfigData tables and puts a
 * fake host under the SDK; each test sets TeskConfig, applies it and reads GlobalConfig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/receive_tesk.h"
#include "engine/host/fake_host.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;
using Orvane::GlobalConfig;
using Orvane::TeskConfig;

class ReceiveTeskTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ConfigData::game_level = BuildReader<Game_LevelCfgReader>(
            R"({"game_level":[{"id":1,"template_path":"Levels/Level_1"},{"id":2,"template_path":"Levels/Level_2"},)"
            R"({"id":3,"template_path":"Levels/Level_3"}]})");
        ConfigData::game_buildlevel =
            BuildReader<Game_BuildLevelCfgReader>(R"({"game_buildlevel":[{"id":1},{"id":2}]})");
        // A table without rows goes through the same path and takes the local branch.
        ConfigData::game_easterlevel = BuildReader<Game_EasterLevelCfgReader>(R"({"game_easterlevel":[]})");
        // The fake host is in place before the SDK and tracking start, and their start-up calls
        // are then cleared, so that the recorded calls are those made by Apply.
        host_ = &eng::host::FakeHost::Install();
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        host_->ClearCalls();
    }
    // The tables are static and would otherwise carry over into the next test.
    void TearDown() override {
        ConfigData::game_level.reset();
        ConfigData::game_buildlevel.reset();
        ConfigData::game_easterlevel.reset();
        AppFixture::TearDown();
    }
    static std::vector<int> Ids(const std::vector<Game_LevelCfg*>& rows) {
        std::vector<int> ids;
        for (const auto* row : rows) ids.push_back(row->id);
        return ids;
    }
    static std::vector<std::string> Paths(const std::vector<Game_LevelCfg*>& rows) {
        std::vector<std::string> paths;
        for (const auto* row : rows) paths.push_back(row->template_path);
        return paths;
    }
    eng::host::FakeHost* host_ = nullptr;
};

TEST_F(ReceiveTeskTest, ARemoteListWithOneIdPerRowRenumbersTheRows) {
    TeskConfig::data().GM = 1;
    TeskConfig::data().TLS = 1;  // the lines below are written only with logging on
    // Rows 1, 2 and 3 become 30, 10 and 20, so sorting by id puts Level_2 first and Level_1 last.
    TeskConfig::data().LEVEL_IDS = {30, 10, 20};
    TeskConfig::data().BUILDLEVEL_IDS = {5, 6, 7};  // one more than the rows: ignored
    Orvane::ReceiveTesk::Apply();
    EXPECT_TRUE(GlobalConfig::isGM());
    EXPECT_EQ(Ids(GlobalConfig::LevelCfgs()), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Paths(GlobalConfig::LevelCfgs()),
              (std::vector<std::string>{"Levels/Level_2", "Levels/Level_3", "Levels/Level_1"}));
    // The build rows convert to the level row type, so this copy lets the same Ids helper read
    // them.
    std::vector<Game_LevelCfg*> build(GlobalConfig::BuildLevelCfgs().begin(),
                                      GlobalConfig::BuildLevelCfgs().end());
    EXPECT_EQ(Ids(build), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Log().Contains("使用远程关卡配置 - 30,10,20,"));
    EXPECT_TRUE(Log().Contains("家装使用本地关卡配置"));
    ASSERT_FALSE(host_->Calls().empty());
    // The user property is Apply's last step, hence the last recorded call.
    EXPECT_EQ(host_->Calls().back().method, "userEventSetOnce");
    EXPECT_EQ(std::get<std::string>(host_->Calls().back().args[0]), "{\n    \"account_gm\": true\n}");
}

TEST_F(ReceiveTeskTest, WithTheDefaultsTheLevelsKeepTheirOwnIds) {
    // No ids are set here, so the rows keep their numbers and both switches stay off.
    Orvane::ReceiveTesk::Apply();
    EXPECT_FALSE(GlobalConfig::isGM());
    EXPECT_FALSE(GlobalConfig::isLog());
    EXPECT_EQ(Ids(GlobalConfig::LevelCfgs()), (std::vector<int>{1, 2, 3}));
}

}  // namespace
