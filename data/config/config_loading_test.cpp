#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "engine/assets/test_hooks.h"
#include "engine/testing/app_fixture.h"
#include "framework/assets/adr_res_manager.h"

namespace {

using namespace GameConfig;

// Which tables are stored, in load order.
std::vector<bool> Stored() {
    std::vector<bool> stored;
#define GAME_CONFIG_STORED(Row, field) stored.push_back(ConfigData::field != nullptr);
    GAME_CONFIG_TABLES(GAME_CONFIG_STORED)
#undef GAME_CONFIG_STORED
    return stored;
}

std::vector<std::string> Addresses() {
    std::vector<std::string> addresses;
#define GAME_CONFIG_ADDRESS(Row, field) addresses.push_back(TableAddress<Row##Reader>());
    GAME_CONFIG_TABLES(GAME_CONFIG_ADDRESS)
#undef GAME_CONFIG_ADDRESS
    return addresses;
}

class ConfigLoadingTest : public eng::testing::AppFixture {};

TEST_F(ConfigLoadingTest, TablesArriveInLoadOrderAndTheCallbackRunsOnceWhenAllAreStored) {
    int calls = 0;
    std::vector<bool> storedAtCallback;
    ConfigData::Step1([&] {
        ++calls;
        storedAtCallback = Stored();
    });
    ASSERT_EQ(Stored().size(), 38u);
    EXPECT_EQ(ConfigData::game_buildlevel, nullptr);  // nothing inside the call

    int frames = 0;
    while (calls == 0 && frames < 200) {
        StepFrames(1);
        ++frames;
        // a table is only ever stored after every table before it
        const auto stored = Stored();
        for (std::size_t i = 1; i < stored.size(); ++i) {
            EXPECT_TRUE(!stored[i] || stored[i - 1]) << "table " << i << " before " << i - 1;
        }
    }
    ASSERT_EQ(calls, 1);
    EXPECT_GE(frames, 38);  // one file at a time
    EXPECT_EQ(storedAtCallback, std::vector<bool>(38, true));
    EXPECT_EQ(ConfigData::OutstandingCount(), 0);
    for (const auto& address : Addresses()) EXPECT_EQ(AdrRes::AdrResManager::ResCount(address), 0) << address;

    StepFrames(3);
    EXPECT_EQ(calls, 1);

    // with every table in, a further call answers at once and loads nothing
    bool again = false;
    ConfigData::Step1([&] { again = true; });
    EXPECT_TRUE(again);
    EXPECT_EQ(AdrRes::AdrResManager::WaitingCount(), 0);
}

TEST_F(ConfigLoadingTest, MissingTableIsLoggedWithItsFileAndStartUpGoesOnWithItEmpty) {
    eng::assets::test_hooks::FailAddress("Assets/Adr/Config/Game_SkinCfg.json");
    bool done = false;
    ConfigData::Step1([&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }, 200));
    EXPECT_TRUE(Log().Contains("Game_SkinCfg.json"));
    ASSERT_NE(ConfigData::game_skin, nullptr);
    EXPECT_TRUE(ConfigData::game_skin->GetAll().empty());
    EXPECT_EQ(ConfigData::game_skin->GetById(1, false), nullptr);
    // the tables after it still arrived with their rows
    EXPECT_NE(ConfigData::game_weeklytask->GetById(1, false), nullptr);
}

TEST_F(ConfigLoadingTest, SecondCallWhileLoadingReplacesTheCallbackAndStartsNoSecondLoad) {
    int first = 0, second = 0;
    ConfigData::Step1([&] { ++first; });
    StepFrames(3);
    ConfigData::Step1([&] { ++second; });
    EXPECT_EQ(AdrRes::AdrResManager::WaitingCount(), ConfigData::OutstandingCount());
    ASSERT_TRUE(StepUntil([&] { return second > 0; }, 200));
    StepFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ConfigData::OutstandingCount(), 0);
}

}  // namespace
