#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/changes.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_generation.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

struct Counters {
    std::uint64_t tree = changes::Tree();
    std::uint64_t plainPose = changes::Pose(0);
    std::uint64_t rectPose = changes::Pose(RectTransform::kRectPoses);
    std::uint64_t settings = SettingsGeneration();
    bool operator==(const Counters&) const = default;
};

// A page with what layouts, draw order and hits read: groups, a fitted label, a mask,
// a nested canvas with its own order and a faded group.
class UiCacheTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fonts::SetDefault(std::make_shared<FixedAdvanceFont>(12.0f, 24.0f));
        auto* column = MakeRect(canvasObject, "Column", {0, 0}, {400, 1200});
        auto* group = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(4);
        group->SetChildControlSize(true, false);
        for (int i = 0; i < 6; ++i) {
            auto* cell = MakeImage(column->GetGameObject(), "Cell" + std::to_string(i), {0, 0}, {400, 80});
            cell->GetGameObject()->AddComponent<Button>();
        }
        auto* label = MakeRect(canvasObject, "Label", {0, 800}, {300, 40});
        label->GetGameObject()->AddComponent<Text>()->SetText("Hello there");
        label->GetGameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        auto* viewport = MakeRect(canvasObject, "Viewport", {300, -700}, {200, 200});
        viewport->GetGameObject()->AddComponent<RectMask>();
        MakeImage(viewport->GetGameObject(), "Clipped", {0, 0}, {400, 400});
        auto* popup = MakeRect(canvasObject, "Popup", {-300, -700}, {200, 200});
        auto* nested = popup->GetGameObject()->AddComponent<Canvas>();
        nested->SetOverrideSorting(true);
        nested->SetSortingOrder(5);
        popup->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        MakeImage(popup->GetGameObject(), "PopupBack");
        UpdateCanvases();
        UpdateCanvases();
    }

    std::string TopAt(glm::vec2 screen) {
        std::vector<RaycastResult> hits;
        eventSystem->RaycastAll(screen, hits);
        return hits.empty() ? std::string("-") : hits.front().gameObject->Name();
    }
};

TEST_F(UiCacheTest, ASettledPageChangesNothingThatItsCachesRead) {
    const Counters before;
    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;
    for (int frame = 0; frame < 3; ++frame) {
        UpdateCanvases();
        TopAt(Screen({0, 0}));
        BuildDrawList(items, scratch);
        Frame();
    }
    const Counters after;
    EXPECT_EQ(after.tree, before.tree);
    EXPECT_EQ(after.plainPose, before.plainPose);
    EXPECT_EQ(after.rectPose, before.rectPose);
    EXPECT_EQ(after.settings, before.settings);
}

// Every change a hit test must see at once, with no layout pass between: the walk it
// reads is kept, so each of these has to make it stale.
TEST_F(UiCacheTest, HitTestsSeeEveryChangeAtOnce) {
    struct Case {
        const char* name;
        glm::vec2 offset;  // from the canvas centre
        const char* before;
        const char* after;
        std::function<void()> change;
    };
    auto find = [](const char* name) { return GameObject::Find(name); };
    auto rect = [&](const char* name) { return AsRect(find(name)->GetTransform()); };
    const std::vector<Case> cases = {
        {"moved onto the point", {-450, 550}, "-", "Cell0", [&] { rect("Column")->SetAnchoredPosition({-400, 0}); }},
        {"grown over the point", {250, 800}, "-", "Label",
         [&] { find("Label")->GetComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
               rect("Label")->SetSizeDelta({600, 40}); rect("Label")->SetAnchoredPosition({0, 800}); }},
        {"deactivated", {-300, -700}, "PopupBack", "-", [&] { find("Popup")->SetActive(false); }},
        {"destroyed", {-300, -700}, "PopupBack", "-", [&] { DestroyImmediate(find("PopupBack")); }},
        {"turned edge on", {-260, -700}, "PopupBack", "-",
         [&] { rect("Popup")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))); }},
        {"mask moved off its child's edge", {390, -700}, "Clipped", "-", [&] { rect("Viewport")->SetAnchoredPosition({200, -700}); }},
        {"group stops blocking", {-300, -700}, "PopupBack", "-",
         [&] { find("Popup")->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"raycaster switched off", {0, 560}, "Cell0", "-",
         [&] { canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
        {"a later sibling raised over", {-300, -700}, "PopupBack", "Cover",
         [&] {
             find("Popup")->GetComponent<Canvas>()->SetEnabled(false);
             MakeImage(canvasObject, "Cover", {-300, -700})->GetTransform()->SetAsFirstSibling();
             find("Popup")->GetTransform()->SetAsFirstSibling();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(TopAt(Screen(c.offset)), c.before);
        c.change();
        EXPECT_EQ(TopAt(Screen(c.offset)), c.after);
    }
}

// A camera's own settings are no scene change, yet they move what is under a point.
TEST_F(UiCacheTest, HitTestsFollowTheCameraSettings) {
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<UiCamera>();
    camera->SetOrthographicSize(50.0f);
    auto* world = GameObject::CreateWith<RectTransform>("World");
    world->GetTransform()->SetPosition({0, 0, 10});
    auto* worldCanvas = world->AddComponent<Canvas>();
    worldCanvas->SetRenderMode(RenderMode::WorldSpace);
    worldCanvas->SetWorldCamera(camera);
    world->AddComponent<GraphicRaycaster>();
    AsRect(world->GetTransform())->SetSizeDelta({1, 1});
    MakeImage(world, "Sign", {0, 0}, {1, 1});
    canvasObject->SetActive(false);
    // fifty units each way from the centre: the unit sign spans under ten pixels each way
    EXPECT_EQ(TopAt({540 + 5, 960}), "Sign");
    EXPECT_EQ(TopAt({540 + 60, 960}), "-");
    // zoomed in to five, it spans 96
    camera->SetOrthographicSize(5.0f);
    EXPECT_EQ(TopAt({540 + 60, 960}), "Sign");
}

// 3D objects count their moves apart from the rects; a canvas that hangs under one, and
// the camera it is seen through, still move what is under a point.
TEST_F(UiCacheTest, HitTestsFollowTheObjectsAndCamerasAboveACanvas) {
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<UiCamera>();
    auto* holder = GameObject::Create("Holder");
    holder->GetTransform()->SetPosition({0, 0, 10});
    auto* world = GameObject::CreateWith<RectTransform>("World", holder);
    auto* worldCanvas = world->AddComponent<Canvas>();
    worldCanvas->SetRenderMode(RenderMode::WorldSpace);
    worldCanvas->SetWorldCamera(camera);
    world->AddComponent<GraphicRaycaster>();
    MakeImage(world, "Sign", {0, 0}, {1, 1});
    canvasObject->SetActive(false);
    const glm::vec2 centre(540, 960);
    const glm::vec2 aside = centre + glm::vec2(192 * 2, 0);  // two units right at five units each way
    EXPECT_EQ(TopAt(centre), "Sign");
    holder->GetTransform()->SetPosition({2, 0, 10});
    EXPECT_EQ(TopAt(centre), "-");
    EXPECT_EQ(TopAt(aside), "Sign");
    cameraObject->GetTransform()->SetPosition({2, 0, 0});
    EXPECT_EQ(TopAt(centre), "Sign");
    EXPECT_EQ(TopAt(aside), "-");
}

TEST_F(UiCacheTest, TheDrawListReadsFadesAndSpritesAsTheyAreNow) {
    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;
    BuildDrawList(items, scratch);
    const size_t shown = items.size();
    auto* cell = GameObject::Find("Cell0")->GetComponent<Image>();
    cell->SetAlpha(0.0f);
    BuildDrawList(items, scratch);
    EXPECT_EQ(items.size(), shown - 1);
    cell->SetAlpha(0.5f);
    cell->SetColor({1, 0, 0, 0.5f});
    BuildDrawList(items, scratch);
    ASSERT_EQ(items.size(), shown);
    auto drawn = std::find_if(items.begin(), items.end(), [cell](const DrawItem& d) { return d.graphic == cell; });
    ASSERT_NE(drawn, items.end());
    EXPECT_EQ(drawn->color, glm::vec4(1, 0, 0, 0.5f));
    // the popup's group halves what its image draws
    auto* back = GameObject::Find("PopupBack")->GetComponent<Image>();
    auto popup = std::find_if(items.begin(), items.end(), [back](const DrawItem& d) { return d.graphic == back; });
    ASSERT_NE(popup, items.end());
    EXPECT_FLOAT_EQ(popup->color.a, 0.5f);
}

// A settled page skips its layout pass; what a pass would undo is still undone.
TEST_F(UiCacheTest, LayoutsStillAnswerEveryChangeAfterSettling) {
    auto* cell = AsRect(GameObject::Find("Cell2")->GetTransform());
    const glm::vec2 placed = cell->AnchoredPosition();
    cell->SetAnchoredPosition(placed + glm::vec2(0, 30));  // a group owns its children's places
    UpdateCanvases();
    EXPECT_EQ(cell->AnchoredPosition(), placed);

    auto* label = AsRect(GameObject::Find("Label")->GetTransform());
    const float width = label->Size().x;
    GameObject::Find("Label")->GetComponent<Text>()->SetText("Hello there, a longer line");
    UpdateCanvases();
    EXPECT_GT(label->Size().x, width);

    GameObject::Find("Column")->GetComponent<VerticalLayoutGroup>()->SetSpacing(20);
    UpdateCanvases();
    EXPECT_LT(cell->AnchoredPosition().y, placed.y);  // wider gaps above push it down
}

}  // namespace
}  // namespace eng::ui
