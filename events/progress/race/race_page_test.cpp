/*
 * Runs the race pages as a player would meet them: joining, the fly-in, the climb to the level
 * points, the reward bubble, avatar frames, the countdown and the result. The tests prepare the
 * saved race, open pages through the page manager, step frames until the animations are through,
 * and then read positions, texts and active objects. Where a test needs a race in progress it
 * joins first, closes the page, changes the record and opens the page again, because the markers
 * take their data when the page opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "events/progress/race/race_pages.h"
#include "events/progress/race/shipped_pages_world.h"
#include "events/progress/race/race_test_world.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/widget_ports.h"
#include "lobby/home/lobby_page_vo.h"

namespace Orvane {
namespace {

using namespace race_testing;

// The race pages from their shipped templates and texts, over the live race, opened through
// the page manager on a Monday race day.
class RacePageTest : public RaceWorld {
protected:
    // A pass with theme 1 that has been bought, so the player's avatar is expected to show frame
    // 1.
    struct TestPass : PassLooks {
        int PassTheme() const override { return 1; }
        bool IsByPassAndActivatePass() const override { return true; }
    };

    void SetUp() override {
        RaceWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        std::string error;
        // The builder's message is printed on failure, and the tests then stop before touching
        // pages that were not built.
        ASSERT_TRUE(testing::BuildShippedPages(world, &error)) << error;
        RegisterRaceComponents();
        Race().Init();
        LobbyAt("2024-03-11 09:00:00 +08:00");
    }
    void TearDown() override {
        // The language table is static and would outlive this test, so it is dropped before the
        // world goes down.
        GameConfig::ConfigData::game_language.reset();
        RaceWorld::TearDown();
    }

    // The cast gives null both when no page is there and when the page has another type, which
    // lets the waits below test for the right page.
    static UIRacePage* RacePage() { return dynamic_cast<UIRacePage*>(UIManager::instance().GetUI(5500)); }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    // Joins from the code as the join page does; the race page it opens has shown.
    UIRacePage* Join() {
        Race().RaceJoin();
        EXPECT_TRUE(StepUntil([] { return RacePage() != nullptr && Shown("UIRacePage"); }, 60));
        // These frames let the fly-in finish, so tests that read marker positions do not catch a
        // balloon on its way.
        StepFrames(60);
        return RacePage();
    }
    void JoinAndClose() {
        if (UIRacePage* page = Join()) page->Close();
        StepFrames(2);
    }
    // State 0 asks for a plain view. The page itself turns it into the result when the race has
    // ended, so tests need not pass 2.
    UIRacePage* OpenRace(int state = 0) {
        auto vo = std::make_shared<UIRacePageVo>();
        vo->state = state;
        UIManager::instance().ShowView(5500, std::shared_ptr<UIRacePageVo>(vo));
        EXPECT_TRUE(StepUntil([] { return RacePage() != nullptr && Shown("UIRacePage"); }, 60));
        return RacePage();
    }
    void Click(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root->FindChild(path);
        auto* button = o ? o->GetComponent<AButton>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        // The callback is called directly, without a simulated touch, so the test does not depend
        // on where the button lies on screen.
        button->TouchCallback();
        StepFrames(15);  // past the click's debounce
    }
    static RaceUsersItem* Marker(UIRacePage* page, int id) {
        for (RaceUsersItem* m : page->Markers()) {
            if (m->id == id) return m;
        }
        return nullptr;
    }
    // The rank badge the marker shows, 0 for none or more than one.
    static int BadgeShown(const RaceUsersItem* m) {
        int shown = 0;
        for (std::size_t i = 0; i < m->rankObjs.size(); ++i) {
            const eng::GameObject* badge = m->rankObjs[i].Get();
            if (badge == nullptr || !badge->ActiveSelf()) continue;
            // A second lit badge is an error that returning the first one would hide, so it gives
            // 0, which matches no rank.
            if (shown != 0) return 0;
            shown = static_cast<int>(i) + 1;
        }
        return shown;
    }
    template <typename T>
    static float Height(const eng::Weak<T>& t) {
        // A missing transform reads as a height far below any point on the page, rather than being
        // dereferenced.
        return t.Get() ? t.Get()->Position().y : -1e9f;
    }
    static float PointHeight(UIRacePage* page, int n) {
        eng::GameObject* p = page->GetGameObject()->FindChild(("Users/Points/P" + std::to_string(n)).c_str());
        return p ? p->GetTransform()->Position().y : -1e9f;
    }
    static std::string TextAt(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root->FindChild(path);
        auto* t = o ? o->GetComponent<eng::ui::Text>() : nullptr;
        // The marker text tells a missing object or component apart from a text that is really
        // empty.
        return t ? t->GetText() : "<none>";
    }
    // The frame of a marker's avatar that shows, -1 for none.
    static int FrameShown(const RaceUsersItem* m) {
        eng::GameObject* frame = m->skinFrameItem.Get();
        if (frame == nullptr) return -1;
        for (int f = 0; f < frame->GetTransform()->ChildCount(); ++f) {
            if (frame->GetTransform()->GetChild(f)->GetGameObject()->ActiveSelf()) return f;
        }
        return -1;
    }

    testing::PageWorld world;
};

TEST_F(RacePageTest, JoiningOpensTheRacePageWhereAllFiveFlyInToTheStart) {
    UIManager::instance().ShowView(UIConfig::GetId("UIRaceJoinPage"), std::make_shared<UIVo>());
    ASSERT_TRUE(StepUntil([] { return Shown("UIRaceJoinPage"); }, 60));
    eng::GameObject* join = UIManager::instance().GetUI(UIConfig::GetId("UIRaceJoinPage"))->GetGameObject();
    // The player is at level 20 and the race covers four levels, 20 to 23, so the text names 23.
    EXPECT_EQ(TextAt(join, "Panel/Desc"), "Be the first to clear level 23!");
    Click(join, "Panel/JoinBtn");
    ASSERT_TRUE(StepUntil([] { return RacePage() != nullptr && Shown("UIRacePage"); }, 60));
    EXPECT_FALSE(Shown("UIRaceJoinPage"));
    EXPECT_TRUE(Race().IsJoin());
    UIRacePage* page = RacePage();
    // State 1 is the opening right after joining, which plays the fly-in instead of the climb.
    EXPECT_EQ(page->State(), 1);
    StepFrames(60);  // the latest delay (0.4 s) and the flight (0.5 s)
    ASSERT_EQ(page->Markers().size(), 5u);
    for (RaceUsersItem* m : page->Markers()) {
        SCOPED_TRACE(m->id);
        EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
        // The balloon is measured against the marker's own start point, as each racer has its own
        // column.
        EXPECT_NEAR(Height(m->balloonRect), Height(m->startPoint), 1e-3f);
        // With no level passed by anyone, all five tie: the player, id 1, takes rank 1 and racers
        // 2 to 5 follow, so rank equals id.
        EXPECT_EQ(BadgeShown(m), m->id) << "joining ranks the player first, the others in list order";
    }
    EXPECT_EQ(TextAt(page->GetGameObject(), "Title/Top2/Text"), "First to clear level 23");
    EXPECT_EQ(TextAt(page->GetGameObject(), "Users/U2/Balloon/Name"), "HappyPanda");
    EXPECT_EQ(TextAt(page->GetGameObject(), "Users/U2/Balloon/Level"), "20");
}

// Ties between the player and a simulated racer go to the player; finished racers keep
// their ranks; each marker stands at the level point of the levels it passed.
TEST_F(RacePageTest, EachMarkerShowsItsRankAndStandsAtItsLevelPoint) {
    JoinAndClose();
    // Racers 2 to 5 have passed 2, 4, 1 and 0 levels, and only racer 3 has finished, with rank 1.
    // The player's two wins then tie with racer 2.
    Simulated({2, 4, 1, 0}, {false, true, false, false}, {3, 1, 4, 5});
    Win(2);
    UIRacePage* page = OpenRace();
    ASSERT_NE(page, nullptr);
    StepFrames(90);  // the pause (0.2 s) and the climb (0.75 s)
    struct Want {
        int id, rank, point;  // point 0: the start
    };
    // Racer 3 keeps rank 1 and stands at P4. The player wins the tie for rank 2, so racer 2 gets
    // rank 3 although both stand at P2. Racer 5 has passed nothing and stays at the start.
    const Want wants[] = {{1, 2, 2}, {2, 3, 2}, {3, 1, 4}, {4, 4, 1}, {5, 5, 0}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.id);
        RaceUsersItem* m = Marker(page, w.id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(BadgeShown(m), w.rank);
        const float want = w.point == 0 ? Height(m->startPoint) : PointHeight(page, w.point);
        EXPECT_NEAR(Height(m->balloonRect), want, 1e-3f);
    }
    EXPECT_EQ(TextAt(page->GetGameObject(), "Users/U1/Balloon/Level"), "22") << "the player's own level";
    // One finisher does not end a race; it takes the player or three racers, so no banner may
    // show.
    EXPECT_FALSE(page->IsResultShown());
}

// The ranks' buttons show what each rank wins, one icon and count per reward.
TEST_F(RacePageTest, EachRankButtonFillsTheBubbleWithThatRanksRewards) {
    UIRacePage* page = Join();
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    auto* bubble = root->FindChild("Top/BubbleItemReward2")->GetComponent<BubbleItemReward>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
    struct Case {
        const char* button;
        std::vector<std::string> counts;
    };
    const Case cases[] = {{"BgTop/R1Btn", {"x300", "x2"}}, {"BgTop/R2Btn", {"x150"}}, {"BgTop/R3Btn", {"x80"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(root, c.button);
        ASSERT_TRUE(bubble->GetGameObject()->ActiveSelf());
        std::vector<std::string> counts;
        for (const auto& cell : bubble->Cells()) {
            // Cells may stay behind from an earlier press: rank 1 needs two and rank 2 only one.
            // Inactive cells are therefore not counted.
            if (cell.Get() == nullptr || !cell.Get()->ActiveSelf()) continue;
            counts.push_back(TextAt(cell.Get(), "Num"));
        }
        EXPECT_EQ(counts, c.counts);
        // Only the horizontal position is compared, which is enough to tell the three buttons
        // apart.
        const float button = root->FindChild(c.button)->GetTransform()->Position().x;
        EXPECT_NEAR(bubble->GetTransform()->Position().x, button, 1e-3f) << "at the pressed button";
    }
}

// The player's avatar wears the frame of the player's own pass; the others wear theirs.
TEST_F(RacePageTest, ThePlayersFrameFollowsThePassAndEachRacerWearsItsOwn) {
    WidgetPorts::Install<PassLooks>(std::make_shared<TestPass>());
    JoinAndClose();
    // The frames are set between closing and reopening. Racers 2 to 5 get 0, 1, 2 and 0, so a
    // marker that used the player's pass would show up.
    for (int i = 0; i < 4; ++i) Record().raceUserInfos[static_cast<std::size_t>(i)].skinFrameId = i % 3;
    UIRacePage* page = OpenRace();
    ASSERT_NE(page, nullptr);
    StepFrames(30);
    EXPECT_EQ(FrameShown(Marker(page, 1)), 1) << "a bought pass";
    for (int id = 2; id <= 5; ++id) EXPECT_EQ(FrameShown(Marker(page, id)), (id - 2) % 3) << id;
}

// The race day ends at the device's midnight: the page counts down to it on the device clock,
// whatever the server says.
TEST_F(RacePageTest, TheCountdownRunsOnTheDeviceClockTheRaceDayEndsOn) {
    // The server clock is an hour behind the device. A countdown running on it would read 01:30:00
    // instead of 00:30:00.
    const std::int64_t serverNow = race_testing::At("2024-03-11 22:30:00 +08:00");
    eng::ui::CountdownLabel::SetServerClock([serverNow] { return static_cast<double>(serverNow); });
    At("2024-03-11 23:30:00 +08:00");
    UIRacePage* page = Join();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextAt(page->GetGameObject(), "Title/Time/Text"), "00:30:00");
    // Nobody has finished, so no result is waiting and the end of the countdown may close the
    // page.
    At("2024-03-12 00:00:01 +08:00");
    StepFrames(5);
    EXPECT_FALSE(Shown("UIRacePage")) << "the race day is over";
}

// A finished race plays its result once: ranks 1 to 3 are paid once, through the reward
// page, whose closing hides the banner; ranks 4 and 5 hide it at once.
TEST_F(RacePageTest, TheResultPlaysOnceAndPaysTheTopThreeOnce) {
    struct Case {
        const char* name;
        std::vector<int> others;
        std::vector<bool> finished;
        std::vector<int> ranks;
        int wins;
        int rank;
        const char* text;
        int stars;
    };
    // In the second case two racers finished before the player, so four wins give rank 3. In the
    // third, three finishers end the race while the player has passed two levels, which gives rank
    // 4 and no stars.
    const Case cases[] = {
        {"first", {1, 0, 0, 0}, {}, {}, 4, 1, "1st place! Amazing!", 300},
        {"third", {4, 4, 0, 0}, {true, true, false, false}, {1, 2, 4, 5}, 4, 3, "3rd place, nice!", 80},
        {"fourth", {4, 4, 4, 0}, {true, true, true, false}, {1, 2, 3, 5}, 2, 4, "So close! Try again next time", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the record starts over. The level keeps rising from case to case, which does no
        // harm because each join takes the current level as its start.
        Record() = RaceSaveData{};
        LobbyAt("2024-03-11 09:00:00 +08:00");
        JoinAndClose();
        Simulated(c.others, c.finished, c.ranks);
        Win(c.wins);
        // Stars add up over the cases, so each one compares with the balance before its own
        // result.
        const int before = Stars();
        UIRacePage* page = OpenRace();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(StepUntil([page] { return page->IsResultShown(); }, 120));
        // The page was opened with state 0 and must have found out by itself that the race has
        // ended.
        EXPECT_EQ(page->State(), 2);
        eng::GameObject* root = page->GetGameObject();
        for (int r = 1; r <= 5; ++r) {
            const std::string badge = "Result/Rank/Rs/R" + std::to_string(r);
            EXPECT_EQ(root->FindChild(badge.c_str())->ActiveSelf(), r == c.rank) << badge;
        }
        // The race is resolved only after the banner has played and been held for a moment, so
        // this wait is longer than the one for the banner to appear.
        ASSERT_TRUE(StepUntil([] { return Race().IsComplete(); }, 60 * 5));
        EXPECT_EQ(TextAt(root, "Result/Rank/Text"), c.text);
        EXPECT_EQ(Stars() - before, c.stars);
        const int reward = UIConfig::GetId("UIRewardPage");
        if (c.stars > 0) {
            ASSERT_TRUE(StepUntil([reward] { return UIManager::instance().IsShowView(reward); }, 60));
            EXPECT_TRUE(page->IsResultShown()) << "the banner waits for the reward page";
            // Closing the reward page is what runs the callback that hides the banner.
            UIManager::instance().GetUI(reward)->Close();
            StepFrames(5);
        }
        EXPECT_FALSE(page->IsResultShown());
        page->Close();
        StepFrames(2);
        page = OpenRace();
        // This is as long as the first result was given to finish, so a second one would have
        // started by now.
        StepFrames(60 * 5);
        EXPECT_FALSE(page->IsResultShown()) << "a resolved race plays no second result";
        EXPECT_EQ(Stars() - before, c.stars) << "paid once";
        page->Close();
        StepFrames(2);
    }
}

}  // namespace
}  // namespace Orvane
