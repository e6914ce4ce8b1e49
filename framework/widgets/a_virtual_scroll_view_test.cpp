/*
 * Checks how many cells the scroll view makes and which entries they show as the content moves.
 * The fixture builds a view, its content and a cell template under a canvas and leaves the view
 * inactive, so each test finishes the setup before activating it. The scrolling tests move the
 * content by hand, raise the scroll counter and call RefreshView themselves instead of waiting for
 * the timer.
 */
#include "framework/widgets/a_virtual_scroll_view.h"

#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {
namespace {

// The base class stores the number, which Shown reads back through SubData.
class NumberCell : public AItemRenderer<int> {
public:
    NumberCell() = default;
    NumberCell(const NumberCell&) = default;
};

class VirtualScrollTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::SetScreenSize({1080, 1920});
        eng::ui::RegisterComponents();
        RegisterWidgetComponents();
        eng::ComponentRegistry::Register<NumberCell>("NumberCell");
        canvas = eng::GameObject::CreateWith<eng::ui::RectTransform>("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
    }
    eng::ui::RectTransform* Rect(const char* name, eng::GameObject* parent, glm::vec2 size) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>(name, parent);
        auto* r = eng::ui::AsRect(go->GetTransform());
        r->SetSizeDelta(size);
        return r;
    }
    // A view of the given size; its content carries the layout group made by `layout`.
    template <typename Layout>
    AVirtualScrollView* View(glm::vec2 viewSize, glm::vec2 cellSize, bool horizontal,
                             Layout** layoutOut = nullptr) {
        // Inactive, so the view does not measure itself yet: the content, the scroll flags, the
        // template and any spacing a test sets must be in place when it wakes.
        auto* viewObject =
            eng::GameObject::CreateInactive("View", canvas, std::make_unique<eng::ui::RectTransform>());
        eng::ui::AsRect(viewObject->GetTransform())->SetSizeDelta(viewSize);
        auto* content = Rect("Content", viewObject, {viewSize.x, viewSize.y});
        // With anchor and pivot at the top left, content resized by RefreshData grows down and to
        // the right while its top-left corner stays put.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        auto* layout = content->GetGameObject()->AddComponent<Layout>();
        if (layoutOut != nullptr) *layoutOut = layout;
        auto* cell = Rect("Cell", canvas, cellSize);
        cell->GetGameObject()->AddComponent<NumberCell>();
        // The template itself stays hidden; AddItem activates each copy it makes.
        cell->GetGameObject()->SetActive(false);
        auto* view = viewObject->AddComponent<AVirtualScrollView>();
        view->SetContent(content);
        view->SetHorizontal(horizontal);
        view->SetVertical(!horizontal);
        view->ItemRenderer = cell->GetGameObject();
        return view;
    }
    static std::vector<int> Range(int n) {
        std::vector<int> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
        return v;
    }
    static std::vector<int> Shown(const AVirtualScrollView* view) {
        std::vector<int> out;
        for (int i = 0; i < view->CellCount(); ++i)
            out.push_back(std::any_cast<int>(view->CellAt(i)->SubData()));
        // Cell order is not entry order after a scroll: entries 2 to 8 in 7 cells lie as 7, 8, 2,
        // 3, 4, 5, 6, so the numbers are sorted before comparing.
        std::sort(out.begin(), out.end());
        return out;
    }
    eng::GameObject* canvas = nullptr;
};

TEST_F(VirtualScrollTest, AVerticalViewMakesOnlyTheCellsThatFitPlusOne) {
    auto* view = View<eng::ui::VerticalLayoutGroup>({400, 550}, {400, 100}, false);
    view->GetGameObject()->SetActive(true);
    // ceil(550 / 100) + 1 = 7.
    EXPECT_EQ(view->verticalCount, 7);
    view->RefreshData(Range(4));
    EXPECT_EQ(view->CellCount(), 4);
    view->RefreshData(Range(40));
    EXPECT_EQ(view->CellCount(), 7);
    // 40 entries at a pitch of 100, without spacing or padding.
    EXPECT_EQ(view->Content()->SizeDelta().y, 4000.0f);
    EXPECT_EQ(Shown(view), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    view->RefreshData(Range(3));
    EXPECT_EQ(view->CellCount(), 3) << "the others go to the pool";
}

TEST_F(VirtualScrollTest, ScrollingMovesCellsToTheSlotsThatCameIntoView) {
    auto* view = View<eng::ui::VerticalLayoutGroup>({400, 550}, {400, 100}, false);
    view->GetGameObject()->SetActive(true);
    view->RefreshData(Range(40));
    glm::vec3 rest = view->Content()->LocalPosition();
    view->Content()->SetLocalPosition(rest + glm::vec3(0, 250, 0));
    // Takes the place of the count ScrollMove makes; with equal counters RefreshView would return
    // before laying anything out.
    view->SetScrollCounter(view->ScrollCounter() + 1);
    view->RefreshView();
    // 250 moved at a pitch of 100 makes entry 2 the first, and 7 slots reach to entry 8.
    EXPECT_EQ(Shown(view), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    view->Content()->SetLocalPosition(rest + glm::vec3(0, 100000, 0));  // past the end
    view->SetScrollCounter(view->ScrollCounter() + 1);
    view->RefreshView();
    // The distance alone would give an entry far beyond the list, so the window stops at 40 - 7 =
    // 33.
    EXPECT_EQ(Shown(view), (std::vector<int>{33, 34, 35, 36, 37, 38, 39}));
    view->Content()->SetLocalPosition(rest - glm::vec3(0, 300, 0));  // overscroll at the top
    view->SetScrollCounter(view->ScrollCounter() + 1);
    view->RefreshView();
    // Below its rest position the content counts as not scrolled, so the window starts at 0.
    EXPECT_EQ(Shown(view), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(VirtualScrollTest, AGridFillingRowsFirstFitsWholeColumnsOnly) {
    eng::ui::GridLayoutGroup* grid = nullptr;
    auto* view = View<eng::ui::GridLayoutGroup>({700, 600}, {200, 200}, false, &grid);
    // Set before activation, because the pitch of 200 + 20 = 220 is measured only once.
    grid->SetSpacing({20, 20});
    view->GetGameObject()->SetActive(true);
    EXPECT_EQ(view->LayoutGroupType, 2);
    // floor(700 / 220) = 3; a fourth column would not fit whole.
    EXPECT_EQ(view->horizontalCount, 3);
    view->RefreshData(Range(30));
    // The rows are ceil(600 / 220) + 1 = 4, so 12 cells serve the 30 entries.
    EXPECT_EQ(view->CellCount(), 3 * view->verticalCount);
}

TEST_F(VirtualScrollTest, TheScrollCounterStartsAgainAtOne) {
    auto* view = View<eng::ui::VerticalLayoutGroup>({400, 550}, {400, 100}, false);
    view->GetGameObject()->SetActive(true);
    view->RefreshData(Range(10));
    // Exactly the wrap value, the smallest count that RefreshView sets back to 1.
    view->SetScrollCounter(10000000);
    view->RefreshView();
    EXPECT_EQ(view->ScrollCounter(), 1);
}

}  // namespace
}  // namespace Orvane
