/*
 * Checks two parts of the tab pager that work without the lobby page: how a tab applies its
 * sorting order to nested canvases, and which scroller takes a drag. The tests build small object
 * trees by hand and call OnDepthChanged or OnBeginDrag directly, so they need no real pointer
 * input.
 */
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/scene/world.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/home/hor_scroller_rect.h"
#include "lobby/home/tab_page.h"

namespace Orvane {
namespace {

class TabPagerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::RegisterComponents();
        ASSERT_TRUE(Boot([] {}));
    }
};

TEST_F(TabPagerTest, RepeatedDepthChangesKeepEachCanvasAtItsFirstOrderPlusTheLobbys) {
    auto* root = eng::GameObject::CreateWith<eng::ui::RectTransform>("Tab");
    auto* tab = root->AddComponent<TabPage>();
    auto* child = eng::GameObject::CreateWith<eng::ui::RectTransform>("Nested", root);
    auto* canvas = child->AddComponent<eng::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(3);
    tab->SetSortingOrder(200);
    tab->OnDepthChanged();
    tab->OnDepthChanged();
    // 3 + 200 = 203 after two calls; adding to the current order instead of the cached 3 would
    // give 403.
    EXPECT_EQ(canvas->OwnSortingOrder(), 203) << "cached once: no stacking";
    auto* later = eng::GameObject::CreateWith<eng::ui::RectTransform>("Later", root);
    auto* added = later->AddComponent<eng::ui::Canvas>();
    added->SetOverrideSorting(true);
    added->SetSortingOrder(5);
    eng::DestroyImmediate(child);  // a canvas gone after caching is skipped
    tab->OnDepthChanged();
    // A canvas added after the first pass is still picked up: 5 + 200 = 205.
    EXPECT_EQ(added->OwnSortingOrder(), 205);
}

struct DragCase {
    const char* name;
    glm::vec2 delta;
    bool toParent;
};

class PagerDragTest : public TabPagerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PagerDragTest, DragsAcrossTheAxisGoToTheOuterList) {
    const DragCase c = GetParam();
    auto* outerGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("Outer");
    auto* outer = outerGo->AddComponent<eng::ui::ScrollRect>();
    auto* pagerGo = eng::GameObject::CreateWith<eng::ui::RectTransform>("Pager", outerGo);
    auto* pager = pagerGo->AddComponent<HorScrollerRect>();
    pager->SetVertical(false);
    pager->SetExScrollRect(outer);
    eng::ui::PointerEventData e;
    e.delta = c.delta;
    pager->OnBeginDrag(e);
    // A drag handed to the outer list must leave the pager itself not dragging.
    EXPECT_EQ(pager->isDraging(), !c.toParent) << c.name;
    EXPECT_EQ(pager->DragDirection() == HorScrollerRect::Direction::Vertical, c.toParent);
}

// 8 across against 2 up stays with the pager, 1 against 9 goes to the outer list, and the tie of 5
// against 5 goes there as well.
INSTANTIATE_TEST_SUITE_P(Drags, PagerDragTest,
                         ::testing::Values(DragCase{"Sideways", {8.0f, 2.0f}, false},
                                           DragCase{"Upwards", {1.0f, 9.0f}, true},
                                           DragCase{"EvenDiagonalCountsAsVertical", {5.0f, 5.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabPagerTest, WithoutAnOuterListThePagerTakesEveryDrag) {
    auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Pager");
    auto* pager = go->AddComponent<HorScrollerRect>();
    pager->SetVertical(false);
    eng::ui::PointerEventData e;
    // An upward movement like this goes to the outer list when one is set; with none, the pager
    // must keep it.
    e.delta = {0.0f, 9.0f};
    pager->OnBeginDrag(e);
    EXPECT_TRUE(pager->isDraging());
}

}  // namespace
}  // namespace Orvane
