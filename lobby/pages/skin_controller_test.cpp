/*
 * Checks the skin rules against a small test table of seven skins: unlocking by level, grid order,
 * text conversions, the fallback for a lost skin and the links to other modules. Most tests change
 * the player record first and then call Init, because Init is what reads the table and corrects
 * the worn skin. Where cases share a loop, Fresh resets the world between them, so unlocks from
 * one case cannot leak into the next.
 */
#include "lobby/pages/skin_controller.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/items/item_ports.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/pages/lobby_pages_install.h"
#include "puzzle/pages/event_page_ports.h"
#include "lobby/pages/pages_test_world.h"

namespace Orvane::testing {
namespace {

class SkinTest : public PagesFixture {
protected:
    static SkinController& Skins() { return SkinController::instance(); }
};

// Table skins: 1 (level 0), 2 (level 10), 3 (type 1), 4 (level 11), 5 (type 2), 6 (level 3), 7 (type 2).
TEST_F(SkinTest, ALevelSkinUnlocksOnceItsLevelIsWon) {
    struct Case {
        int nextLevel;  // the player's level: the next to play
        std::vector<int> unlocked;
        int cached;
    };
    // Skin 1 is unlocked from the start, so level 1 adds nothing and no skin waits. Skin 2 asks
    // for level 10 and is still locked at 10, but open at 11. Skins 3, 5 and 7 have other unlock
    // types, so even level 500 leaves them locked.
    const Case cases[] = {
        {1, {1}, -1},
        {4, {1, 6}, 6},
        {10, {1, 6}, 6},
        {11, {1, 2, 6}, 6},  // 2 and 6 unlock together: the highest id waits for the pop-up
        {12, {1, 2, 4, 6}, 6},
        {500, {1, 2, 4, 6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextLevel);
        Fresh();
        Player().level = c.nextLevel;
        Skins().Init();
        Skins().CheckUnlock();
        std::vector<int> got = Player().skinUnlockList;
        // Unlocks are appended as they happen; sorting makes the check about which skins are open,
        // not about their order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.unlocked);
        EXPECT_EQ(Skins().GetCacheSkinId(), c.cached);
    }
}

TEST_F(SkinTest, TheGridShowsUnlockedSkinsFirstInRowsOfThree) {
    struct Case {
        std::vector<int> unlocked;
        std::vector<std::array<int, 3>> rows;
    };
    // The second case stores 1, 7, 4 and still expects 1, 4, 7: the grid follows id order, not the
    // order of unlocking.
    const Case cases[] = {
        {{1}, {{1, 2, 3}, {4, 5, 6}, {7, 0, 0}}},
        {{1, 7, 4}, {{1, 4, 7}, {2, 3, 5}, {6, 0, 0}}},
        {{1, 2, 3, 4, 5, 6, 7}, {{1, 2, 3}, {4, 5, 6}, {7, 0, 0}}},
        {{6, 99}, {{6, 1, 2}, {3, 4, 5}, {7, 0, 0}}},  // an id without a row is no cell
    };
    for (const Case& c : cases) {
        Fresh();
        Player().skinUnlockList = c.unlocked;
        Skins().Init();
        const auto rows = Skins().GridRows();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Ids, c.rows[i]) << "row " << i;
    }
}

TEST_F(SkinTest, TheWinRateReadsTwoDecimalsAndAHundredWithoutPlays) {
    struct Case {
        int wins, plays;
        const char* text;
    };
    // Covers both sides of the limits: zero or negative plays, 3 wins in 2 plays held at 100%, and
    // 999 in 1000 just below it. 2 in 3 shows that the second decimal is rounded up, not cut off.
    const Case cases[] = {
        {0, 0, "100%"}, {5, 0, "100%"},   {0, -1, "100%"},   {2, 2, "100%"},   {3, 2, "100%"},
        {1, 3, "33.33%"}, {2, 3, "66.67%"}, {0, 7, "0.00%"}, {1, 8, "12.50%"}, {999, 1000, "99.90%"},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinController::WinRateText(c.wins, c.plays), c.text) << c.wins << "/" << c.plays;
}

TEST_F(SkinTest, AScaleTextReadsWithAFixedPointAndOneWhenUnreadable) {
    struct Case {
        const char* text;
        float scale;
    };
    // A comma is no decimal point here, so "1,5" is unreadable as a whole and gives 1, not 1.5.
    const Case cases[] = {{"", 1.0f}, {"0.9", 0.9f}, {"1.25", 1.25f}, {"1,5", 1.0f}, {"x", 1.0f}, {"2", 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SkinController::ParseScale(c.text), c.scale) << c.text;
}

TEST_F(SkinTest, ADressedSkinWithoutARowFallsBackToTheDefaultAndTheRecordIsCorrected) {
    Player().currentSkinId = 42;  // taken out by an update
    Skins().Init();
    EXPECT_EQ(Skins().CurrentSkinId(), 1);
    // The record itself is checked too, since CurrentSkinCfg alone would find the default row even
    // with 42 still stored.
    EXPECT_EQ(Player().currentSkinId, 1);
    ASSERT_NE(Skins().CurrentSkinCfg(), nullptr);
    EXPECT_EQ(Skins().CurrentSkinCfg()->icon_path, "skin_head_1");
    EXPECT_TRUE(Log().Contains("穿戴的皮肤 42 已不存在"));
}

TEST_F(SkinTest, DressingASkinIsStoredAndAnnounced) {
    Skins().Init();
    std::vector<int> heard;
    eng::Object listener;
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Skin_SetCurrentSkinId, listener,
                                       PayloadHandler([&](const std::any& p) { heard.push_back(std::any_cast<int>(p)); },
                                                      &listener, 1));
    // One call must both change the record and send one event carrying the new id.
    Skins().SetSkinId(6);
    StepFrames(1);
    EXPECT_EQ(Player().currentSkinId, 6);
    EXPECT_EQ(heard, std::vector<int>{6});
}

TEST_F(SkinTest, AGrantedSkinItemUnlocksItsSkinOnce) {
    // Installs the ports the calls below go through, so this test covers the path from a granted
    // item to the controller.
    InstallLobbyPages();
    Skins().Init();
    // Skin 5 is of type 2, which CheckUnlock passes over, so a grant like this is what opens it.
    DataPorts::Get<SkinUnlocks>().SkinUnlock(5);
    DataPorts::Get<SkinUnlocks>().SkinUnlock(5);
    // The second grant of 5 adds nothing: the list has the starting skin and a single 5.
    EXPECT_EQ(Player().skinUnlockList, (std::vector<int>{1, 5}));
    EXPECT_EQ(LobbyPorts::Get<SkinQueries>().GetCacheSkinId(), 5);
    LobbyPorts::Get<SkinQueries>().ClearCacheSkinId();
    EXPECT_EQ(Player().cacheSkinId, -1);
    EXPECT_EQ(LobbyPorts::Get<SkinQueries>().GetCacheSkinId(), 0);  // the lobby's "none"
}

TEST_F(SkinTest, TheFailPagesMarkerAsksForTheDressedSkinsIcon) {
    InstallLobbyPages();
    Skins().Init();
    EXPECT_EQ(PuzzlePorts::Get<DressedSkin>().IconPath(), "skin_head_1");
    // Changes the skin after the first query to show that the port looks up the worn skin on each
    // call and does not keep the first icon.
    Skins().SetSkinId(6);
    EXPECT_EQ(PuzzlePorts::Get<DressedSkin>().IconPath(), "skin_head_6");
}

}  // namespace
}  // namespace Orvane::testing
