#include <gtest/gtest.h>

#include <set>

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

struct Row {
    int id = 0;
};

class RowCell : public ListCell<Row> {
public:
    RowCell() = default;
    RowCell(const RowCell&) = default;
    void Initialize() override { ++initialised; }
    void UpdateContent(const Row& row) override {
        shown = row.id;
        selected = Context().SelectedIndex == Index();
        ++updates;
    }
    int shown = -1;
    bool selected = false;
    int initialised = 0;
    int updates = 0;
};

class RowList : public RecyclingList<Row> {
public:
    RowList() = default;
    RowList(const RowList&) = default;
};

// Refreshes its own list whenever it is shown, so the list makes further cells
// while it is still placing this one.
class RefreshingCell : public ListCell<Row> {
public:
    RefreshingCell() = default;
    RefreshingCell(const RefreshingCell&) = default;
    void UpdateContent(const Row& row) override { shown = row.id; }
    int shown = -1;

protected:
    void OnEnable() override {
        GameObject* content = GetGameObject()->Parent();
        if (content == nullptr || content->Parent() == nullptr) return;
        if (auto* list = content->Parent()->GetComponent<RowList>()) list->Refresh();
    }
};

class ListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ComponentRegistry::Register<RowCell>("RowCell");
        ComponentRegistry::Register<RowList>("RowList");
        ComponentRegistry::Register<RefreshingCell>("RefreshingCell");
        auto* view = MakeRect(canvasObject, "Scroll View", {0, 0}, {300, 550});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        auto* content = MakeRect(view->GetGameObject(), "Content", {0, 0}, {300, 0});
        scroll->SetContent(content);
        auto* templ = MakeImage(view->GetGameObject(), "Cell", {0, 0}, {280, 100})->GetGameObject();
        templ->AddComponent<RowCell>();
        templ->SetActive(false);
        list = view->GetGameObject()->AddComponent<RowList>();
        list->SetCellTemplate(templ);
        std::vector<Row> rows;
        for (int i = 0; i < 40; ++i) rows.push_back({1000 + i});
        list->UpdateData(rows);
        Frame();
    }

    // Row id each active cell shows, keyed by the row's top edge in the view.
    std::map<int, int> Shown() {
        std::map<int, int> out;
        auto* content = scroll->Content();
        for (int i = 0; i < content->ChildCount(); ++i) {
            auto* go = content->GetChild(i)->GetGameObject();
            if (!go->ActiveSelf()) continue;
            auto* cell = go->GetComponent<RowCell>();
            float top = -AsRect(go->GetTransform())->AnchoredPosition().y - list->ScrollOffset();
            out[static_cast<int>(std::lround(top))] = cell->shown;
        }
        return out;
    }

    ScrollRect* scroll = nullptr;
    RowList* list = nullptr;
};

TEST_F(ListTest, MakesOnlyTheCellsInViewAndReusesThemWhileScrolling) {
    EXPECT_EQ(list->CellCount(), 6);
    EXPECT_EQ(scroll->Content()->Size().y, 4000);
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 1000}, {100, 1001}, {200, 1002}, {300, 1003}, {400, 1004}, {500, 1005}}));

    std::set<GameObject*> made;
    for (int i = 0; i < scroll->Content()->ChildCount(); ++i) made.insert(scroll->Content()->GetChild(i)->GetGameObject());

    // drag the finger up by 1050; the first 50 only lift the press over the drag threshold
    input::InjectTouchBegin(0, Screen({0, 0}));
    Frame();
    for (int step = 1; step <= 21; ++step) {
        input::InjectTouchMove(0, Screen({0, 50.0f * step}));
        Frame();
    }
    scroll->SetInertia(false);
    input::InjectTouchEnd(0, Screen({0, 1050}));
    Frame();
    Frame();
    EXPECT_NEAR(list->ScrollOffset(), 1000, 0.5);
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 1010}, {100, 1011}, {200, 1012}, {300, 1013}, {400, 1014}, {500, 1015}}));
    // the rows that came into view are shown by the cells made for the first rows
    EXPECT_LE(list->CellCount(), 7);
    int reused = 0;
    for (int i = 0; i < scroll->Content()->ChildCount(); ++i) {
        GameObject* go = scroll->Content()->GetChild(i)->GetGameObject();
        if (go->ActiveSelf() && made.count(go) == 1) ++reused;
    }
    EXPECT_GE(reused, 5);
    for (int i = 0; i < scroll->Content()->ChildCount(); ++i) {
        EXPECT_EQ(scroll->Content()->GetChild(i)->GetGameObject()->GetComponent<RowCell>()->initialised, 1);
    }
}

TEST_F(ListTest, ScrollToPlacesTheRowByAlignmentAndSelectsIt) {
    struct Case {
        int index;
        ListAlignment alignment;
        float offset;
    };
    const Case cases[] = {
        {10, ListAlignment::Upper, 1000},
        {10, ListAlignment::Middle, 775},
        {10, ListAlignment::Lower, 550},
        {0, ListAlignment::Lower, 0},       // clamped at the head
        {39, ListAlignment::Upper, 3450},   // clamped at the tail
    };
    for (const auto& c : cases) {
        list->JumpTo(c.index, c.alignment);
        EXPECT_NEAR(list->ScrollOffset(), c.offset, 0.01) << c.index;
    }
    list->JumpTo(0, ListAlignment::Upper);
    list->ScrollTo(20, 0.5f, tween::Ease::Linear, ListAlignment::Upper);
    for (int i = 0; i < 15; ++i) Frame();  // a quarter second
    EXPECT_NEAR(list->ScrollOffset(), 1000, 40);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(list->ScrollOffset(), 2000, 0.01);
    EXPECT_EQ(list->Context().SelectedIndex, 20);
    auto* cell = list->CellFor(20)->GetComponent<RowCell>();
    EXPECT_TRUE(cell->selected);
    EXPECT_EQ(cell->shown, 1020);
    int clicked = -1;
    list->OnCellClicked([&](int i) { clicked = i; });
    cell->NotifyClicked();
    EXPECT_EQ(clicked, 20);
}

TEST_F(ListTest, FewerRowsHideSpareCellsAndPaddingMovesTheRows) {
    list->UpdateData({{1}, {2}});
    Frame();
    EXPECT_EQ(Shown(), (std::map<int, int>{{0, 1}, {100, 2}}));
    list->SetPaddingHead(30);
    list->SetSpacing(10);
    Frame();
    EXPECT_EQ(Shown(), (std::map<int, int>{{30, 1}, {140, 2}}));
    EXPECT_EQ(scroll->Content()->Size().y, 30 + 100 + 10 + 100);
    list->UpdateData({});
    Frame();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ListTest, ACellThatRefreshesItsListWhenShownLeavesEveryRowInItsCell) {
    auto* view = MakeRect(canvasObject, "Other View", {0, 0}, {300, 550});
    auto* other = view->GetGameObject()->AddComponent<ScrollRect>();
    other->SetHorizontal(false);
    other->SetContent(MakeRect(view->GetGameObject(), "Content", {0, 0}, {300, 0}));
    auto* templ = MakeImage(view->GetGameObject(), "Cell", {0, 0}, {280, 100})->GetGameObject();
    templ->AddComponent<RefreshingCell>();
    templ->SetActive(false);
    auto* refreshing = view->GetGameObject()->AddComponent<RowList>();
    refreshing->SetCellTemplate(templ);
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({1000 + i});
    refreshing->UpdateData(rows);
    Frame();
    EXPECT_EQ(refreshing->CellCount(), 6);
    for (int row = 0; row < 6; ++row) {
        GameObject* cell = refreshing->CellFor(row);
        ASSERT_NE(cell, nullptr) << row;
        auto* component = cell->GetComponent<RefreshingCell>();
        EXPECT_EQ(component->Index(), row);
        EXPECT_EQ(component->shown, 1000 + row);
        EXPECT_TRUE(cell->ActiveSelf());
    }
}

TEST_F(ListTest, ACopiedListsCellsReportToTheCopyAfterTheOriginalIsGone) {
    list->JumpTo(3, ListAlignment::Upper);
    Frame();
    GameObject* copyObject = Instantiate(*list->GetGameObject(), canvasObject);
    auto* copy = copyObject->GetComponent<RowList>();
    Frame();
    Destroy(list->GetGameObject());
    Frame();
    int clicked = -1;
    copy->OnCellClicked([&](int i) { clicked = i; });
    GameObject* cell = copy->CellFor(4);
    ASSERT_NE(cell, nullptr);
    auto* rowCell = cell->GetComponent<RowCell>();
    rowCell->NotifyClicked();
    EXPECT_EQ(clicked, 4);
    EXPECT_EQ(rowCell->shown, 1004);
}

}  // namespace
}  // namespace eng::ui
