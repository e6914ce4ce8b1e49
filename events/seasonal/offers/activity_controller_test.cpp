/*
 * Checks both treasures against a booted app with a small item table, reading the results back as
 * item counts and record values. The tests write stars or the level straight into the save
 * records, then collect through the controller. The drawn prop is random, so they assert only the
 * sum over the three possible props.
 */
#include "events/seasonal/offers/activity_controller.h"

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

// Lists the coin (4) and the three props that a payout can draw (6, 7, 8).
constexpr char kItems[] = R"({"game_itemprop":[{"id":4,"type":1},{"id":6,"type":1},{"id":7,"type":1},{"id":8,"type":1}]})";

class ActivityTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The item table is in place before Boot and the item controller's Init.
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        ASSERT_TRUE(Boot([] {}));
        ItemController::instance().Init();
        Act().Init();
    }
    void TearDown() override {
        // The table is a global, so it is dropped here rather than left for the next test.
        GameConfig::ConfigData::game_itemprop.reset();
        AppFixture::TearDown();
    }
    static ActivityController& Act() { return ActivityController::instance(); }
    static ActivitySaveData& Record() { return *DataSaveManager::instance().GetData<ActivitySaveData>(); }
    static int Count(int id) { return ItemController::instance().GetItemCount(id); }
    static int Props() { return Count(6) + Count(7) + Count(8); }
};

TEST_F(ActivityTest, EveryTenStoredStarsPayTenCoinsAndAProp) {
    Record().starTreasureNum = 25;
    // 25 stars go to 15 and then 5; the third call finds fewer than ten and leaves the 5 alone.
    // Two payouts make 20 coins, 2 props and 2 callbacks.
    const int left[] = {15, 5, 5};
    int closed = 0;
    for (const int expected : left) {
        Act().CollectStartTreasureReward([&closed] { ++closed; });
        EXPECT_EQ(Act().GetStarTreasureNum(), expected);
    }
    EXPECT_EQ(Count(4), 20);
    EXPECT_EQ(Props(), 2);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(Act().HasStarTreasureReward());
}

TEST_F(ActivityTest, TheLevelTreasurePaysOnceAtEveryTenthLevel) {
    struct Case {
        int level;
        bool has;
    };
    for (const Case c : {Case{20, true}, Case{25, false}}) {
        SCOPED_TRACE(c.level);
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = c.level;
        EXPECT_EQ(Act().HasLevelTreasureReward(), c.has);
    }
    // Level 20 is collected twice. The first call puts 20 in the list, so the second returns
    // before Pay and the coins stay at 20.
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    Act().CollectLevelTreasureReward(nullptr);
    Act().CollectLevelTreasureReward(nullptr);
    EXPECT_EQ(Count(4), 20) << "paid once";
    EXPECT_EQ(Props(), 1);
    EXPECT_FALSE(Act().HasLevelTreasureReward());
}

}  // namespace
}  // namespace Orvane
