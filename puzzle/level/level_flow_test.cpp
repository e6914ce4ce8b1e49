/*
 * Drives the level flow through LevelController and checks what it leaves in the save records, the
 * inventory, the opened pages and the host's call list. SetUp installs small level and item tables
 * and locks the optional features. A test that needs the flow initialised then calls Boot, with a
 * driver if levels must really load, and BuildPages if it looks at pages. Wins, restarts and exits
 * are mostly sent as bus messages through Publish. The last test leaves the flow out and checks
 * LevelEnvManager by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/match_color_type.h"
#include "data/config/tesk_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/adjust_event_data.h"
#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/event_recorder.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "data/startup/system_unlock_testing.h"
#include "engine/host/fake_host.h"
#include "engine/render/environment.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_env_manager.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/state/level_global.h"
#include "puzzle/state/match_types.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

// stars, cards, the piggy coin and the Easter egg
constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":10,"type":1},
  {"id":1300,"type":1}]})";

// The pages the flow may open, in this order in `OpenedPages`.
const std::vector<std::string> kFlowPages = {UIConfig::UIGamePage, UIConfig::UIGameStartPage, UIConfig::UIGameWinPage,
                                             UIConfig::UIGameRevivePage, UIConfig::UILobbyPage};

// The flow reaches the inventory, the feature gate, the pages and the SDK itself; the test
// reads what they hold and what the host was asked.
class LevelFlowTest : public eng::testing::AppFixture {
protected:
    // The base fixture comes up first, then the tables and ports. The tests that book a win rely
    // on this state: four features locked, three analytics events recorded into tracked_, and a
    // piggy bank that can still take coins.
    void SetUp() override {
        AppFixture::SetUp();
        installed_ = InstallFixtureLevels(FixtureLevels());
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        Unlock({});
        testing::EventRecorder::Install({"Level_win", "Start_Button_click", "Ticket_get"}, tracked_);
        struct PiggyBankOpen : PiggyBankPurchase {
            // The port's default answer is true, which means no coins are granted, so the coin
            // check in the win test needs this override.
            bool IsBuy() const override { return false; }
        };
        PuzzlePorts::Install<PiggyBankPurchase>(std::make_shared<PiggyBankOpen>());
    }
    // Without a driver mgr_ stays null and the flow is given a null level manager, which is enough
    // for tests of ids and counters. The manager is handed over after Init. host_ is set here, so
    // HostCalls must not be used before Boot.
    void Boot(bool withDriver) {
        ASSERT_TRUE(AppFixture::Boot([this, withDriver] {
            if (withDriver) mgr_ = BuildLevelDriver();
            LevelController::instance().Init();
            LevelController::instance().SetLevelManager(mgr_);
        }));
        host_ = &eng::host::FakeHost::Install();
        NimbetSDK::instance().Init();
    }
    // The page manager up, with a stand-in for each page the flow opens.
    void BuildPages() {
        pages_.Build();
        for (const std::string& page : kFlowPages) pages_.WritePage(UIConfig::GetId(page));
    }
    // A page that is still loading counts as opened, so a test need not wait for it. The result
    // follows kFlowPages and not the order of opening.
    std::vector<std::string> OpenedPages() const {
        std::vector<std::string> opened;
        auto& ui = UIManager::instance();
        for (const std::string& page : kFlowPages) {
            const int id = UIConfig::GetId(page);
            if (ui.IsLoading(id) || ui.HasUI(id)) opened.push_back(page);
        }
        return opened;
    }
    // Of the features a level's end asks about, only these open.
    static void Unlock(const std::set<SystemUnlockType>& open) {
        // Features left out of the set are locked explicitly, so a later call replaces an earlier
        // one: Unlock({}) closes whatever was open.
        for (SystemUnlockType type : {SystemUnlockType::Pig, SystemUnlockType::Build, SystemUnlockType::WinningStreak,
                                      SystemUnlockType::StreakActivity}) {
            testing::SetUnlocked(type, open.count(type) > 0);
        }
    }
    static int Held(int id) { return ItemController::instance().GetItemCount(id); }
    // Counts lines equal to the whole text, arguments included, so a call with another level
    // number is not counted.
    int HostCalls(const std::string& line) const {
        const auto lines = host_->CallLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    LevelRoundSaveNewData& Round() { return *DataSaveManager::instance().GetData<LevelRoundSaveNewData>(); }
    int Rows() { return static_cast<int>(GlobalConfig::LevelCfgs().size()); }
    // Runs one frame after the message, so the checks that follow also see work the handlers left
    // for the next frame.
    void Publish(const char* msg, std::any payload = {}) {
        PubSubManager::instance().Publish(msg, std::move(payload));
        StepFrames(1);
    }

    // Held for its lifetime alone; no test reads it.
    std::shared_ptr<void> installed_;
    LevelManager* mgr_ = nullptr;
    eng::host::FakeHost* host_ = nullptr;
    testing::PageWorld pages_;
    // Filled by the event recorder, one string per event: the name, then its properties, as in
    // "Ticket_get item=3 scene=LevelWin".
    std::vector<std::string> tracked_;
};

// A revive offer may be counted ahead of the flow's Init (a page opened by a tool or a
// test): it lands on the one level record rather than on nothing.
TEST_F(LevelFlowTest, ReviveCountsBeforeInitLandOnTheLevelRecord) {
    LevelController& flow = LevelController::instance();
    flow.AddReviveCount();
    flow.AddReviewAdCount(3);
    const LevelSaveData& record = *DataSaveManager::instance().GetData<LevelSaveData>();
    EXPECT_EQ(record.reviveCount, 1);
    // The saved dictionary is keyed by text, so the number 3 passed above is found under "3".
    EXPECT_EQ(record.reviewAdCountDic.at("3"), 1);
    EXPECT_EQ(flow.GetReviveCount(), 1);
    EXPECT_EQ(flow.GetReviewAdCount(3), 1);
}

// Past the last row the flow deals rows from a shuffled list, and a level stays bound to the row
// it was dealt. With 10 rows, level 11 takes one id and leaves 9, levels 12 to 20 take those, and
// level 21 starts a new shuffle.
TEST_F(LevelFlowTest, ReplayCycleBindsEachLevelBeyondTheTableOnceToARowThatExists) {
    Boot(false);
    auto& flow = LevelController::instance();
    const int n = Rows();
    Player().level = n;
    EXPECT_EQ(flow.RealLevelId(), n) << "the last row plays itself";

    Player().level = n + 1;
    const int first = flow.RealLevelId();
    EXPECT_EQ(flow.RealLevelId(), first) << "asked twice: the same row";
    EXPECT_EQ(static_cast<int>(Round().cacheLevelIds.size()), n - 1) << "one id consumed";
    EXPECT_EQ(GlobalConfig::GetLevelCfg(n + 1)->id, first) << "the tables ask the cycle";

    // The set drops duplicates, so it reaches n members only if the n levels from n + 1 to 2 * n
    // were dealt n different rows.
    std::set<int> dealt{first};
    for (int level = n + 2; level <= 2 * n; ++level) {
        Player().level = level;
        dealt.insert(flow.RealLevelId());
    }
    EXPECT_EQ(static_cast<int>(dealt.size()), n) << "every row once before any repeats";
    Player().level = 2 * n + 1;
    flow.RealLevelId();
    EXPECT_EQ(static_cast<int>(Round().cacheLevelIds.size()), n - 1) << "a new shuffle of all rows";
    EXPECT_EQ(Round().curLevelMapDic.size(), 1u) << "older bindings forgotten";
}

TEST_F(LevelFlowTest, ReplayCycleIdsTheTableNoLongerHoldsFallBackToRowsItHas) {
    Boot(false);
    auto& flow = LevelController::instance();
    const int n = Rows();
    // A row count equal to the table's keeps this apart from the grown table case: here the stored
    // ids are stale, but no rows are new.
    Round().localLevelIdNum = n;
    Round().curLevelMapDic[std::to_string(n + 1)] = 900;  // bound before that row left the table
    // Row 3 stands between two ids that are not in the table, so whichever end is dealt from, a
    // dead id has to be passed over to reach it.
    Round().cacheLevelIds = {901, 3, 902};
    Player().level = n + 1;
    EXPECT_EQ(flow.RealLevelId(), 3);
    ASSERT_NE(GlobalConfig::GetLevelCfg(n + 1), nullptr);
    Player().level = n + 2;
    const int next = flow.RealLevelId();
    // The refill is shuffled, so the test can check just the range and not one particular row.
    EXPECT_GE(next, 1);
    EXPECT_LE(next, n) << "an emptied cycle refills from the table";
}

// With 10 rows now and 7 when the cycle was built, rows 8, 9 and 10 are new. Row 9 has been won,
// so level 11 is dealt row 8, and row 10 goes ahead of the leftover 1 and 2. The stored count then
// becomes 10 and the list of won rows is emptied.
TEST_F(LevelFlowTest, GrownTableDealsTheNewRowsNotWonFirst) {
    Boot(false);
    auto& flow = LevelController::instance();
    const int n = Rows();
    const int old = n - 3;  // the cycle was built when the table had three rows fewer
    Round().localLevelIdNum = old;
    Round().cacheLevelIds = {1, 2};
    flow.CheckLevelRoundData(old + 2);  // won as itself after the table grew
    // Reporting the same level twice must leave one entry in completeLevelIds.
    flow.CheckLevelRoundData(old + 2);
    EXPECT_EQ(Round().completeLevelIds, std::vector<int>{old + 2});
    Player().level = n + 1;
    EXPECT_EQ(flow.RealLevelId(), old + 1);
    EXPECT_EQ(Round().cacheLevelIds, (std::vector<int>{old + 3, 1, 2}));
    EXPECT_EQ(Round().localLevelIdNum, n);
    EXPECT_TRUE(Round().completeLevelIds.empty());
}

// Follows the id and kind given to the driver through a normal start, a build start, a restart and
// a step to the next level. The driver's static PlayLevelId and PlayLevelType show what was handed
// over.
TEST_F(LevelFlowTest, StartsHandTheDriverTheLevelAndKind) {
    Boot(true);
    BuildPages();
    auto& flow = LevelController::instance();
    Player().level = 3;
    flow.LevelStart(false);
    EXPECT_EQ(LevelManager::PlayLevelId(), 3);
    EXPECT_EQ(LevelManager::PlayLevelType(), LevelType::Normal);
    EXPECT_EQ(Player().level_play_cnt, 1);
    EXPECT_EQ(OpenedPages(), std::vector<std::string>{"UIGamePage"});

    flow.BuildLevelStart(2);
    EXPECT_EQ(flow.CurLevelType(), LevelType::Build);
    EXPECT_EQ(LevelManager::PlayLevelId(), 2);
    EXPECT_EQ(LevelManager::PlayLevelType(), LevelType::Build);
    Publish(Ev::EventId_Game_LevelRestart);
    EXPECT_EQ(LevelManager::PlayLevelType(), LevelType::Build) << "a restart keeps the kind";
    EXPECT_EQ(Player().level_play_cnt, 1) << "only normal loads count as plays";

    // The build level did not touch the player's own level, so going on returns to normal level 3
    // and not to build level 3.
    Publish(Ev::EventId_Game_LevelNext);
    EXPECT_EQ(LevelManager::PlayLevelType(), LevelType::Normal);
    EXPECT_EQ(LevelManager::PlayLevelId(), 3);
}

// Every event carries the level in play: its number, kind, model name and boxes filled.
TEST_F(LevelFlowTest, AnalyticsSuperPropertiesCarryTheLevelInPlay) {
    Boot(true);
    Player().level = 3;
    LevelController::instance().LevelStart(false);
    // One filled box out of 4 gives 1 / 4, a progress of 25. Measured against the 12 it would be
    // about 8, so the check also tells which count is the divisor.
    LevelGlobal::InitNail(12, 4, {});
    LevelGlobal::AddCurrentMatchObjNum();
    const TrackProperties props = GameTrackEvent::BuildSuperProperties();
    EXPECT_EQ(std::get<int>(*props.Get("level")), 3);
    EXPECT_EQ(std::get<int>(*props.Get("event_id")), static_cast<int>(LevelType::Normal));
    EXPECT_EQ(std::get<int>(*props.Get("progress")), 25);
    const auto* row = GlobalConfig::GetLevelCfg(LevelController::instance().TrackLevelIdForPreName());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(std::get<std::string>(*props.Get("level_pre_id")).empty()) << row->template_path;

    LevelController::instance().BuildLevelStart(2);
    EXPECT_EQ(std::get<int>(*GameTrackEvent::BuildSuperProperties().Get("event_id")),
              static_cast<int>(LevelType::Build));
}

// The two cases cross the numbers on purpose: player level 1 in group 3, then player level 3 in
// group 1. If the flow went by the group, both expectations would come out reversed.
TEST_F(LevelFlowTest, AutoTurnAndTheInLevelGiftGoByThePlayersLevelInABuildLevel) {
    struct Case {
        int playerLevel;
        int group;
        bool turns;
        bool gift;
    };
    for (const Case c : {Case{1, 3, false, false}, Case{3, 1, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "player level " << c.playerLevel << ", group " << c.group);
        Boot(true);
        // the gift from level 3, after a second of play
        auto& gift = TeskConfig::data().INGAME_RANDOM_GIFT;
        // The config is shared, so its value is kept here and put back at the end of the case;
        // otherwise later tests would see the changed gift rule.
        const auto kept = gift;
        gift = {3, 1};
        int gifts = 0;
        // The handler writes to a local counter by reference, so it must be unregistered, by this
        // same number, before the case ends.
        PubSubManager::instance().Register(Ev::EventId_Game_LevelRandomGiftBox, 424242,
                                           PlainHandler([&gifts] { ++gifts; }, this, 1));
        Player().level = c.playerLevel;
        auto& flow = LevelController::instance();
        flow.BuildLevelStart(c.group);
        StepFrames(2);
        Publish(Ev::EventId_Game_UIStageComplete);
        const glm::quat before = mgr_->model->LocalRotation();
        // Three seconds is well past the one second the gift waits for, and long enough for a turn
        // to show.
        AdvanceTime(3.0f);
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // it is 1 when nothing moved. The limit 0.99999 lets about half a degree pass as rounding.
        const bool turned = glm::dot(before, mgr_->model->LocalRotation()) < 0.99999f;
        EXPECT_EQ(turned, c.turns);
        EXPECT_EQ(gifts, c.gift ? 1 : 0);
        PubSubManager::instance().unRegister(424242);
        gift = kept;
        // Ends the app and starts a new one between cases, so the second does not inherit the
        // first one's level or player. After the last case the fixture is left set up, which the
        // framework's own TearDown expects.
        TearDown();
        SetUp();
    }
}

// A win counts once for the level in play, however often the message arrives. From level 5, two
// messages give level 6, 5 stars and 1 coin. After the next level has started, a win counts again
// and gives level 7 and 10 stars.
TEST_F(LevelFlowTest, NormalWinIsBookedOncePerLevel) {
    Boot(true);
    BuildPages();
    // The coin needs both the open Pig feature and a bank that is not bought yet; SetUp provides
    // the second.
    Unlock({SystemUnlockType::Pig});
    auto& flow = LevelController::instance();
    Player().level = 5;
    Player().max_win_streak = 0;
    flow.LevelStart(false);
    Publish(Ev::EventId_Game_LevelWin);
    Publish(Ev::EventId_Game_LevelWin);  // a repeat of the same win
    EXPECT_EQ(Player().level, 6);
    EXPECT_EQ(Held(1), 5) << "stars";
    EXPECT_EQ(Held(10), 1) << "piggy-bank coin";
    EXPECT_EQ(Player().temp_max_win_streak, 1);
    EXPECT_EQ(Player().max_win_streak, 1);
    EXPECT_EQ(Player().level_win_cnt, 1);
    // The level reported is the one that was won, 5, although the saved level has already moved on
    // to 6.
    EXPECT_EQ(HostCalls("SetLevelWin(5)"), 1);
    // The space after the name keeps longer event names that begin the same way out of the count.
    EXPECT_EQ(std::count_if(tracked_.begin(), tracked_.end(), [](const std::string& e) { return e.starts_with("Level_win "); }), 1);
    EXPECT_EQ(HostCalls(fmt::format(R"(trackAdjustEvent("{}", "level_win", "5"))", AdjustEventData::level_win)), 1);
    EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"UIGamePage", "UIGameWinPage"}));

    Publish(Ev::EventId_Game_LevelNext);
    Publish(Ev::EventId_Game_LevelWin);
    EXPECT_EQ(Player().level, 7) << "the next level's win books again";
    EXPECT_EQ(Held(1), 10);
    EXPECT_EQ(Player().level_win_cnt, 2);
}

// One normal win reaches every feature that counts it once, in the win's order: the
// feeds by station whatever order they were set in, the weekly tasks (all nails, each
// colour, the stars), the streak read before it rises, the streak challenge, the collections.
TEST_F(LevelFlowTest, ANormalWinReachesEachFeatureOnceInTheWinsOrder) {
    Boot(true);
    Unlock({SystemUnlockType::WinningStreak, SystemUnlockType::StreakActivity});
    std::vector<std::string> heard;
    // Album is feed 0 but is set second, so the expected order 0 to 4 can't come from the order of
    // these calls.
    for (WinFeed feed : {WinFeed::Pass, WinFeed::Album, WinFeed::Turntable, WinFeed::Ranking, WinFeed::LevelSkins}) {
        LevelWinFeeds::Set(feed, [&heard, feed](int won) {
            heard.push_back("feed " + std::to_string(static_cast<int>(feed)) + " " + std::to_string(won));
        });
    }
    // an install that runs again replaces its feed instead of adding a second
    LevelWinFeeds::Set(WinFeed::Album, [&heard](int won) { heard.push_back("feed 0 " + std::to_string(won)); });
    // One object answers for three ports and writes to the same list as the feeds and the tasks,
    // which lets a single comparison check the order across all of them.
    struct Features : WinningStreakLevel, StreakChallengeStakes, LevelCollections {
        explicit Features(std::vector<std::string>& heard) : heard(heard) {}
        int Lv() const override {
            heard.push_back("streak read");
            // The value returned does not matter here; the entry shows that the streak is read
            // before AddLv raises it.
            return 2;
        }
        void AddLv(int n) override { heard.push_back("streak +" + std::to_string(n)); }
        void AddStreak() override { heard.push_back("challenge"); }
        void AddCollection(int id, int n) override {
            heard.push_back("collection " + std::to_string(id) + " " + std::to_string(n));
        }
        std::vector<std::string>& heard;
    };
    auto features = std::make_shared<Features>(heard);
    PuzzlePorts::Install<WinningStreakLevel>(features);
    PuzzlePorts::Install<StreakChallengeStakes>(features);
    PuzzlePorts::Install<LevelCollections>(features);
    struct Tasks : WeeklyTaskReports {
        explicit Tasks(std::vector<std::string>& heard) : heard(heard) {}
        void AddTask(WeeklyTaskType type, int num, int itemId) override {
            heard.push_back(fmt::format("task {} {} {}", static_cast<int>(type), num, itemId));
        }
        std::vector<std::string>& heard;
    };
    DataPorts::Install<WeeklyTaskReports>(std::make_shared<Tasks>(heard));
    auto& flow = LevelController::instance();
    Player().level = 5;
    flow.LevelStart(false);
    StepFrames(3);  // the level has loaded: what it counts is the test's from here
    // Two colours with nails and one with none: the zero for xx7 must produce no task line.
    LevelGlobal::CurrentNailNumDic() = {{MatchColorType::xx3, 4}, {MatchColorType::xx1, 2}, {MatchColorType::xx7, 0}};
    flow.OnLevelCollectionAdd(CollectionInfo{2, ""});
    // Drops what was heard while the level started, so that the list holds the win alone.
    heard.clear();
    Publish(Ev::EventId_Game_LevelWin);
    Publish(Ev::EventId_Game_LevelWin);
    // Asked from the level instead of written as a number, because the total depends on the
    // fixture's level.
    const std::string nails = std::to_string(LevelGlobal::MaxNailNum());
    // A task line reads type, count, item. Item 700 stands for all nails, 701 for the 2 of xx1,
    // 703 for the 4 of xx3, and item 1 for the 5 stars. The last line is event 2 with the one
    // collectible added above, at the default multiplier of 1. The second win message adds
    // nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"feed 0 5", "feed 1 5", "feed 2 5", "feed 3 5", "feed 4 5",
                                               "task 1 " + nails + " 700", "task 1 2 701", "task 1 4 703",
                                               "task 1 5 1", "streak read", "streak +1", "challenge",
                                               "collection 2 1"}));

    // a build level's win counts none of them
    heard.clear();
    // The list is cleared before this start, so both the start and the win of a build level have
    // to stay silent.
    flow.BuildLevelStart(7);
    Publish(Ev::EventId_Game_BuildLevelWin);
    EXPECT_TRUE(heard.empty());
}

// With the streak open, the button leads to the start page and records no click event. With it
// locked, the button goes straight to the game page and records one.
TEST_F(LevelFlowTest, StartButtonOpensTheStartPageOnceTheStreakIsOpen) {
    Boot(true);
    BuildPages();
    auto& flow = LevelController::instance();
    Unlock({SystemUnlockType::WinningStreak});
    flow.LevelStartBtnClick();
    EXPECT_EQ(OpenedPages(), std::vector<std::string>{"UIGameStartPage"});
    EXPECT_TRUE(tracked_.empty());
    Unlock({});
    flow.LevelStartBtnClick();
    // The start page is still open from the first click, and the game page comes first because
    // kFlowPages lists it first.
    EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"UIGamePage", "UIGameStartPage"}));
    EXPECT_EQ(tracked_, std::vector<std::string>{"Start_Button_click button_type=1"});
}

// A build level pays 5 stars and 1 card and marks its group as finished, without moving the
// player's level or win count. Booking the repeated message would show as 10 stars and 2 cards.
TEST_F(LevelFlowTest, BuildWinGrantsItsRewardsOnceAndLeavesTheLevelAlone) {
    Boot(true);
    auto& flow = LevelController::instance();
    Player().level = 4;
    flow.BuildLevelStart(7);
    Publish(Ev::EventId_Game_BuildLevelWin);
    Publish(Ev::EventId_Game_BuildLevelWin);
    EXPECT_EQ(Player().level, 4);
    EXPECT_EQ(Player().level_win_cnt, 0);
    EXPECT_EQ(Held(1), 5);
    EXPECT_EQ(Held(3), 1);
    EXPECT_EQ(std::count(tracked_.begin(), tracked_.end(), "Ticket_get item=3 scene=LevelWin"), 1);
    EXPECT_TRUE(flow.IsBuildLevelFinish(7));
}

TEST_F(LevelFlowTest, LossBeforeAnyBoxReportsNoProgress) {
    Boot(true);
    auto& flow = LevelController::instance();
    Player().level = 2;
    Player().temp_max_win_streak = 3;
    // With no boxes there is nothing to divide the filled ones by, and the loss must still be
    // reported, with progress 0.
    LevelGlobal::Clear();  // no boxes yet
    flow.OnLevelFail(FailType::Fail);
    EXPECT_EQ(HostCalls("setLevelLose(2, 0)"), 1);
    // A loss ends the running streak, so the 3 set above drops to 0.
    EXPECT_EQ(Player().temp_max_win_streak, 0);
}

TEST_F(LevelFlowTest, ExitOpensTheLobbyWithTheWayTheLevelEnded) {
    Boot(true);
    BuildPages();
    auto& flow = LevelController::instance();
    // A nonzero value to start from, so the check at the end proves that leaving after a fail
    // cleared it.
    Player().win_streak_for_act = 2;
    flow.LevelStart(false);
    Publish(Ev::EventId_Game_LevelExit, LevelExitType::Fail);
    // The lookup throws if the lobby was never opened, so reaching the next line already shows
    // that it was.
    const std::any& vo = UIManager::instance().Controller()->uiMap.at(UIConfig::GetId(UIConfig::UILobbyPage))->Data;
    // The pointer form of any_cast gives null on a different type instead of throwing. The type
    // must match exactly: the data is a shared pointer to the vo and not the vo itself.
    const auto* lobby = std::any_cast<std::shared_ptr<UILobbyPageVo>>(&vo);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ((*lobby)->exitType, LevelExitType::Fail);
    EXPECT_EQ(Player().win_streak_for_act, 0);
}

TEST_F(LevelFlowTest, CollectiblesAreCountedAndMultipliedAtTheWin) {
    Boot(false);
    auto& flow = LevelController::instance();
    struct Multipliers : LevelCollections {
        // Ids other than 1 get 3, so if the multiplier were applied to id 3 as well, its single
        // collectible would count as 3 and not as the expected 1.
        float GetCollectionMuti(int id) const override { return id == 1 ? 2.0f : 3.0f; }
    };
    PuzzlePorts::Install<LevelCollections>(std::make_shared<Multipliers>());
    for (int id : {1, 1, 1, 3}) flow.OnLevelCollectionAdd(CollectionInfo{id, ""});
    EXPECT_TRUE(flow.HasLevelCollection());
    // Three collectibles of id 1 stay 3 without the multiplier and become 3 * 2 = 6 with it. Id 2
    // was never collected, so its multiplier has nothing to work on and the result is 0.
    EXPECT_EQ(flow.GetLevelCollection(1, false), 3);
    EXPECT_EQ(flow.GetLevelCollection(1, true), 6);
    EXPECT_EQ(flow.GetLevelCollection(3, true), 1);
    EXPECT_EQ(flow.GetLevelCollection(2, true), 0);
}

TEST_F(LevelFlowTest, EnvironmentAppliesOnlyWhenItChanges) {
    namespace env = eng::render::environment;
    LevelEnvManager* envs = nullptr;
    // Calls the base Boot directly, so neither the level controller nor a driver takes part, and
    // host_ stays null.
    ASSERT_TRUE(AppFixture::Boot([&envs] {
        envs = eng::GameObject::Create("Env")->AddComponent<LevelEnvManager>();
    }));
    auto sky = [](const char* name) { return std::make_shared<eng::render::Material>(eng::render::Shader::Lit, name); };
    envs->defaultLevelEnv = LevelEnv{0, {}, sky("Default"), "", env::ReflectionMode::Skybox};
    // Level_3 is listed by both environments and Level_4 by the second alone, which covers the
    // double match and the move between two levels that share a look.
    envs->levelEnvs = {LevelEnv{1, {"Levels/Level_3"}, sky("A"), "a", env::ReflectionMode::Custom},
                       LevelEnv{2, {"Levels/Level_3", "Levels/Level_4"}, sky("B"), "b", env::ReflectionMode::Custom}};
    // The sky before the manager has applied anything, for comparison after the first load.
    const auto scene = env::SkyMaterial();
    GameConfig::Game_LevelCfg row;
    row.template_path = "Levels/Level_1";
    envs->LoadEnv(row);
    EXPECT_EQ(env::SkyMaterial(), scene) << "the default at id 0 is not applied first";
    row.template_path = "Levels/Level_3";
    envs->LoadEnv(row);
    EXPECT_EQ(envs->CurLevelEnvId(), 2) << "the later of two matches";
    EXPECT_EQ(env::CustomReflection(), "b");
    // A mark set behind the manager's back: applying environment 2 again would overwrite it with
    // "b".
    env::SetCustomReflection("changed");
    row.template_path = "Levels/Level_4";
    envs->LoadEnv(row);
    EXPECT_EQ(env::CustomReflection(), "changed") << "the same environment is not re-applied";
    // The id goes from 2 back to 0, so this time the default is applied.
    envs->ResetEnv();
    EXPECT_EQ(envs->CurLevelEnvId(), 0);
    EXPECT_EQ(env::DefaultReflectionMode(), env::ReflectionMode::Skybox);
}

}  // namespace
}  // namespace Orvane
