#include "events/seasonal/streak/winning_streak_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/storage/store.h"
#include "engine/testing/worlds/worlds.h"
#include "events/seasonal/streak/streak_install.h"
#include "events/seasonal/streak/streak_test_world.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/state/match_types.h"

namespace Orvane {
namespace {

using namespace streak_testing;
using Ev = GameGlobalEventConfig;

constexpr const char* kUtc = "UTC0";
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";

class WinningStreakTest : public StreakWorld {
protected:
    void SetUp() override {
        StreakWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        InstallStreaks();
        Streak().Init();
    }
    static WinningStreakController& Streak() { return WinningStreakController::instance(); }
    static WinningStreakSaveData& Record() { return *DataSaveManager::instance().GetData<WinningStreakSaveData>(); }

    // One level from its start to the step named, as the level flow and its pages announce it:
    // W a won normal level (the flow books it, then the win page leaves), B and E won
    // home-building and Easter levels, F a declined revive, R a revive taken and the level
    // won after it, P left from the pause page, T restarted from the pause page.
    void Play(char how) {
        Publish(Ev::EventId_Game_LevelStart);
        switch (how) {
            case 'W':
                Win(Ev::EventId_Game_LevelWin);
                break;
            case 'B':
                Win(Ev::EventId_Game_BuildLevelWin);
                break;
            case 'E':
                Win(Ev::EventId_Game_EasterLevelWin);
                break;
            case 'R':
                Publish(Ev::EventId_Game_LevelRevive);
                Win(Ev::EventId_Game_LevelWin);
                break;
            case 'F':
                Publish(Ev::EventId_Game_LevelFail, FailType::Fail);
                Publish(Ev::EventId_Game_LevelExit, LevelExitType::Fail);
                break;
            case 'P':
                Publish(Ev::EventId_Game_LevelFail, FailType::None);
                Publish(Ev::EventId_Game_LevelExit, LevelExitType::Exit);
                break;
            case 'T':
                Publish(Ev::EventId_Game_LevelFail, FailType::Restart);
                break;
            default:
                FAIL() << "no such play " << how;
        }
    }
    void Win(const char* message) {
        Publish(message);
        if (std::string(message) == Ev::EventId_Game_LevelWin) Streak().AddLv(1);
        Publish(Ev::EventId_Game_LevelExit, LevelExitType::Win);
    }
};

// Only won normal levels raise the streak, to 3 at most; every way of losing a level drops it,
// and "Winning" reports each change with the new level.
TEST_F(WinningStreakTest, WonNormalLevelsRaiseTheStreakToThreeAndEveryLossDropsIt) {
    struct Case {
        const char* plays;
        int lv;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {"W", 1, {1}},
        {"WWW", 3, {1, 2, 3}},
        {"WWWW", 3, {1, 2, 3}},  // no event at the top
        {"WWF", 0, {1, 2, 0}},
        {"F", 0, {}},  // nothing to drop, nothing sent
        {"WRW", 3, {1, 2, 3}},
        {"WBE", 1, {1}},
        {"BEB", 0, {}},
        {"WWT", 0, {1, 2, 0}},
        {"WWPW", 1, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        Record() = WinningStreakSaveData{};
        events.clear();
        for (const char* p = c.plays; *p; ++p) Play(*p);
        EXPECT_EQ(Streak().Lv(), c.lv);
        EXPECT_EQ(Sent("Winning", "Rank"), c.ranks);
        EXPECT_FALSE(Streak().IsLevelEnter());
    }
}

TEST_F(WinningStreakTest, TheStreakItemFillsTheStreakOnlyWhenSomeIsGranted) {
    Play('W');
    ItemController::instance().AddItem(12, 0, "test");
    EXPECT_EQ(Streak().Lv(), 1);
    ItemController::instance().AddItem(12, 1, "test");
    EXPECT_EQ(Streak().Lv(), 3);
    EXPECT_EQ(Sent("Winning", "Rank"), (std::vector<int>{1, 3}));
}

// The app dies somewhere in a level: at the next start the level counts as lost while it was
// in play, but a level already won (its win booked, the win page on screen) keeps its streak.
class WinningStreakKillTest : public WinningStreakTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "streak_kill_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        WinningStreakTest::SetUp();
    }
    void TearDown() override {
        eng::storage::OpenDefaultInMemory();
        WinningStreakTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // A fresh game on the store at the path, as a start-up finds it.
    void Launch() {
        eng::testing::FreshWorld();
        ASSERT_TRUE(eng::storage::OpenDefault(folder_ + "/prefs.db"));
        DataSaveManager::instance().LoadData();
        Tables();
        ASSERT_TRUE(Boot([] {}));
        Streak().Init();
    }
    std::string folder_;
};

TEST_F(WinningStreakKillTest, AKillOnTheWinPageKeepsTheStreakAndAKillInPlayDropsIt) {
    struct Case {
        const char* name;
        const char* before;    // whole levels played first
        const char* win;       // the win message of the level the app dies in, "" while in play
        int lv;                // after the restart
    };
    const Case cases[] = {
        {"killed on a normal level's win page", "WW", Ev::EventId_Game_LevelWin, 3},
        {"killed on a home-building level's win page", "WW", Ev::EventId_Game_BuildLevelWin, 2},
        {"killed on an Easter level's win page", "W", Ev::EventId_Game_EasterLevelWin, 1},
        {"killed in play", "WW", "", 0},
        {"killed in play after a revive", "W", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        Record() = WinningStreakSaveData{};
        Record().SaveData();
        for (const char* p = c.before; *p; ++p) Play(*p);
        Publish(Ev::EventId_Game_LevelStart);
        if (*c.win) {
            Publish(c.win);
            if (std::string(c.win) == Ev::EventId_Game_LevelWin) Streak().AddLv(1);
        }
        Launch();  // the process died: what the store held is all there is
        EXPECT_EQ(Streak().Lv(), c.lv);
        EXPECT_FALSE(Streak().IsLevelEnter());
    }
}

// The first lost level of each local day starts the one-hour gift; a second loss that day
// neither restarts nor stretches it; the next local day (whether or not the new-day message
// came) the offer is gone and the next loss starts a new hour.
TEST_F(WinningStreakTest, TheChargeGiftStartsOncePerLocalDayAtTheFirstLossAndLastsAnHour) {
    struct Case {
        const char* zone;
        const char* firstLoss;
        const char* secondLoss;  // the same local day
        const char* stillOn;     // within the hour, same day
        const char* nextDay;     // the next local day, within the first hour
    };
    const Case cases[] = {
        {kUtc, "2024-03-12 23:10:00 +00:00", "2024-03-12 23:40:00 +00:00", "2024-03-12 23:55:00 +00:00",
         "2024-03-13 00:05:00 +00:00"},
        {kShanghai, "2024-03-12 23:10:00 +08:00", "2024-03-12 23:40:00 +08:00", "2024-03-12 23:55:00 +08:00",
         "2024-03-13 00:05:00 +08:00"},
        {kBogota, "2024-03-12 23:10:00 -05:00", "2024-03-12 23:40:00 -05:00", "2024-03-12 23:55:00 -05:00",
         "2024-03-13 00:05:00 -05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        InZone(c.zone);
        Record() = WinningStreakSaveData{};
        At(c.firstLoss);
        EXPECT_FALSE(Streak().IsShowChargeGiftEnter());
        Play('F');
        const std::int64_t end = Stamp(c.firstLoss) + 3600;
        EXPECT_EQ(Streak().ChargeGiftEndTimeStamp(), end);
        EXPECT_TRUE(Streak().IsShowChargeGiftEnter());
        EXPECT_TRUE(Streak().IsCanPopUp());
        Streak().SetChargeGiftIsHadPop(true);
        EXPECT_FALSE(Streak().IsCanPopUp()) << "the lobby pops it once";
        EXPECT_TRUE(Streak().IsShowChargeGiftEnter());

        At(c.secondLoss);
        Play('F');
        EXPECT_EQ(Streak().ChargeGiftEndTimeStamp(), end) << "a second loss does not stretch the hour";
        At(c.stillOn);
        EXPECT_TRUE(Streak().IsShowChargeGiftEnter());

        At(c.nextDay);
        EXPECT_FALSE(Streak().IsShowChargeGiftEnter()) << "a new day, though the hour has not run out";
        EXPECT_FALSE(Streak().IsCanPopUp());
        Play('F');
        EXPECT_EQ(Streak().ChargeGiftEndTimeStamp(), Stamp(c.nextDay) + 3600);
        EXPECT_TRUE(Streak().IsCanPopUp()) << "the new day's gift pops up again";
        ZoneTest::At(Stamp(c.nextDay) + 3601);
        EXPECT_TRUE(Streak().IsTimeEnd());
        EXPECT_FALSE(Streak().IsShowChargeGiftEnter());
    }
}

TEST_F(WinningStreakTest, TheNewDayMessageEndsTheDaysGiftAndAStreakStillOnStartsNone) {
    At("2024-03-12 10:00:00 +08:00");
    Play('F');
    ASSERT_TRUE(Streak().IsShowChargeGiftEnter());
    Publish(Ev::EventId_NewDaily);
    EXPECT_FALSE(Streak().IsShowChargeGiftEnter());
    EXPECT_FALSE(Record().chargeGiftIsHadShow);
    // a kill inside a level drops the streak at start-up without a loss: no gift from that
    Record() = WinningStreakSaveData{};
    Record().lv = 2;
    Record().isLevelEnter = true;
    Streak().Init();
    EXPECT_EQ(Streak().Lv(), 0);
    EXPECT_FALSE(Streak().IsShowChargeGiftEnter());
}

TEST_F(WinningStreakTest, TheGiftNeedsItsShopRowAndTheStreakUnlocked) {
    At("2024-03-12 10:00:00 +08:00");
    Player().level = 5;
    Play('F');
    EXPECT_EQ(Record().chargeGfitEndTimeStamp, 0) << "locked: nothing starts";
    Player().level = 20;
    Play('F');
    EXPECT_TRUE(Streak().IsShowChargeGiftEnter());
    GameConfig::ConfigData::game_shop.reset();
    Streak().Init();
    EXPECT_EQ(Streak().ChargeShopCfg(), nullptr);
    EXPECT_FALSE(Streak().IsShowChargeGiftEnter());
}

TEST_F(WinningStreakTest, TheBadgeShowsUntilTheChargePageHasBeenOpenedOnce) {
    std::vector<bool> badges;
    PubSubManager::instance().Register(Ev::RedPoint_Set, 4243, PayloadHandler([&badges](const std::any& p) {
                                           const auto& e = std::any_cast<const RedPoint::Event&>(p);
                                           if (e.key == RedPoint::Key::WinningstreakBtn) badges.push_back(e.has);
                                       }, this, 1));
    AdvanceTime(1.6f);
    EXPECT_EQ(badges, std::vector<bool>{true});
    Streak().OpenChargeGiftPage(nullptr);
    StepFrames(1);
    EXPECT_EQ(badges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Record().isOpenView);
}

}  // namespace
}  // namespace Orvane
