#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class LayoutTest : public UiTest {
protected:
    // Children's top-left corners relative to the group's top-left corner.
    static std::vector<glm::vec2> Corners(RectTransform* group) {
        std::vector<glm::vec2> out;
        Rect g = group->GetRect();
        for (int i = 0; i < group->ChildCount(); ++i) {
            auto* c = AsRect(group->GetChild(i));
            if (!c->GetGameObject()->ActiveSelf()) continue;
            glm::vec2 topLeft = glm::vec2(c->LocalPosition()) + glm::vec2(c->GetRect().x, c->GetRect().Max().y);
            out.push_back({topLeft.x - g.x, topLeft.y - g.Max().y});
        }
        return out;
    }
};

TEST_F(LayoutTest, LinesAndGridsPlaceChildrenWithPaddingAndSpacing) {
    auto* h = MakeRect(canvasObject, "Row", {0, 0}, {500, 100});
    auto* row = h->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 0, 5, 0});
    row->SetSpacing(20);
    row->SetChildForceExpand(false, false);
    for (int i = 0; i < 3; ++i) MakeRect(h->GetGameObject(), "c", {0, 0}, {50, 40});
    UpdateCanvases();
    EXPECT_EQ(Corners(h), (std::vector<glm::vec2>{{10, -5}, {80, -5}, {150, -5}}));

    auto* v = MakeRect(canvasObject, "Column", {0, 0}, {200, 600});
    auto* column = v->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildControlSize(true, false);
    column->SetChildForceExpand(true, false);
    for (int i = 0; i < 2; ++i) MakeRect(v->GetGameObject(), "c", {0, 0}, {50, 30});
    UpdateCanvases();
    EXPECT_EQ(Corners(v), (std::vector<glm::vec2>{{0, 0}, {0, -40}}));
    EXPECT_EQ(AsRect(v->GetChild(0))->Size(), glm::vec2(200, 30));

    auto* g = MakeRect(canvasObject, "Grid", {0, 0}, {700, 500});
    auto* grid = g->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({200, 100});
    grid->SetSpacing({20, 10});
    for (int i = 0; i < 4; ++i) MakeRect(g->GetGameObject(), "c");
    UpdateCanvases();
    EXPECT_EQ(Corners(g), (std::vector<glm::vec2>{{0, 0}, {220, 0}, {440, 0}, {0, -110}}));
    grid->SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(2);
    UpdateCanvases();
    EXPECT_EQ(Corners(g), (std::vector<glm::vec2>{{0, 0}, {0, -110}, {220, 0}, {220, -110}}));
}

TEST_F(LayoutTest, AFitterSizesContentToItsGroupAndItsText) {
    auto* content = MakeRect(canvasObject, "Content", {0, 0}, {300, 10});
    auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({0, 0, 10, 10});
    column->SetSpacing(5);
    column->SetChildForceExpand(false, false);
    auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) MakeRect(content->GetGameObject(), "row", {0, 0}, {300, 100});
    UpdateCanvases();
    EXPECT_FLOAT_EQ(content->Size().y, 10 + 4 * 100 + 3 * 5 + 10);
    content->GetChild(3)->GetGameObject()->SetActive(false);
    UpdateCanvases();
    EXPECT_FLOAT_EQ(content->Size().y, 10 + 3 * 100 + 2 * 5 + 10);

    fonts::SetDefault(std::make_shared<FixedAdvanceFont>(10.0f, 20.0f));
    auto* labelRect = MakeRect(canvasObject, "Label", {0, 0}, {10, 10});
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    label->SetHorizontalOverflow(HorizontalWrap::Overflow);
    label->SetText("twelve chars");
    auto* labelFit = labelRect->GetGameObject()->AddComponent<ContentSizeFitter>();
    labelFit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    UpdateCanvases();
    EXPECT_EQ(labelRect->Size(), glm::vec2(120, 20));
}

TEST_F(LayoutTest, ForcedRebuildLaysOutInactiveGroupsAndTheFourStepsCanRunByHand) {
    auto* page = MakeRect(canvasObject, "Page", {0, 0}, {600, 600})->GetGameObject();
    page->SetActive(false);
    auto* h = MakeRect(page, "Row", {0, 0}, {600, 100});
    auto* row = h->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpand(false, false);
    row->SetSpacing(10);
    for (int i = 0; i < 3; ++i) MakeRect(h->GetGameObject(), "c", {0, 0}, {100, 100});
    auto* fitter = h->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);

    UpdateCanvases();  // the layout phase leaves hidden pages alone
    EXPECT_EQ(Corners(h), (std::vector<glm::vec2>{{250, 0}, {250, 0}, {250, 0}}));

    ForceRebuildLayoutImmediate(AsRect(page->GetTransform()), true);
    EXPECT_EQ(Corners(h), (std::vector<glm::vec2>{{0, 0}, {110, 0}, {220, 0}}));
    EXPECT_FLOAT_EQ(h->Size().x, 320);

    // the same steps in the order a page may call them itself, on the inactive group
    MakeRect(h->GetGameObject(), "c", {0, 0}, {100, 100});
    row->CalculateLayoutInputHorizontal();
    row->CalculateLayoutInputVertical();
    row->SetLayoutHorizontal();
    row->SetLayoutVertical();
    fitter->SetLayoutHorizontal();
    fitter->SetLayoutVertical();
    EXPECT_FLOAT_EQ(h->Size().x, 430);
    EXPECT_EQ(Corners(h).back(), glm::vec2(330, 0));
}

TEST_F(LayoutTest, SwitchingAGroupOffAndOnLaysItOutAnew) {
    auto* h = MakeRect(canvasObject, "Row", {0, 0}, {400, 100});
    auto* row = h->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpand(false, false);
    for (int i = 0; i < 2; ++i) MakeRect(h->GetGameObject(), "c", {0, 0}, {100, 100});
    UpdateCanvases();
    row->SetEnabled(false);
    AsRect(h->GetChild(0))->SetAnchoredPosition({999, 0});
    UpdateCanvases();
    EXPECT_FLOAT_EQ(AsRect(h->GetChild(0))->AnchoredPosition().x, 999);
    row->SetEnabled(true);
    UpdateCanvases();
    EXPECT_EQ(Corners(h), (std::vector<glm::vec2>{{0, 0}, {100, 0}}));
}

TEST_F(LayoutTest, AChildsMinimumWinsOverTheGroupsCrossSize) {
    struct Case {
        bool vertical;
        bool expand;
        float min;
        float size;  // the child's size across the line
    };
    const Case cases[] = {
        {false, true, 150, 150},   // the minimum is taller than the row
        {false, false, 150, 150},
        {false, true, 60, 100},    // a smaller minimum expands to the row
        {true, true, 300, 300},    // wider than the column
        {true, true, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "column" : "row") << " min " << c.min);
        auto* g = MakeRect(canvasObject, "Group", {0, 0}, {200, 100});
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical) {
            group = g->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        } else {
            group = g->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        }
        group->SetChildControlSize(true, true);
        group->SetChildForceExpand(c.expand, c.expand);
        auto* element = MakeRect(g->GetGameObject(), "c")->GetGameObject()->AddComponent<LayoutElement>();
        if (c.vertical) {
            element->SetMinWidth(c.min);
        } else {
            element->SetMinHeight(c.min);
        }
        ForceRebuildLayoutImmediate(g);
        EXPECT_FLOAT_EQ(AsRect(g->GetChild(0))->Size()[c.vertical ? 0 : 1], c.size);
        Destroy(g->GetGameObject());
        Frame();
    }
}

TEST_F(LayoutTest, HugeTemplateValuesLayOutWithoutOverflow) {
    struct Case {
        const char* component;
        glm::vec2 min;  // the group's minimum width and height
        std::vector<glm::vec2> corners;
    };
    constexpr float kMax = 2147483647.0f;
    const Case cases[] = {
        {R"({"HorizontalLayoutGroup": {"padding": {"left": 2147483647, "right": 1}, "childForceExpandWidth": false}})",
         {kMax + 1 + 300, 100}, {{kMax, 0}, {kMax, 0}, {kMax, 0}}},
        {R"({"VerticalLayoutGroup": {"padding": {"top": 2147483647, "bottom": 2147483647}, "childForceExpandHeight": false}})",
         {100, 2 * kMax + 300}, {{0, -kMax}, {0, -kMax}, {0, -kMax}}},
        {R"({"HorizontalLayoutGroup": {"padding": {"left": -2147483648, "right": -1}, "childForceExpandWidth": false}})",
         {-kMax - 2 + 300, 100}, {{-kMax, 0}, {-kMax, 0}, {-kMax, 0}}},
        {R"({"GridLayoutGroup": {"padding": {"left": 2147483647, "right": 2147483647}}})",
         {2 * kMax + 100, 300}, {{kMax, 0}, {kMax, -100}, {kMax, -200}}},
        // a count or a cell so large or small that the line count would overflow: every cell on one line
        {R"({"GridLayoutGroup": {"constraint": 1, "constraintCount": 2147483647}})",
         {100 * kMax, 100}, {{0, 0}, {100, 0}, {200, 0}}},
        {R"({"GridLayoutGroup": {"constraint": 2, "constraintCount": 2147483647, "startAxis": 1}})",
         {100, 100 * kMax}, {{0, 0}, {0, -100}, {0, -200}}},
        {R"({"GridLayoutGroup": {"cellSize": [1e-7, 100]}})", {1e-7f, 100}, {{0, 0}, {0, 0}, {0, 0}}},
    };
    // float sums of these sizes keep about seven digits
    const auto near = [](float expected) { return std::abs(expected) * 1e-6f + 1.0f; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        std::string text = std::string(R"({"name": "Group", "rect": {"size": [500, 500]}, "components": [)") +
                           c.component + R"(], "children": [)" +
                           R"({"name": "a", "rect": {"size": [100, 100]}}, {"name": "b", "rect": {"size": [100, 100]}},)" +
                           R"({"name": "c", "rect": {"size": [100, 100]}}]})";
        std::string error;
        auto page = tmpl::Template::Parse(text, &error);
        ASSERT_TRUE(page) << error;
        GameObject* go = page->Instantiate(canvasObject, &error);
        ASSERT_NE(go, nullptr) << error;
        ForceRebuildLayoutImmediate(AsRect(go->GetTransform()));
        auto* group = go->GetComponent<LayoutGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_NEAR(group->MinWidth(), c.min.x, near(c.min.x));
        EXPECT_NEAR(group->MinHeight(), c.min.y, near(c.min.y));
        std::vector<glm::vec2> corners = Corners(AsRect(go->GetTransform()));
        ASSERT_EQ(corners.size(), c.corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].x, c.corners[i].x, near(c.corners[i].x)) << i;
            EXPECT_NEAR(corners[i].y, c.corners[i].y, near(c.corners[i].y)) << i;
        }
        Destroy(go);
        Frame();
    }
}

TEST_F(LayoutTest, AGridTemplateWithAZeroCountOrZeroSizeCellsLaysOutAsOneLine) {
    struct Case {
        const char* grid;
        std::vector<glm::vec2> corners;
    };
    const Case cases[] = {
        {R"({"constraint": 1, "constraintCount": 0})", {{0, 0}, {0, -100}, {0, -200}}},   // one column
        {R"({"constraint": 2, "constraintCount": -3})", {{0, 0}, {100, 0}, {200, 0}}},  // one row
        {R"({"constraint": 1, "constraintCount": 0, "startAxis": 1})", {{0, 0}, {0, -100}, {0, -200}}},
        // cells that take no room all fit on the first line
        {R"({"cellSize": [0, 0]})", {{0, 0}, {0, 0}, {0, 0}}},
        {R"({"cellSize": [0, 0], "startAxis": 1})", {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        std::string text = std::string(R"({"name": "Grid", "rect": {"size": [500, 500]}, "components": [{"GridLayoutGroup": )") +
                           c.grid + R"(}], "children": [{"name": "a", "rect": {}}, {"name": "b", "rect": {}}, {"name": "c", "rect": {}}]})";
        std::string error;
        auto page = tmpl::Template::Parse(text, &error);
        ASSERT_TRUE(page) << error;
        GameObject* grid = page->Instantiate(canvasObject, &error);
        ASSERT_NE(grid, nullptr) << error;
        UpdateCanvases();
        EXPECT_EQ(Corners(AsRect(grid->GetTransform())), c.corners);
        Destroy(grid);
        Frame();
    }
}

}  // namespace
}  // namespace eng::ui
