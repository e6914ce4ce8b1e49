#include "data/config/global_config.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/config_readers.h"
#include "data/config/tesk_config.h"
#include "engine/core/teardown.h"
#include "engine/json/json.h"
#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;
using Orvane::GlobalConfig;
using Orvane::TeskConfig;

class GlobalConfigTest : public eng::testing::AppFixture {
protected:
    // Level rows id -> model number, in the given order, handed to LevelCfgs sorted by id.
    void Levels(const std::vector<std::pair<int, int>>& rows) {
        std::string text = R"({"game_level": [)";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i) text += ",";
            text += R"({"id": )" + std::to_string(rows[i].first) + R"(, "template_path": "Levels/Level_)" +
                    std::to_string(rows[i].second) + "\"}";
        }
        text += "]}";
        levels = BuildReader<Game_LevelCfgReader>(text);
        GlobalConfig::LevelCfgs() = levels->GetAll();
    }
    int Model(const Game_LevelCfg* row) {
        return row ? std::stoi(row->template_path.substr(std::string("Levels/Level_").size())) : -1;
    }
    std::unique_ptr<Game_LevelCfgReader> levels;
};

TEST_F(GlobalConfigTest, BuiltInValuesComeBackAfterTheWorldIsTornDown) {
    auto expectBuiltIn = [] {
        EXPECT_EQ(GlobalConfig::BuildHomePrescent(), 5);
        EXPECT_EQ(GlobalConfig::Rotate_Info(), (std::vector<float>{5, 1, 2}));
        EXPECT_EQ(GlobalConfig::Scale_Info(), (std::vector<float>{0.2f, 0.1f}));
        EXPECT_EQ(GlobalConfig::HingeJoint_Info(), (std::vector<float>{2.5f}));
        EXPECT_EQ(GlobalConfig::DefaultSpareSlotNum(), 0);
        EXPECT_TRUE(GlobalConfig::IsAutoRotate());
        EXPECT_FALSE(GlobalConfig::isGM());
        EXPECT_EQ(GlobalConfig::LevelWin_GetStar(), 5);
        EXPECT_TRUE(GlobalConfig::LevelCfgs().empty());
        EXPECT_TRUE(Orvane::TeskConfig::data().HIDDEN_LEVEL.empty());
    };
    expectBuiltIn();
    EXPECT_EQ(GlobalConfig::AppID(), "vorrim3d_GP");
    EXPECT_FALSE(GlobalConfig::AppVersion().empty());

    GlobalConfig::BuildHomePrescent() = 50;
    GlobalConfig::isGM() = true;
    GlobalConfig::Rotate_Info() = {9};
    Levels({{1, 1}});
    Orvane::TeskConfig::data().HIDDEN_LEVEL = {"1|2"};
    eng::teardown::RunAll();
    expectBuiltIn();
}

TEST_F(GlobalConfigTest, LevelBeyondTheTableAsksTheLevelFlowForItsRow) {
    Levels({{1, 1}, {2, 2}, {3, 3}});
    // without the level flow a level is its own row id: none beyond the table
    EXPECT_EQ(GlobalConfig::GetLevelCfg(2)->id, 2);
    Log().Clear();
    EXPECT_EQ(GlobalConfig::GetLevelCfg(9), nullptr);
    EXPECT_TRUE(Log().Contains("不存在LevelCfg - 9"));

    std::vector<int> asked;
    GlobalConfig::SetRealLevelIdHook([&](int id) {
        asked.push_back(id);
        return id == 9 ? 3 : 77;
    });
    EXPECT_EQ(GlobalConfig::GetLevelCfg(1)->id, 1);
    EXPECT_TRUE(asked.empty());  // a row in the table needs no fallback
    EXPECT_EQ(GlobalConfig::GetLevelCfg(9)->id, 3);
    Log().Clear();
    EXPECT_EQ(GlobalConfig::GetLevelCfg(10), nullptr);
    EXPECT_TRUE(Log().Contains("不存在LevelCfg - 77"));  // the replaced id is logged
    EXPECT_EQ(asked, (std::vector<int>{9, 10}));
}

TEST_F(GlobalConfigTest, HiddenLevelSwapsTheModelByExactTwoPartEntries) {
    struct Case {
        std::vector<std::string> hidden;
        int level;
        int model;  // -1: null
        const char* why;
    };
    const std::vector<Case> cases = {
        {{}, 7, 12, "no list: the row itself"},
        {{"12|305"}, 7, 305, "model 12 plays model 305"},
        {{"12|305"}, 5, 5, "other models untouched"},
        {{"12|305|9"}, 7, 12, "three parts never match"},
        {{"12"}, 7, 12, "one part never matches"},
        {{"1|305"}, 7, 12, "the number must match whole"},
        {{"12|40", "12|305"}, 7, 40, "first matching entry wins"},
        {{"12|999"}, 7, 12, "swap to a model without a row: the row itself"},
        {{"12|"}, 7, 12, "an empty remote model: the row itself"},
        {{"12|30x"}, 7, 12, "a remote model that is no number: the row itself"},
    };
    Levels({{5, 5}, {7, 12}, {8, 305}, {9, 40}});
    for (const auto& c : cases) {
        TeskConfig::data().HIDDEN_LEVEL = c.hidden;
        EXPECT_EQ(Model(GlobalConfig::GetLevelCfg(c.level)), c.model) << c.why;
    }
}

TEST_F(GlobalConfigTest, HiddenLevelSwapAppliesToTheFallbackRow) {
    Levels({{1, 1}, {2, 12}, {3, 305}});
    GlobalConfig::SetRealLevelIdHook([](int) { return 2; });
    TeskConfig::data().HIDDEN_LEVEL = {"12|305"};
    EXPECT_EQ(GlobalConfig::GetLevelCfg(50)->id, 3);
    std::string replace = "x";
    EXPECT_FALSE(GlobalConfig::IsHiddenLevel("305", replace));
    EXPECT_EQ(replace, "");
}

TEST_F(GlobalConfigTest, NonNormalLevelsComeFromTheirOwnListsWithoutSwap) {
    auto build = BuildReader<Game_BuildLevelCfgReader>(
        R"({"game_buildlevel": [{"id": 2, "group": 2, "template_path": "Levels/Level_12"}]})");
    auto easter = BuildReader<Game_EasterLevelCfgReader>(
        R"({"game_easterlevel": [{"id": 2, "levelIconName": "egg", "template_path": "Levels/Level_3"}]})");
    GlobalConfig::BuildLevelCfgs() = build->GetAll();
    GlobalConfig::EasterLevelCfgs() = easter->GetAll();
    TeskConfig::data().HIDDEN_LEVEL = {"12|3"};

    EXPECT_EQ(GlobalConfig::GetNonNormalLevelCfg(2, LevelType::Build), build->GetById(2));
    EXPECT_EQ(GlobalConfig::GetNonNormalLevelCfg(2, LevelType::Easter), easter->GetById(2));
    struct Case {
        int id;
        LevelType type;
    };
    for (const Case c : {Case{3, LevelType::Build}, Case{3, LevelType::Easter}, Case{2, LevelType::Normal}}) {
        Log().Clear();
        EXPECT_EQ(GlobalConfig::GetNonNormalLevelCfg(c.id, c.type), nullptr);
        EXPECT_TRUE(Log().Contains("不存在BuildLevelCfg - " + std::to_string(c.id)));
    }
}

TEST_F(GlobalConfigTest, RemoteSettingsKeepTheirDefaultsForKeysAReplyLeavesOut) {
    EXPECT_EQ(TeskConfig::data().SYSTEM_LEVEL.size(), 22u);
    EXPECT_EQ(TeskConfig::data().LEVEL_CHAIN_GUIDE[0], "566");

    Orvane::TeskConfigData data;
    ASSERT_TRUE(eng::json::FromText(R"({"GM": 1, "HIDDEN_LEVEL": ["1|2"], "Unknown": 3})", data));
    TeskConfig::Init(data);
    EXPECT_EQ(TeskConfig::data().GM, 1);
    EXPECT_EQ(TeskConfig::data().HIDDEN_LEVEL, (std::vector<std::string>{"1|2"}));
    EXPECT_EQ(TeskConfig::data().INTER_INFO, (std::vector<int>{4, 1}));
    EXPECT_EQ(TeskConfig::data().EASTER_TIME[1], "2025-05-01 00:00:00");
    EXPECT_EQ(TeskConfig::data().SHAKE_INFO, (std::vector<float>{1, 0.5f, 300, 500, 1500}));

    // every key is written under its own name, so a reply and a dump agree
    const std::string text = eng::json::ToText(Orvane::TeskConfigData{});
    for (const char* key : {"\"GM\"", "\"SYSTEM_LEVEL\"", "\"LEVEL_ICE_GUIDE\"", "\"BANNER_INFO_Easter\""}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

}  // namespace
