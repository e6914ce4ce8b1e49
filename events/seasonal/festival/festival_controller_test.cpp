/*
 * Checks the festival shop from reading the window to offers, badge, pop-up and rewards. Tests
 * start the controller at a chosen time, or move the clock while it runs, and compare the listed
 * cell ids with the rows of the test table. IsShow comes before GetScollList because it rebuilds
 * the lists that GetScollList reads. Tests with a case table start the controller again on each
 * pass, and SCOPED_TRACE tells which case failed.
 */
#include "events/seasonal/festival/festival_controller.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/seasonal/festival/festival_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/widgets/red_point.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/home/lobby_ports.h"
#include "shop/pages/shop_pages_ports.h"

namespace Orvane {
namespace {

using namespace festival_testing;

// The two stamps are 41 days apart, and kEnd is the first second that counts as closed.
const std::int64_t kStart = Utc(2024, 12, 2);
const std::int64_t kEnd = Utc(2025, 1, 12);

class FestivalControllerTest : public FestivalWorld {};

TEST_F(FestivalControllerTest, TheWindowIsReadOnTheUtcWallClockWhateverTheZone) {
    struct Case {
        const char* zone;
        std::int64_t now;
        bool open;
    };
    // In POSIX zone texts the sign is reversed: CST-8 is eight hours ahead of UTC and EST5EDT five
    // hours behind in winter. Dates read in local time would move the start eight hours earlier or
    // five hours later, and the checks at kStart - 1 and kStart would fail.
    const Case cases[] = {
        {"CST-8", kStart - 1, false}, {"CST-8", kStart, true},  {"CST-8", kEnd - 1, true}, {"CST-8", kEnd, false},
        {"EST5EDT", kStart - 1, false}, {"EST5EDT", kStart, true}, {"EST5EDT", kEnd, false},
        {"UTC0", kStart, true},        {"UTC0", kEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.now));
        InZone(c.zone);
        StartAt(c.now);
        EXPECT_EQ(Festival().startTimeStamp(), kStart);
        EXPECT_EQ(Festival().endTimeStamp(), kEnd);
        EXPECT_EQ(Festival().IsOpen(), c.open);
        EXPECT_EQ(Festival().IsFestivalOpen(FestivalType::Christmas), c.open);
    }
}

TEST_F(FestivalControllerTest, AWindowSwitchedOffOrUnreadableKeepsTheFestivalClosedAndTheAlwaysOnOffersOnSale) {
    struct Case {
        const char* name;
        std::vector<int> festival;
        std::vector<std::string> time;
        bool active;
    };
    // The first case has good dates and is stopped by the switch; the other three fail in
    // ReadWindow, on an unreadable date, a missing date and a missing kind.
    const Case cases[] = {
        {"switched off", {0, 1}, {"2024-12-2", "2025-1-12"}, false},
        {"a date that does not read", {1, 1}, {"2024-12-2", "someday"}, false},
        {"one date only", {1, 1}, {"2024-12-2"}, false},
        {"one number only", {1}, {"2024-12-2", "2025-1-12"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeskConfig::data().FESTIVAL = c.festival;
        TeskConfig::data().FESTIVAL_TIME = c.time;
        // The clock stands inside the festival, so only the config can be what keeps it closed.
        At(Christmas());
        Festival().Init();
        EXPECT_FALSE(Festival().IsOpen());
        EXPECT_EQ(Festival().IsActive(), c.active);
        ASSERT_TRUE(Festival().IsShow());
        EXPECT_EQ(Ids(Festival().GetScollList()), (std::vector<int>{2, 1, 0}));
        EXPECT_EQ(UIConfig::GetId(UIConfig::FestivalPage), 3004);
        // A minute of running time gives the one-second check its chance to open the festival,
        // which it must not do while inactive.
        MoveTo(Christmas() + 60);
        EXPECT_FALSE(Festival().IsOpen());
    }
}

TEST_F(FestivalControllerTest, AnOpenFestivalListsItsOwnRowsFirstAndNeverTheOtherKind) {
    struct Case {
        int kind;
        std::vector<int> cells;
        int page;
    };
    // The always-on rows 2 and 1 follow the festival's own rows in both cases.
    const Case cases[] = {
        // five rows, nothing owned: rows 2, 1 and 0; then by price, higher first
        {1, {111, 103, 102, 101, 2, 1}, 30041},
        {2, {201, 2, 1}, 30042},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StartAt(Christmas(), c.kind);
        ASSERT_TRUE(Festival().IsShow());
        EXPECT_EQ(Ids(Festival().GetScollList()), c.cells);
        EXPECT_EQ(UIConfig::GetId(UIConfig::FestivalPage), c.page);
    }
}

TEST_F(FestivalControllerTest, OwnedSkinsAndHomesPickTheRowsOfAFiveRowGroup) {
    struct Case {
        const char* name;
        bool skin;
        bool home;
        std::vector<int> cells;
    };
    // Against the unowned list, owning the skin replaces 103 and 101 with 104 and puts -101 at the
    // end. Owning both removes the whole five-row group and leaves row 111.
    const Case cases[] = {
        {"skin owned", true, false, {111, 104, 102, 2, 1, -101}},
        {"home owned", false, true, {111, 105, 101, 2, 1, -102}},
        {"both owned", true, true, {111, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& skins = DataSaveManager::instance().GetData<PlayerSaveData>()->skinUnlockList;
        auto& homes = BuildHomeController::instance().Data().timeLimitBuildUnlockSeq;
        // The save data outlives a pass of the loop, so without clearing, the home case would
        // still own the skin of the case before it.
        skins.clear();
        homes.clear();
        // Ownership finds the skin through the item's param text, but reads the home group
        // straight from RewardInfo.
        if (c.skin) SkinController::instance().SetUnlock(31);
        if (c.home) BuildHomeController::instance().UpdateTimeLimitData(10001);
        StartAt(Christmas());
        ASSERT_TRUE(Festival().IsShow());
        EXPECT_EQ(Ids(Festival().GetScollList()), c.cells);
    }
}

TEST_F(FestivalControllerTest, AWindowClosingWhileTheGameRunsTakesTheFestivalRowsOffSale) {
    // Thirty seconds before the end, so the window closes on the running timer and not through a
    // new Init.
    StartAt(kEnd - 30);
    ASSERT_TRUE(Festival().IsShow());
    EXPECT_EQ(Ids(Festival().GetScollList()), (std::vector<int>{111, 103, 102, 101, 2, 1}));
    EXPECT_TRUE(Festival().isInLimitTime(10001));
    EXPECT_TRUE(LobbyPorts::Get<HomeEventWindows>().IsFestivalInLimitTime(10002));

    MoveTo(kEnd);
    EXPECT_FALSE(Festival().IsOpen());
    ASSERT_TRUE(Festival().IsShow());
    // The controller still holds the Christmas rows at this point; this shows that the closed
    // window alone keeps them out of the list.
    EXPECT_EQ(Ids(Festival().GetScollList()), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(Festival().isInLimitTime(10001));
    EXPECT_FALSE(LobbyPorts::Get<HomeEventWindows>().IsFestivalInLimitTime(10002));
    EXPECT_EQ(UIConfig::GetId(UIConfig::FestivalPage), 3004);
}

TEST_F(FestivalControllerTest, AWindowOpeningWhileTheGameRunsPutsTheFestivalRowsOnSale) {
    // Init runs with the window closed and takes no festival rows, so the later list depends on
    // CheckWindow taking them.
    StartAt(kStart - 30);
    ASSERT_TRUE(Festival().IsShow());
    EXPECT_EQ(Ids(Festival().GetScollList()), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(Festival().isInLimitTime(10001));

    MoveTo(kStart);
    EXPECT_TRUE(Festival().IsOpen());
    ASSERT_TRUE(Festival().IsShow());
    EXPECT_EQ(Ids(Festival().GetScollList()), (std::vector<int>{111, 103, 102, 101, 2, 1}));
    EXPECT_TRUE(Festival().isInLimitTime(10001));
    EXPECT_FALSE(Festival().isInLimitTime(10003));  // the Valentine home is not for sale at Christmas
    EXPECT_EQ(UIConfig::GetId(UIConfig::FestivalPage), 30041);
}

TEST_F(FestivalControllerTest, TheBadgeShowsUntilAFestivalPageIsSeenAndRisesAgainWithNewRows) {
    std::vector<RedPoint::Event> badges;
    // Registered before StartAt, because Init already publishes a badge that the first check
    // needs.
    PubSubManager::instance().Register(GameGlobalEventConfig::RedPoint_Set, 77,
                                       PayloadHandler([&badges](const std::any& p) {
                                           badges.push_back(std::any_cast<RedPoint::Event>(p));
                                       }, &badges, 0));
    StartAt(Christmas());
    StepFrames(1);
    ASSERT_FALSE(badges.empty());
    EXPECT_EQ(badges.back().key, RedPoint::Key::CristmasBtn);
    EXPECT_TRUE(badges.back().has);

    Festival().UpdateShopCnt();
    StepFrames(1);
    EXPECT_FALSE(badges.back().has);
    // Nine is the size of the whole table, Valentine and always-on rows included.
    EXPECT_EQ(Record().lastShopCnt, 9);

    // 8 saved against 9 rows differ, so the next Init must raise the badge.
    Record().lastShopCnt = 8;  // the table has grown since
    Festival().Init();
    StepFrames(1);
    EXPECT_TRUE(badges.back().has);
}

TEST_F(FestivalControllerTest, TheDailyPopUpComesOnceADayAndOnlyWhileTheFestivalIsOpen) {
    StartAt(Christmas());
    EXPECT_TRUE(Festival().IsPopup());
    Festival().SetIsPopup(true);
    EXPECT_FALSE(Festival().IsPopup());
    // False must leave the flag alone, so the pop-up stays away for the rest of the day.
    Festival().SetIsPopup(false);
    EXPECT_FALSE(Festival().IsPopup());
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_NewDaily);
    StepFrames(1);
    EXPECT_TRUE(Festival().IsPopup());

    // The new day has just cleared the flag, so here the closed window is the one thing holding
    // the pop-up back.
    MoveTo(kEnd);
    EXPECT_FALSE(Festival().IsPopup());
}

TEST_F(FestivalControllerTest, TheLobbyAndTheShopAskTheController) {
    StartAt(Christmas());
    auto& lobby = LobbyPorts::Get<FestivalQueries>();
    auto& shop = ShopPorts::Get<ShopFestivalQueries>();
    EXPECT_TRUE(lobby.IsFestivalOpen(1));
    EXPECT_FALSE(lobby.IsFestivalOpen(2));
    EXPECT_EQ(lobby.festivalType(), 1);
    EXPECT_TRUE(lobby.IsShow());
    EXPECT_TRUE(shop.IsOpen());
    EXPECT_EQ(shop.endTimeStamp(), kEnd);
    // The scene is set through the shop's port and read from the controller, which proves both use
    // the same instance. The empty text then brings the fallback back.
    shop.SetTempSceneVal("Win_1");
    EXPECT_EQ(Festival().GetTrachEventScene("ChrismasShop"), "Win_1");
    shop.SetTempSceneVal("");
    EXPECT_EQ(Festival().GetTrachEventScene("ChrismasShop"), "ChrismasShop");
}

TEST_F(FestivalControllerTest, ARowRewardsFromItsShopRowUnlessTheFeatureGrantsThem) {
    StartAt(Christmas());
    auto& table = *GameConfig::ConfigData::game_festivalshop;
    // 15001 leaves its rewards to the festival; 16001 grants its own
    EXPECT_EQ(Festival().GetRewardInfoByCfg(*table.GetById(101)),
              (std::vector<RewardInfo>{RewardInfo{501, 1}, RewardInfo{10001, 1}}));
    // Row 1 is sold by a shop row that pays for itself, so the result is that row's reward pair.
    EXPECT_EQ(Festival().GetRewardInfoByCfg(*table.GetById(1)), (std::vector<RewardInfo>{RewardInfo{4, 5}}));
    EXPECT_FLOAT_EQ(FestivalController::GetPrice(15003), 3.0f);
    // Id 0 finds no shop row, and the price falls back to zero.
    EXPECT_FLOAT_EQ(FestivalController::GetPrice(0), 0.0f);
}

}  // namespace
}  // namespace Orvane
