/*
 * Opens the home list page through the UI manager in a test world and checks its rows, tabs, live
 * updates, build action and guide step. A test first sets up the home record where it needs a
 * special one, then calls Start, then Open, because the page reads the controller's state while it
 * is being shown. Rows turns the visible cells into pairs of home group and action, so a single
 * comparison covers order, content and visibility.
 */
#include "lobby/build/ui_home_show_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/registration.h"
#include "engine/ui/toggle.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/build/build_level_guides.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/guide_startup.h"
#include "lobby/build/build_home_test_world.h"

namespace Orvane {
namespace {

using GameConfig::BuildType;

// The shipped page over the shared table of three normal and three time-limited homes.
class HomeShowPageTest : public testing::BuildHomeFixture {
protected:
    void SetUp() override {
        BuildHomeFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        world.Build(true);
        // The page looks its lists, toggles and buttons up by component type, so these types are
        // registered before a test opens it.
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        RegisterWidgetComponents();
        RegisterHomeBuildComponents();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 50;
    }
    // Waits up to 60 steps for the page to appear, then runs three more frames before handing it
    // out. A non-void function can't use ASSERT, so a page that does not appear is returned as
    // null and callers assert on the result.
    UIHomeShowPage* Open() {
        const int id = UIConfig::GetId(UIConfig::UIHomeShowPage);
        UIManager::instance().ShowView(id);
        auto page = [id] { return dynamic_cast<UIHomeShowPage*>(UIManager::instance().GetUI(id)); };
        EXPECT_TRUE(StepUntil([&page] { return page() != nullptr; }, 60)) << LogText();
        StepFrames(3);
        return page();
    }
    std::string LogText() {
        std::string all;
        for (const auto& line : Log().Lines()) all += line.text + "\n";
        return all;
    }
    // Group and action of each row the list shows, in row order.
    static std::vector<std::pair<int, HomeRowAction>> Rows(FSBuildHomeScroller* list) {
        std::vector<std::pair<int, HomeRowAction>> rows;
        for (int i = 0; i < list->DataCount(); ++i) {
            FSBuildHomeItem* cell = list->CellAt(i);
            // Stops at the first row without a cell. A result shorter than expected can therefore
            // mean a row out of view as well as a missing row.
            if (cell == nullptr) break;
            rows.emplace_back(cell->RowData().BuildHomeDataProess->Group, cell->State().action);
        }
        return rows;
    }
    // Null counts as not shown, so EXPECT_FALSE on this also passes for a widget that was not
    // found.
    static bool Shown(const eng::Component* c) { return c != nullptr && c->GetGameObject()->ActiveInHierarchy(); }

    testing::PageWorld world;
};

TEST_F(HomeShowPageTest, TheClassicListShowsEveryHomeInOrderWithItsAction) {
    Record()._buildHomeDataProesses = {Entry(1, 3, 1, 1), Entry(2, 1), Entry(3)};
    Start();
    UIHomeShowPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(page->NormalList()));
    EXPECT_FALSE(Shown(page->TimeLimitList()));
    using A = HomeRowAction;
    EXPECT_EQ(Rows(page->NormalList()),
              (std::vector<std::pair<int, A>>{{1, A::View}, {2, A::Build}, {3, A::Locked}}));
    // the second toggle is the classic tab
    ASSERT_EQ(page->Toggles().size(), 2u);
    // tabTypeAry is {1, 0}: toggle 0 stands for kind 1, the time-limited one, and toggle 1 for
    // kind 0, the normal one.
    EXPECT_FALSE(page->Toggles()[0]->IsOn());
    EXPECT_TRUE(page->Toggles()[1]->IsOn());
    // a row follows its live entry whenever it shows again
    Record()._buildHomeDataProesses[1].isComplete = 1;
    Record()._buildHomeDataProesses[1].BuildId = 2;
    page->GetGameObject()->SetActive(false);
    page->GetGameObject()->SetActive(true);
    EXPECT_EQ(Rows(page->NormalList())[1].second, A::View);
}

TEST_F(HomeShowPageTest, OpenedOnTimeLimitedHomesItShowsThemAndFollowsAHomeObtainedMeanwhile) {
    Start();
    // Must come before Open: InitView takes the starting tab from the controller's current kind.
    Homes().ChangeCurBuildType(BuildType::TimeLimit);
    UIHomeShowPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Shown(page->TimeLimitList()));
    EXPECT_FALSE(Shown(page->NormalList()));
    EXPECT_TRUE(page->Toggles()[0]->IsOn());
    using A = HomeRowAction;
    EXPECT_EQ(Rows(page->TimeLimitList()),
              (std::vector<std::pair<int, A>>{{10001, A::Obtain}, {10002, A::Obtain}, {10003, A::Obtain}}));
    // obtaining a home makes the controller's rows anew: the list takes them, the new home first
    Homes().UpdateTimeLimitData(10003);
    // The page notices the changed list version in its Update, so the new rows need frames to
    // arrive.
    StepFrames(2);
    EXPECT_EQ(Rows(page->TimeLimitList()),
              (std::vector<std::pair<int, A>>{{10003, A::Build}, {10001, A::Obtain}, {10002, A::Obtain}}));
    // Moves past the page's 0.5 s delayed step, which selects the time-limited tab again and must
    // leave the new order intact.
    AdvanceTime(0.6f);
    EXPECT_EQ(Rows(page->TimeLimitList()).front(), std::make_pair(10003, A::Build));
}

TEST_F(HomeShowPageTest, ChoosingATabSwitchesTheListsWithoutChangingTheKindBuilt) {
    Start();
    UIHomeShowPage* page = Open();
    ASSERT_NE(page, nullptr);
    // SetIsOn notifies, unlike the silent setter the page uses itself, so this takes the same
    // listener path as a tap on the tab.
    page->Toggles()[0]->SetIsOn(true);
    StepFrames(2);
    EXPECT_TRUE(Shown(page->TimeLimitList()));
    EXPECT_FALSE(Shown(page->NormalList()));
    EXPECT_EQ(Homes().CurBuildHomeType(), BuildType::Normal);
    page->Toggles()[1]->SetIsOn(true);
    StepFrames(2);
    EXPECT_TRUE(Shown(page->NormalList()));
}

TEST_F(HomeShowPageTest, BuildOnARowEntersBuildModeOnThatHomeAndClosesThePage) {
    Record()._buildHomeDataProesses = {Entry(1, 3, 1, 1), Entry(2, 1), Entry(3)};
    Start();
    UIHomeShowPage* page = Open();
    ASSERT_NE(page, nullptr);
    // Row indexes start at 0, so cell 1 is home 2, the entry whose action is Build.
    FSBuildHomeItem* row = page->NormalList()->CellAt(1);
    ASSERT_NE(row, nullptr);
    AButton* build = row->ActionButton(HomeRowAction::Build);
    ASSERT_TRUE(Shown(build));
    build->OnClick().Invoke();
    StepFrames(2);
    EXPECT_EQ(scene.calls.back(), "jump 2 0");
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIHomeShowPage)));
}

// The bonus-level step points at the first home's level button; while that button is not
// on screen (no list, or the first home still unbuilt) the step ends without counting as
// done, so it comes again when the button shows.
TEST_F(HomeShowPageTest, TheBonusLevelStepWithoutItsButtonEndsUnrecordedAndComesAgain) {
    RegisterGuideComponents();
    GuideController::instance().Init();
    AddBuildLevelGuides();
    Start();
    // The cases run in order within one world: the first never opens the page, the second opens it
    // on the default record. The second can pass only if the first left the step unrecorded.
    const struct {
        const char* what;
        bool openList;
    } cases[] = {{"no home list", false}, {"first home unbuilt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.openList) {
            ASSERT_NE(Open(), nullptr);
        }
        GuideController::instance().ShowGuide(GuideType::BuildLevel2);
        // The step has to end by itself within 120 steps; a guide that kept waiting for its button
        // would fail here.
        EXPECT_TRUE(StepUntil([] { return !GuideController::instance().IsGuiding(); }, 120));
        // Still being due shows that the step was not recorded as done, and the next check that
        // its guide is still registered for another try.
        EXPECT_TRUE(GuideController::instance().IsShowGuide(GuideType::BuildLevel2));
        EXPECT_NE(GuideController::instance().Registered(GuideType::BuildLevel2), nullptr);
    }
}

}  // namespace
}  // namespace Orvane
