/*
 * Opens the real page in the fixture's world and checks what the player would see against the
 * sign-in record. The tests either write a state into the record or keep the new player's state
 * that SetUp leaves, then repaint or click and read cells, buttons and coins. Cell marks are
 * condensed into one string, so a whole row is compared at once.
 */
#include "lobby/pages/daily_sign_page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/save/player_records.h"
#include "lobby/pages/daily_sigin_controller.h"
#include "lobby/pages/pages_page_world.h"

namespace Orvane::testing {
namespace {

using namespace Quenra::UI::Util::time_testing;

class DailySignPageTest : public PagesPageFixture {
protected:
    // The clock is set before Init because Init stamps the current date into a new player's
    // record.
    void SetUp() override {
        PagesPageFixture::SetUp();
        At(kSundayMidnight + 12 * kHour);
        DailySiginController::instance().Init();
    }
    static DailySiginSaveData& Sign() { return *DataSaveManager::instance().GetData<DailySiginSaveData>(); }
    // Writes the state directly, without a claim, so no coins are granted on the way. An open page
    // shows it only after its next UpdateView.
    static void SetState(int day, int lastSign, int doubled) {
        Sign().day = day;
        Sign().lastSignDay = lastSign;
        Sign().doubleState = doubled;
        Sign().lastDoubleSignDay = doubled ? lastSign : day - 1;  // as the last day move left it
        Sign().isClickAward = 0;
    }
    // "H" claimed, "S" claimable, "-" neither, per cell in day order.
    static std::string Cells(UIDailySignPage* page) {
        std::string cells;
        for (int i = 0; i < 7; ++i) {
            eng::GameObject* cell = page->Cell(i);
            const bool had = Active(cell, "Had"), select = Active(cell, "Select");
            // A cell with both marks becomes '?', which no expected string contains, so the
            // overlap fails the comparison.
            cells += had ? (select ? '?' : 'H') : (select ? 'S' : '-');
        }
        return cells;
    }
};

TEST_F(DailySignPageTest, TheCellsAndButtonsFollowTheStateOfTheCycle) {
    struct Case {
        const char* name;
        int day, lastSign, doubled;
        std::string cells;
        bool free, twice;
    };
    const Case cases[] = {
        {"a new player", 1, 0, 0, "S------", true, true},
        {"day 4 open", 4, 3, 0, "HHHS---", true, true},
        {"day 4 taken for free", 4, 4, 0, "HHHH---", false, true},
        {"day 4 completed", 4, 4, 1, "HHHH---", false, false},
        {"day 7 open", 7, 6, 0, "HHHHHHS", true, true},
    };
    // One page serves all the cases, so a mark or grey button left over from the case before would
    // show up as a mismatch.
    auto* page = Open<UIDailySignPage>(UIConfig::UIDailySignPage);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(c.day, c.lastSign, c.doubled);
        page->UpdateView();
        EXPECT_EQ(Cells(page), c.cells);
        EXPECT_EQ(page->NormalBtn()->IsInteractable(), c.free);
        EXPECT_EQ(page->DoubleBtn()->IsInteractable(), c.twice);
        // The glow sits directly in an ordinary cell but inside the slots of the last one, so
        // either place counts. It is expected only while the current day is untaken: on for day 4
        // with lastSign 3, off with lastSign 4.
        EXPECT_EQ(Active(page->Cell(c.day - 1), "effect") || Active(page->Cell(c.day - 1), "Layout/Slot/effect"),
                  c.day != c.lastSign);
    }
}

TEST_F(DailySignPageTest, EachCellShowsItsDayAndTheLastOneEveryRewardOfItsRow) {
    auto* page = Open<UIDailySignPage>(UIConfig::UIDailySignPage);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TextOf(page->Cell(i), "Day/Text"), "Day " + std::to_string(i + 1));
    // Cells count from zero, so index 6 is day 7.
    eng::GameObject* layout = page->Cell(6)->FindChild("Layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->ChildCount(), 2);  // day 7 of the table gives two rewards
    EXPECT_NE(TextOf(page->Cell(0), "Award/Cnt"), "");
}

TEST_F(DailySignPageTest, ClosingThePageTakesTheOpenFreeReward) {
    SetState(4, 3, 0);
    // The stored date matches the clock, so the day stays at 4 and the claim is worth 40.
    Sign().siginTime = "2024-03-10";
    auto* page = Open<UIDailySignPage>(UIConfig::UIDailySignPage);
    ASSERT_NE(page, nullptr);
    Click(page->GetGameObject(), "Panel/CloseBtn");
    // Gives the closing page time to go before it is checked as no longer shown.
    StepFrames(30);
    EXPECT_EQ(Sign().lastSignDay, 4);
    EXPECT_EQ(Coins(), 40);
    EXPECT_FALSE(Shown(UIConfig::UIDailySignPage));
    // a second opening and closing grants nothing more
    page = Open<UIDailySignPage>(UIConfig::UIDailySignPage);
    // lastSignDay has reached the current day, so the close button finds no free reward open and
    // the coins stay at 40.
    Click(page->GetGameObject(), "Panel/CloseBtn");
    EXPECT_EQ(Coins(), 40);
}

TEST_F(DailySignPageTest, TheFreeButtonClaimsAndGreysAtOnce) {
    auto* page = Open<UIDailySignPage>(UIConfig::UIDailySignPage);
    ASSERT_NE(page, nullptr);
    Click(page->GetGameObject(), "Panel/GetBtn");
    // The test steps no frames after the click, so claim and repaint are expected as part of it.
    // Day 1 gives 10 coins, and the double stays open.
    EXPECT_EQ(Coins(), 10);
    EXPECT_FALSE(page->NormalBtn()->IsInteractable());
    EXPECT_TRUE(page->DoubleBtn()->IsInteractable());
    EXPECT_EQ(Cells(page), "H------");
}

}  // namespace
}  // namespace Orvane::testing
