/*
 * Drives the area picker through UIManager: a page is opened, its rows are read back as one
 * string, a row's button is pressed, and frames are stepped until the delayed close has run or is
 * proved absent. The choice lives in the player record's areaId, where -1 stands for no choice.
 * The change is announced over PubSubManager a frame after the press. Time scale is global state,
 * so the fixture restores it when a test ends.
 */
#include "lobby/pages/change_area_page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/loop/time.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/pages/pages_page_world.h"
#include "lobby/pages/ranking_controller.h"

namespace Orvane::testing {
namespace {

class ChangeAreaPageTest : public PagesPageFixture {
protected:
    void SetUp() override {
        PagesPageFixture::SetUp();
        RankingController::instance().Init();
        // No row has the id -1, so a picker opened after this has nothing lit.
        Player().areaId = -1;
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1.0f);
        PagesPageFixture::TearDown();
    }
    UIHomeChangeAreaPage* OpenPicker() { return Open<UIHomeChangeAreaPage>(UIConfig::UIHomeChangeAreaPage); }
    static UIHomeChangeAreaPage* Picker() {
        return dynamic_cast<UIHomeChangeAreaPage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIHomeChangeAreaPage)));
    }
    // Per row its area id and name, "*" after the lit one.
    static std::string Rows(UIHomeChangeAreaPage* page) {
        std::string out;
        for (ChangeAreaItem* row : page->List()) {
            out += std::to_string(row->Id()) + " " + row->text2->GetText();
            // Each row has a lit look and a plain one, and exactly one of them should be active.
            // The longer marks appear only on a mismatch, so with area 3 chosen a correct row
            // reads "3 Americas* | ".
            if (row->onObj->ActiveSelf()) out += "*";
            if (row->onObj->ActiveSelf() == row->offObj->ActiveSelf()) out += "(both looks)";
            out += row->text1->GetText() == row->text2->GetText() ? "" : "(names differ)";
            out += " | ";
        }
        return out;
    }
    // Calls the button's callback directly instead of simulating a touch; an id that no row
    // carries presses nothing.
    void Choose(UIHomeChangeAreaPage* page, int area) {
        for (ChangeAreaItem* row : page->List())
            if (row->Id() == area) row->GetComponent<AButton>()->TouchCallback();
    }
};

TEST_F(ChangeAreaPageTest, ThePickerListsEveryAreaInIdOrderWithNoneLitBeforeAChoice) {
    auto* page = OpenPicker();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(page), "1 Asia | 2 Europe | 3 Americas | 4 Africa | 5 Oceania | ");
    EXPECT_FALSE(page->GetGameObject()->FindChild("Panel/Scroll View/Viewport/Content/Item")->ActiveSelf())
        << "the row template stays hidden";
}

// A choice lights its row and stores the area at once; the picker closes itself 0.1 s of
// real time later, however the game's time runs, and goes with its closing.
TEST_F(ChangeAreaPageTest, AChoiceStoresTheAreaLightsItsRowAndClosesThePickerATenthOfASecondLater) {
    // Scale 0 freezes scaled time, so the second pass can close the picker only if the delay
    // counts real time.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Player().areaId = -1;
        std::vector<int> announced;
        constexpr int kListener = 987001;
        // The handler holds a reference to this pass's local vector, so the listener must be
        // unregistered before the pass ends.
        PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Home_ChangeArea, kListener,
                                           PayloadHandler([&announced](const std::any& p) {
                                               announced.push_back(std::any_cast<int>(p));
                                           }, &announced, 1));
        auto* page = OpenPicker();
        ASSERT_NE(page, nullptr);
        eng::Time::SetTimeScale(scale);
        Choose(page, 3);
        EXPECT_EQ(Player().areaId, 3);
        StepFrames(1);  // the change is announced a frame later
        EXPECT_EQ(announced, std::vector<int>{3});
        EXPECT_EQ(Rows(page), "1 Asia | 2 Europe | 3 Americas* | 4 Africa | 5 Oceania | ");
        EXPECT_TRUE(Shown(UIConfig::UIHomeChangeAreaPage));
        // With the frame stepped above, this makes four frames since the choice; the six further
        // down make ten, which is past the delay.
        StepFrames(3);
        EXPECT_TRUE(Shown(UIConfig::UIHomeChangeAreaPage)) << "not before 0.1 s";
        StepFrames(6);
        EXPECT_FALSE(Shown(UIConfig::UIHomeChangeAreaPage));
        StepFrames(2);
        EXPECT_EQ(Picker(), nullptr) << "the picker is made anew at every opening";
        PubSubManager::instance().unRegister(kListener);
        eng::Time::SetTimeScale(1.0f);
    }
}

TEST_F(ChangeAreaPageTest, TheMaskAndTheCloseButtonCloseThePickerWithoutAChoice) {
    for (const char* path : {"Mask", "Panel/CloseBtn"}) {
        SCOPED_TRACE(path);
        auto* page = OpenPicker();
        ASSERT_NE(page, nullptr);
        Click(page->GetGameObject(), path);
        // Waits for the page to be gone, not merely hidden, so the next pass opens a new one; 60
        // frames cap the wait.
        StepUntil([] { return Picker() == nullptr; }, 60);
        EXPECT_EQ(Picker(), nullptr);
        EXPECT_EQ(Player().areaId, -1);
    }
}

// The player closes the picker before its own delayed close: that close goes with the page
// and never reaches the picker opened next.
TEST_F(ChangeAreaPageTest, ClosingThePickerBeforeItsDelayedCloseLeavesTheNextOpeningAlone) {
    auto* page = OpenPicker();
    ASSERT_NE(page, nullptr);
    Choose(page, 2);
    // One frame is well inside the delay, so the close by hand comes while the delayed one is
    // still pending.
    StepFrames(1);
    page->Close();
    StepFrames(1);
    EXPECT_EQ(Picker(), nullptr);
    // The first choice stored 2, which would light a row in the second picker.
    Player().areaId = -1;
    UIManager::instance().ShowView(UIConfig::GetId(UIConfig::UIHomeChangeAreaPage));
    // Twice the ten frames the choice test allows, so a leftover close would have fired by now.
    StepFrames(20);
    EXPECT_TRUE(Shown(UIConfig::UIHomeChangeAreaPage)) << "the first picker's close reached the second";
    ASSERT_NE(Picker(), nullptr);
    EXPECT_EQ(Rows(Picker()), "1 Asia | 2 Europe | 3 Americas | 4 Africa | 5 Oceania | ");
}

}  // namespace
}  // namespace Orvane::testing
