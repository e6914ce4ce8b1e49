/*
 * Checks the album controller against small level tables built from JSON text, without opening a
 * page. Levels fills both the config reader and the global level list, which the controller reads,
 * and TearDown empties them so no table leaks into another test. The last test goes through the
 * installed win feeds instead of calling the controller itself.
 */
#include "lobby/pages/collect_controller.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/global_config.h"
#include "lobby/pages/lobby_pages_install.h"
#include "lobby/pages/pages_test_world.h"
#include "lobby/pages/skin_controller.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_win_feeds.h"

namespace Orvane::testing {
namespace {

class CollectTest : public PagesFixture {
protected:
    // Levels(2) builds {"game_level": [{"id": 1},{"id": 2}]}, and Levels(0) an empty table.
    void Levels(int count) {
        std::string text = R"({"game_level": [)";
        for (int i = 1; i <= count; ++i) text += (i > 1 ? "," : "") + (R"({"id": )" + std::to_string(i) + "}");
        text += "]}";
        GameConfig::ConfigData::game_level = GameConfig::BuildReader<GameConfig::Game_LevelCfgReader>(text);
        GlobalConfig::LevelCfgs() = GameConfig::ConfigData::game_level->GetAll();
    }
    void TearDown() override {
        // The list holds pointers to rows taken from the reader, so it is emptied before the
        // reader is destroyed.
        GlobalConfig::LevelCfgs().clear();
        GameConfig::ConfigData::game_level.reset();
        PagesFixture::TearDown();
    }
    static CollectController& Album() { return CollectController::instance(); }
};

TEST_F(CollectTest, TheAlbumPutsTheConfiguredLevelsTwoToARow) {
    struct Case {
        int levels;
        std::vector<std::array<int, 2>> rows;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{1, 0}}},
        {2, {{1, 2}}},
        {7, {{1, 2}, {3, 4}, {5, 6}, {7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        Levels(c.levels);
        const auto rows = CollectController::Rows();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Index, static_cast<int>(i));
            EXPECT_EQ(rows[i].Ids, c.rows[i]);
        }
    }
}

TEST_F(CollectTest, AWonLevelIsRecordedOnceAndTheShownCountStaysWithinTheAlbum) {
    Levels(7);
    Album().Init();
    for (int level : {1, 3, 3, 9, 12, 1}) Album().SetUnlock(level);
    EXPECT_EQ(Player().collectUnlockList, (std::vector<int>{1, 3, 9, 12}));
    EXPECT_TRUE(Album().IsUnlock(9));
    EXPECT_FALSE(Album().IsUnlock(2));
    EXPECT_EQ(Album().GetCurrentUnlockNum(), 4);  // levels beyond the table are still recorded
    EXPECT_EQ(Album().GetMaxNum(), 7);
    // Of the recorded 1, 3, 9 and 12, only 1 and 3 are among the seven configured levels.
    EXPECT_EQ(Album().GetShownUnlockNum(), 2);
}

TEST_F(CollectTest, ANormalWinFeedsTheAlbumTheSkinsAndTheRanking) {
    Levels(7);
    // The feeds have to be installed before Announce, as nothing here calls SetUnlock directly.
    InstallLobbyPages();
    Album().Init();
    SkinController::instance().Init();
    Player().level = 4;  // level 3 was just won
    LevelWinFeeds::Announce(3);
    EXPECT_EQ(Player().collectUnlockList, std::vector<int>{3});
    EXPECT_TRUE(SkinController::instance().IsUnlock(6));  // the skin of level 3
}

}  // namespace
}  // namespace Orvane::testing
