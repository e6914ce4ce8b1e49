#include "data/config/pass_cfg_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/testing/app_fixture.h"

namespace {

using namespace GameConfig;

class PassCfgReaderTest : public eng::testing::AppFixture {};

TEST_F(PassCfgReaderTest, ThemeLookupsAnswerByThemeAndKeepFileOrder) {
    auto pass = BuildReader<Game_PassCfgReader>(R"({"game_pass": [
        {"id": 1, "ThemeId": 2, "Level": 0}, {"id": 2, "ThemeId": 2, "Level": 30}, {"id": 3, "ThemeId": 1, "Level": 0},
        {"id": 4, "ThemeId": 2, "Level": 7}, {"id": 5, "ThemeId": 1, "Level": 1}, {"id": 6, "ThemeId": 2, "Level": 7}]})");
    EXPECT_EQ(pass->GetMaxLevelByTheme(2), 30);
    EXPECT_EQ(pass->GetMaxLevelByTheme(1), 1);
    EXPECT_EQ(pass->GetMaxLevelByTheme(9), 0);
    EXPECT_EQ(pass->GetMaxLevelByTheme(2), 30);

    const auto theme2 = pass->FindAllCffByTheme(2);
    std::string order;
    for (const auto* row : theme2) order += std::to_string(row->id);
    EXPECT_EQ(order, "1246");
    EXPECT_TRUE(pass->FindAllCffByTheme(9).empty());

    EXPECT_EQ(pass->GetCfgByThemIdAndLevel(1, 1)->id, 5);
    EXPECT_EQ(pass->GetCfgByThemIdAndLevel(2, 7)->id, 6);  // the later of two rows wins
    EXPECT_EQ(pass->GetCfgByThemIdAndLevel(3, 0), nullptr);
}

}  // namespace
