/*
 * Opens the page in the fixture's world, edits the player's saved record and checks what the
 * widgets then show. Grid turns the visible slots into one string, so order, dressed mark and
 * locks are compared in a single check, and Slot finds the slot to tap. Taps and typing go through
 * the page's real handlers, which lets the tests follow an action down to the saved record. Frames
 * are stepped after actions that need time, such as switching to the grid or closing the page.
 */
#include "lobby/pages/skin_page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lobby/pages/pages_page_world.h"
#include "lobby/pages/profile_controller.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::testing {
namespace {

class SkinPageTest : public PagesPageFixture {
protected:
    void SetUp() override {
        PagesPageFixture::SetUp();
        // Ends up in the default name that the editor test expects, "UserID1234".
        Player().uid = "1234";
        SkinController::instance().Init();
        ProfileController::instance().Init();
    }
    UISkinPage* OpenOnSkins() {
        auto* page = Open<UISkinPage>(UIConfig::UISkinPage);
        // A failed opening is passed on as null, for the caller's ASSERT_NE to report.
        if (page != nullptr) {
            // Toggle 1 is the skins tab. Switching it on runs the page's listener and so
            // ShowTab(1), as a tap would.
            page->Toggles()[1]->SetIsOn(true);
            StepFrames(3);
        }
        return page;
    }
    // Skin ids of the grid's slots shown, in order; "*" after the dressed one.
    static std::string Grid(UISkinPage* page) {
        std::string grid;
        SkinScroller* list = page->SkinList();
        for (int row = 0; row < list->DataCount(); ++row) {
            eng::GameObject* cell = list->CellFor(row);
            // A row without a cell ends the text early, so a grid that was not fully built fails
            // the comparison.
            if (cell == nullptr) break;
            for (SkinItemChild* slot : cell->GetComponent<SkinItem>()->Childs()) {
                // Hidden slots keep the id of an earlier row and would add skins that are not on
                // screen.
                if (!slot->GetGameObject()->ActiveSelf()) continue;
                grid += std::to_string(slot->SkinId());
                if (slot->dressObj->ActiveSelf()) grid += "*";
                // "L" marks a locked skin and "| " closes a row: "1* 6 2L | " is a row with 1
                // dressed, 6 unlocked and 2 locked.
                if (!slot->IsUnlocked()) grid += "L";
                grid += " ";
            }
            grid += "| ";
        }
        return grid;
    }
    // Null when the skin is in no visible slot. The tests use the result directly, so they ask
    // only for skins the grid shows.
    static SkinItemChild* Slot(UISkinPage* page, int skinId) {
        SkinScroller* list = page->SkinList();
        for (int row = 0; row < list->DataCount(); ++row)
            if (eng::GameObject* cell = list->CellFor(row))
                for (SkinItemChild* slot : cell->GetComponent<SkinItem>()->Childs())
                    if (slot->GetGameObject()->ActiveSelf() && slot->SkinId() == skinId) return slot;
        return nullptr;
    }
};

TEST_F(SkinPageTest, TheAchievementsTabShowsThePlayersRecords) {
    struct Case {
        int wins, plays;
        const char* rate;
    };
    // No plays counts as a full rate, 1 of 3 is rounded down and 2 of 3 up to two decimals, and a
    // whole percentage is written without decimals.
    const Case cases[] = {{0, 0, "100%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"}, {2, 2, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The records are set before the page opens, because the page writes its numbers in
        // InitView and does not follow later changes.
        Player().level_win_cnt = c.wins;
        Player().level_play_cnt = c.plays;
        Player().max_win_streak = 4;
        Player().continuous_login_day = 9;
        auto* page = Open<UISkinPage>(UIConfig::UISkinPage);
        ASSERT_NE(page, nullptr);
        eng::GameObject* root = page->GetGameObject();
        const char* stats = "Panel/AchieveScroll/Viewport/Content/";
        EXPECT_EQ(TextOf(root, (std::string(stats) + "LevelStats/WinRate/Val").c_str()), c.rate);
        EXPECT_EQ(TextOf(root, (std::string(stats) + "LevelStats/ContinousWins/Val").c_str()), "4");
        // This label shows the same win count that goes into the rate, so it follows the case.
        EXPECT_EQ(TextOf(root, (std::string(stats) + "LevelStats/FirstTryWins/Val").c_str()), std::to_string(c.wins));
        EXPECT_EQ(TextOf(root, (std::string(stats) + "GeneralStats/ContinousLogin/Val").c_str()), "9");
        EXPECT_EQ(TextOf(root, (std::string(stats) + "GeneralStats/Buildings/Val").c_str()), "0");
        // Nothing here switches tabs, so each opening lands on the initial tab 0 with the skin
        // list hidden.
        EXPECT_TRUE(Active(root, "Panel/AchieveScroll"));
        EXPECT_FALSE(Active(root, "Panel/SkinScroll"));
        page->Close();
        // Lets the closing finish before the next case opens the page again.
        StepFrames(20);
    }
}

TEST_F(SkinPageTest, TheGridShowsUnlockedSkinsFirstAndTheDressedMark) {
    Player().skinUnlockList = {1, 6};
    auto* page = OpenOnSkins();
    ASSERT_NE(page, nullptr);
    // The unlocked 1 and 6 come first, then the locked skins by rising id. Seven skins in rows of
    // three leave 7 alone in the last row, its two other slots hidden.
    EXPECT_EQ(Grid(page), "1* 6 2L | 3L 4L 5L | 7L | ");
    EXPECT_EQ(TextOf(page->GetGameObject(), "Panel/SkinInfo/SkinProcess"), "Unlocked 2/7");
    // Locked skin 2 is tinted black, while unlocked 6 below keeps its colours.
    EXPECT_EQ(Slot(page, 2)->icon->Color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Slot(page, 6)->icon->Color(), glm::vec4(1.0f));
}

TEST_F(SkinPageTest, TappingDressesAnUnlockedSkinAndExplainsALockedOne) {
    Player().skinUnlockList = {1, 6};
    auto* page = OpenOnSkins();
    ASSERT_NE(page, nullptr);
    Slot(page, 6)->OnClick();
    StepFrames(2);
    EXPECT_EQ(Player().currentSkinId, 6);
    // The star moves from 1 to 6 but the order stays, since the rows are not built again. Slot 1
    // loses its mark although only 6 was tapped.
    EXPECT_EQ(Grid(page), "1 6* 2L | 3L 4L 5L | 7L | ");
    // Exactly one report with an amount of 1 for the one real change of skin.
    EXPECT_EQ(tasks->added, (std::vector<std::pair<int, int>>{{5, 1}}));
    Slot(page, 6)->OnClick();  // already dressed
    Slot(page, 2)->OnClick();  // locked: the tips page, nothing else
    StepFrames(10);
    // Neither the repeated tap nor the locked skin may add a second report.
    EXPECT_EQ(tasks->added.size(), 1u);
    EXPECT_EQ(Player().currentSkinId, 6);
    EXPECT_TRUE(Shown(UIConfig::UITipsPage));
}

TEST_F(SkinPageTest, ThePageReopensOnTheTabLastChosen) {
    auto* page = OpenOnSkins();
    ASSERT_NE(page, nullptr);
    page->Close();
    StepFrames(20);
    // The page is fetched anew instead of using the pointer from before the closing.
    page = Open<UISkinPage>(UIConfig::UISkinPage);
    EXPECT_EQ(page->CurTabType(), 1);
    EXPECT_TRUE(Active(page->GetGameObject(), "Panel/SkinScroll"));
    // The toggle has to agree with the panel: it is set without notifying, apart from the ShowTab
    // call.
    EXPECT_TRUE(page->Toggles()[1]->IsOn());
}

TEST_F(SkinPageTest, TheNameEditorFiltersAsThePlayerTypesAndStoresOnlyOnConfirm) {
    auto* page = Open<UISkinPage>(UIConfig::UISkinPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    EXPECT_EQ(TextOf(root, "Panel/Profile/Name"), "UserID1234");
    EXPECT_EQ(TextOf(root, "Panel/Profile/Area/Val"), "Unknown area");
    Click(root, "Panel/Profile/EditBtn");
    auto* field = root->FindChild("Panel/Edit/Panel/Input")->GetComponent<eng::ui::InputField>();
    auto* confirm = root->FindChild("Panel/Edit/Panel/Confirm")->GetComponent<AButton>();
    // The editor opens with the current name filled in, which is valid, so confirming is possible
    // at once.
    EXPECT_EQ(field->GetText(), "UserID1234");
    EXPECT_TRUE(confirm->IsInteractable());
    struct Typed {
        const char* text;
        const char* kept;
        const char* hint;
        bool confirm;
    };
    // "a !b" loses the space and the mark, and the two letters left are below the minimum of
    // three. "Sunny day!" keeps eight letters and passes. The steps share one field, so they also
    // show that hint and button recover after a bad name.
    const Typed steps[] = {{"a !b", "ab", "At least 3 characters", false},
                           {"abc", "abc", "", true},
                           {"", "", "Enter a name", false},
                           {"Sunny day!", "Sunnyday", "", true}};
    for (const Typed& t : steps) {
        SCOPED_TRACE(t.text);
        // Setting the text reports a change just as typing does, so the filter has run by the time
        // the next line reads the field.
        field->SetText(t.text);
        EXPECT_EQ(field->GetText(), t.kept);
        EXPECT_EQ(TextOf(root, "Panel/Edit/Panel/Tips"), t.hint);
        EXPECT_EQ(confirm->IsInteractable(), t.confirm);
    }
    EXPECT_TRUE(Player().uname.empty()) << "nothing is stored before the confirm";
    Click(root, "Panel/Edit/Panel/Confirm");
    // What is stored is the filtered text left by the last step, not "Sunny day!" as typed.
    EXPECT_EQ(Player().uname, "Sunnyday");
    EXPECT_EQ(TextOf(root, "Panel/Profile/Name"), "Sunnyday");
    EXPECT_FALSE(Active(root, "Panel/Edit"));
}

}  // namespace
}  // namespace Orvane::testing
