#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game/install_game.h"
#include "data/config/weekly_task_ports.h"
#include "data/items/item_ports.h"
#include "data/sdk/sdk_ports.h"
#include "data/sdk/track_ports.h"
#include "data/startup/startup_ports.h"
#include "engine/core/teardown.h"
#include "engine/testing/app_fixture.h"
#include "framework/widgets/widget_ports.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/guide/guide_ports.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/shop_page_ports.h"

namespace Orvane {
namespace {

// A port a feature has not installed must answer "closed, nothing to show": a null object
// that says "open" would show a lobby button, a pop-up or a pass frame for a feature that
// is not there.
struct PortCase {
    // Only a label for the failure message; the port itself is picked by the type inside the
    // check.
    const char* port;
    // True when the port answers as closed. That is mostly false, 0 or empty, but it depends on
    // the question: PiggyBankPurchase passes when IsBuy is true, and GetCollectionMuti has to give
    // 1 and not 0.
    std::function<bool()> closed;
};

// Built once, on the first call, and shared by both passes. The checks capture nothing, so no port
// reference is carried over from before the install to after the teardown; a new case has to keep
// to that and call Get inside its own body.
const std::vector<PortCase>& Cases() {
    static const std::vector<PortCase> cases = {
        {"ItemShelf",
         [] {
             ItemShelf& s = WidgetPorts::Get<ItemShelf>();
             bool called = false;
             // The flag is read as soon as LoadItemIcon has returned, so this proves that no icon
             // path is handed over during the call.
             s.LoadItemIcon(1, [&called](const std::string&) { called = true; }, false);
             // every reward row shows without the item table: the callers list only known items
             return s.ItemCount(1) == 0 && s.ItemRowExists(1) && s.ItemCountDesc(1, 3) == "x3" && !called;
         }},
        {"LobbyTabs", [] { return WidgetPorts::Get<LobbyTabs>().CurrentTabIndex() == -1; }},
        {"PassLooks",
         [] {
             const PassLooks& p = WidgetPorts::Get<PassLooks>();
             return p.PassTheme() == 0 && !p.IsByPassAndActivatePass() && !p.IsByPassHeightAndActivatePass();
         }},
        {"CollectionPersonalIcon", [] { return DataPorts::Get<CollectionPersonalIcon>().ImgPath(true).empty(); }},
        {"CollectionRaceIcon", [] { return DataPorts::Get<CollectionRaceIcon>().ImgPath(false).empty(); }},
        {"TrackedLevel",
         [] {
             const auto& l = DataPorts::Get<TrackedLevel>();
             // Here -1 means no level, for the id and the type alike, while the object count is a
             // plain 0.
             return l.TrackLevelId() == -1 && l.LevelType() == -1 && l.MaxMatchObjNum() == 0;
         }},
        {"TrackedItems", [] { return !DataPorts::Get<TrackedItems>().ItemCount(4).has_value(); }},
        {"TrackedStreak", [] { return !DataPorts::Get<TrackedStreak>().WinningRank().has_value(); }},
        {"GuideQueries",
         [] {
             const GuideQueries& g = PuzzlePorts::Get<GuideQueries>();
             return !g.IsGuiding() && !g.IsShowGuide(1) && !g.IsShowGuide(8);
         }},
        {"PiggyBankLooks",
         [] {
             const auto& p = PuzzlePorts::Get<PiggyBankLooks>();
             return !p.IsValid() && p.Coins() == 0 && p.FullVal() == 0;
         }},
        {"WinningStreakBadges",
         [] {
             // the level waits for the hand-out: without the streak it must end at once
             bool done = false;
             // The null object gets a null first argument and an empty list, and still has to call
             // back before PlayWinningStreak returns, because done is read on the next line. A
             // callback put off to a later frame would count as a failure.
             PuzzlePorts::Get<WinningStreakBadges>().PlayWinningStreak(nullptr, 3, {}, [&done] { done = true; });
             return done;
         }},
        {"RandomGiftBoxes",
         [] {
             auto& g = PuzzlePorts::Get<RandomGiftBoxes>();
             // The flag and the list have to agree: no gift box reported, and nothing in the list
             // for a caller that skips the flag.
             return !g.IsHaveRandomGiftBox() && g.GetRandomGiftBox().empty();
         }},
        {"WinningStreakLevel", [] { return PuzzlePorts::Get<WinningStreakLevel>().Lv() == 0; }},
        {"StreakChallengeStakes",
         [] {
             const auto& s = PuzzlePorts::Get<StreakChallengeStakes>();
             return !s.InInActivity() && s.ProgressValStr().empty();
         }},
        {"GuideRewardPage",
         [] {
             // the tutorial waits for the page to close: without it both callbacks run at once
             bool opened = false, closed = false;
             PuzzlePorts::Get<GuideRewardPage>().OnReward({}, [&opened] { opened = true; }, [&closed] { closed = true; },
                                                          2, "Free");
             // Both flags are needed: a null object that ran only the opened callback would leave
             // the tutorial waiting. The order of the two callbacks is not checked.
             return opened && closed;
         }},
        {"PiggyBankPurchase", [] { return PuzzlePorts::Get<PiggyBankPurchase>().IsBuy(); }},
        {"EasterLevels",
         [] {
             const auto& e = PuzzlePorts::Get<EasterLevels>();
             return !e.IsShowEasterActEnter() && e.GetStreakEggNum() == 0 && e.LevelRewards(1).empty();
         }},
        {"LevelCollections",
         [] { return PuzzlePorts::Get<LevelCollections>().GetCollectionMuti(1) == 1.0f; }},
        {"WinFeeds",
         [] {
             // This case asks the static LevelWinFeeds registry instead of fetching a port. In the
             // second pass it shows that the teardown has emptied the Album and Pass slots again.
             return !LevelWinFeeds::IsSet(WinFeed::Album) && !LevelWinFeeds::IsSet(WinFeed::Pass);
         }},
        {"PurchaseQueries",
         [] {
             const auto& p = PuzzlePorts::Get<PurchaseQueries>();
             return !p.IsNotAD() && !p.HasPurchasedAnyItem();
         }},
        {"NoAdsOffer",
         [] {
             // the loss rule goes on as if the player closed the offer
             bool closed = false;
             // As with the streak badges, the callback has to run inside Open, since closed is
             // returned straight after it.
             PuzzlePorts::Get<NoAdsOffer>().Open([&closed] { closed = true; });
             return closed;
         }},
        {"ShopQueries",
         [] {
             auto& s = LobbyPorts::Get<ShopQueries>();
             return !s.IsNotAD() && !s.IsShowStarterGiftPack() && !s.IsShowUpgradeGiftPack();
         }},
        {"DepositQueries",
         [] {
             const auto& d = LobbyPorts::Get<DepositQueries>();
             return !d.IsValid() && !d.IsFillToShow() && !d.IsAutoPop();
         }},
        {"PassQueries",
         [] {
             const auto& p = LobbyPorts::Get<PassQueries>();
             // GetCurrentProgress returns an optional, and it must be empty here: a progress of
             // zero would still count as a value and fail the case.
             return p.GetCurrentPassState() == PassState::None && !p.IsHaveReward() && !p.IsShowPassBtnEnter() &&
                    !p.GetCurrentProgress().has_value();
         }},
        {"RaceQueries",
         [] {
             const auto& r = LobbyPorts::Get<RaceQueries>();
             return !r.IsJoin() && !r.IsShowUI();
         }},
        {"CollectionPersonalQueries",
         [] {
             const auto& c = LobbyPorts::Get<CollectionPersonalQueries>();
             return !c.IsOpen() && !c.IsShowUI() && !c.IsShowGift() && !c.HasReward() && !c.IsAutoPop();
         }},
        {"CollectionRaceQueries",
         [] {
             const auto& c = LobbyPorts::Get<CollectionRaceQueries>();
             // The two pop-up questions are separate calls, so both are asked; one answering true
             // is enough to fail the case.
             return !c.IsOpen() && !c.IsShowUI() && !c.CanCollectReward() && !c.IsAutoPop1() && !c.IsAutoPop2();
         }},
        {"TurntableQueries",
         [] {
             const auto& t = LobbyPorts::Get<TurntableQueries>();
             return !t.IsFree() && !t.IsAutoPop();
         }},
        {"EasterActQueries", [] { return !LobbyPorts::Get<EasterActQueries>().IsShowEasterActEnter(); }},
        {"FestivalQueries",
         [] {
             auto& f = LobbyPorts::Get<FestivalQueries>();
             return !f.IsOpen() && !f.IsShow() && !f.IsPopup() && !f.isInActTime();
         }},
        {"WinningStreakQueries",
         [] {
             const auto& w = LobbyPorts::Get<WinningStreakQueries>();
             return w.Lv() == 0 && !w.IsShowChargeGiftEnter() && !w.IsCanPopUp();
         }},
        {"StreakActivityQueries",
         [] {
             const auto& s = LobbyPorts::Get<StreakActivityQueries>();
             return !s.IsJoin() && !s.IsShowStreakActivityEnter();
         }},
        {"UnlimitSupplyQueries", [] { return !LobbyPorts::Get<UnlimitSupplyQueries>().IsShowUnlimitSupplyEnter(); }},
        {"SweetKitchenQueries",
         [] {
             const auto& k = LobbyPorts::Get<SweetKitchenQueries>();
             return !k.IsShowSweetKitchenEnter() && !k.IsCanGetAward();
         }},
        {"RechargeRebateQueries",
         [] {
             const auto& r = LobbyPorts::Get<RechargeRebateQueries>();
             return !r.IsOpen() && !r.IsShowRechargeRebateEnter();
         }},
        {"DailySignQueries",
         [] {
             const auto& d = LobbyPorts::Get<DailySignQueries>();
             return !d.IsShowDailySign() && !d.IsCanGetAward();
         }},
        {"BuildHomeQueries",
         [] {
             const auto& b = LobbyPorts::Get<BuildHomeQueries>();
             return !b.HasReward() && !b.IsFirstNormalBuildFinish();
         }},
    };
    return cases;
}

class PortDefaultsTest : public eng::testing::AppFixture {
protected:
    // Runs the full table and names the pass in each failure, so a message such as "ShopQueries
    // after the teardown" tells a wrong null object from one that was not put back.
    static void ExpectAllClosed(const char* when) {
        // EXPECT rather than ASSERT lets the loop go on after a failure, so one run lists all the
        // ports that answer open.
        for (const PortCase& c : Cases()) EXPECT_TRUE(c.closed()) << c.port << " " << when;
    }
};

TEST_F(PortDefaultsTest, EveryPortAnswersClosedUntilAFeatureInstallsIt) {
    // This pass has to come before InstallGame, as it is the one that sees the defaults untouched.
    // It relies on the fixture starting with no feature installed.
    ExpectAllClosed("before any install");
    // the game's install, then the teardown between tests, puts every null object back
    InstallGame();
    // Without this call the second pass would question the installed features instead of the null
    // objects.
    eng::teardown::RunAll();
    ExpectAllClosed("after the teardown");
}

// The ports whose callers wait for nothing back do nothing, and start-up's stand-ins only log.
TEST_F(PortDefaultsTest, PortsWithoutAnAnswerDoNothingAndStartUpsStandInsLog) {
    // The calls from here to the log check have no result to compare. They show that the defaults
    // accept them with nothing installed, and that none of them writes a "seam:" line.
    DataPorts::Get<SkinUnlocks>().SkinUnlock(5);
    DataPorts::Get<WinningStreakFill>().AddMax();
    DataPorts::Get<SDK::UnAckPurchases>().OnUnAckPurchaseListReceived({});
    DataPorts::Get<LaunchOptions>().BeforeFirstPage();
    DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Inver, 1);
    PuzzlePorts::Get<StreakChallengeStakes>().UpdateFailSign(true);
    PuzzlePorts::Get<StreakChallengeStakes>().AddStreak();
    PuzzlePorts::Get<WinningStreakLevel>().AddLv(1);
    PuzzlePorts::Get<LevelCollections>().AddCollection(1, 3);
    PuzzlePorts::Get<EasterLevels>().OpenEasterActChallengePage();
    PuzzlePorts::Get<HomeScene>().Close();
    // Has to stay ahead of the Login call: the log keeps its earlier lines, and Login adds one
    // with "seam:" that would make this fail.
    EXPECT_FALSE(Log().Contains("seam:"));
    DataPorts::Get<WeeklyTaskLogins>().Login(3);
    // The 3 given to Login turns up as the second argument of the logged SetTask call, with 0 as
    // the third.
    EXPECT_TRUE(Log().Contains("seam: WeeklyTaskController.SetTask(Login, 3, 0)"));
    DataPorts::Get<LobbyOpening>().OpenLobby([] { ADD_FAILURE() << "no lobby reports its buttons"; });
    EXPECT_TRUE(Log().Contains("seam: UILobbyPage"));
    // One OpenLobby call has to leave two lines: its own, and the one from the level start it
    // falls back to, which is called with false.
    EXPECT_TRUE(Log().Contains("seam: LevelController.LevelStart(false)")) << "the player's level instead";
}

}  // namespace
}  // namespace Orvane
