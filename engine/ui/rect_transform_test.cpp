#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_test_util.h"
#include "engine/scene/world.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class RectTest : public UiTest {
protected:
    // A 400 x 200 parent with its pivot at the lower left, so its rect runs from 0,0.
    RectTransform* Parent() {
        auto* p = MakeRect(canvasObject, "Parent", {0, 0}, {400, 200});
        p->SetPivot({0, 0});
        return p;
    }
};

TEST_F(RectTest, RectFollowsAnchorsPivotAndSizeDelta) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;          // in the child's own space
        glm::vec2 local;    // local position in the parent's space
    };
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50},
         {200, 100}},
        {"pivot at the corner shifts the rect, not the position", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50},
         {10, 20}, {0, -50, 100, 50}, {210, 120}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200},
         {200, 100}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80, 380, 160},
         {200, 100}},
        {"stretched across the top edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -5}, {-200, -30, 400, 30},
         {200, 195}},
        {"top-left anchored cell", {0, 1}, {0, 1}, {0, 1}, {80, 60}, {12, -8}, {0, -60, 80, 60}, {12, 192}},
    };
    auto* parent = Parent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* child = MakeRect(parent->GetGameObject(), "Child");
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(child->GetRect(), c.rect);
        EXPECT_EQ(glm::vec2(child->LocalPosition()), c.local);
    }
}

TEST_F(RectTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
    auto* parent = Parent();
    auto* topRight = MakeRect(parent->GetGameObject(), "TopRight", {0, 0}, {50, 50});
    topRight->SetAnchors({1, 1}, {1, 1});
    topRight->SetAnchoredPosition({-25, -25});
    auto* fill = MakeRect(parent->GetGameObject(), "Fill", {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {1, 1});
    auto* grandChild = MakeRect(fill->GetGameObject(), "Inner", {0, 0}, {-10, -10});
    grandChild->SetAnchors({0, 0}, {1, 1});

    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(glm::vec2(topRight->LocalPosition()), glm::vec2(575, 275));
    EXPECT_EQ(topRight->AnchoredPosition(), glm::vec2(-25, -25));
    EXPECT_EQ(fill->Size(), glm::vec2(600, 300));
    EXPECT_EQ(grandChild->Size(), glm::vec2(590, 290));
}

TEST_F(RectTest, LocalAndAnchoredPositionsReadWhatTheOtherWrote) {
    auto* parent = Parent();
    auto* page = MakeRect(parent->GetGameObject(), "Page", {0, 0}, {0, 0});
    page->SetAnchors({0, 0}, {1, 1});
    // a slide moves local x, a bob moves anchored y, on the same rect
    page->SetLocalPosition({page->LocalPosition().x + 1000, page->LocalPosition().y, 0});
    page->SetAnchoredPosition({page->AnchoredPosition().x, 30});
    EXPECT_EQ(page->AnchoredPosition(), glm::vec2(1000, 30));
    EXPECT_EQ(glm::vec2(page->LocalPosition()), glm::vec2(1200, 130));
}

TEST_F(RectTest, OffsetsMoveOneCornerOnly) {
    auto* parent = Parent();
    auto* r = MakeRect(parent->GetGameObject(), "R", {0, 0}, {0, 0});
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    EXPECT_EQ(r->Size(), glm::vec2(360, 140));
    EXPECT_EQ(r->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->OffsetMax(), glm::vec2(-30, -40));
    r->SetInsetAndSizeFromParentEdge(Edge::Top, 15, 50);
    EXPECT_EQ(r->Size().y, 50);
    EXPECT_EQ(r->LocalPosition().y + r->GetRect().Max().y, 185);
}

TEST_F(RectTest, ACopyUnderAnotherParentKeepsItsAnchoredValues) {
    auto* parent = Parent();
    auto* cell = MakeRect(parent->GetGameObject(), "Cell", {0, 0}, {80, 40});
    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetAnchoredPosition({10, -10});
    auto* other = MakeRect(canvasObject, "Other", {0, 0}, {1000, 1000});
    GameObject* copy = Instantiate(*cell->GetGameObject(), other->GetGameObject());
    auto* rc = AsRect(copy->GetTransform());
    EXPECT_EQ(rc->AnchoredPosition(), glm::vec2(10, -10));
    EXPECT_EQ(glm::vec2(rc->LocalPosition()), glm::vec2(-500 + 10, 500 - 10));
}

TEST_F(RectTest, ARectPlacedThroughItsTransformBeforeAnyLayoutStaysWherePut) {
    auto* parent = Parent();
    auto* cell = MakeRect(parent->GetGameObject(), "Cell", {0, 0}, {80, 40});
    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetAnchoredPosition({10, -10});
    auto* other = MakeRect(canvasObject, "Other", {100, 100}, {1000, 1000});
    other->SetPivot({0.2f, 0.7f});
    struct Case {
        const char* name;
        bool copy, worldPositionStays, world;
    };
    const Case cases[] = {
        {"copy placed at a world point", true, false, true},
        {"copy keeping its world pose, then placed", true, true, true},
        {"copy placed by local position", true, false, false},
        {"new rect placed at a world point", false, false, true},
        {"new rect placed by local position", false, false, false},
    };
    const glm::vec3 where(300, 400, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = c.copy ? Instantiate(*cell->GetGameObject(), other->GetGameObject(), c.worldPositionStays)
                                : GameObject::CreateWith<RectTransform>("Made", other->GetGameObject());
        auto* rect = AsRect(go->GetTransform());
        if (c.world) {
            rect->SetPosition(where);
        } else {
            rect->SetLocalPosition(where);
        }
        glm::vec2 anchored = rect->AnchoredPosition();
        Frame();
        glm::vec3 placed = c.world ? rect->Position() : rect->LocalPosition();
        EXPECT_NEAR(placed.x, where.x, 1e-3);
        EXPECT_NEAR(placed.y, where.y, 1e-3);
        EXPECT_EQ(rect->AnchoredPosition(), anchored);
    }
    // placed and not yet read when its parent resizes: it is still where it was put
    auto* unread = AsRect(GameObject::CreateWith<RectTransform>("Unread", other->GetGameObject())->GetTransform());
    unread->SetPosition(where);
    other->SetSizeDelta({600, 1200});
    EXPECT_NEAR(unread->Position().x, where.x, 1e-3);
    EXPECT_NEAR(unread->Position().y, where.y, 1e-3);
    // left alone, a copy keeps its anchored values under its new parent
    auto* untouched = AsRect(Instantiate(*cell->GetGameObject(), other->GetGameObject())->GetTransform());
    EXPECT_EQ(untouched->AnchoredPosition(), glm::vec2(10, -10));
}

TEST_F(RectTest, ScreenPointsMapIntoRectsOnOverlayAndCameraCanvases) {
    auto* button = MakeRect(canvasObject, "Button", {100, -200}, {200, 100});
    glm::vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*button, Screen({150, -180}), nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 20, 1e-3);
    EXPECT_TRUE(RectangleContainsScreenPoint(*button, Screen({199, -151}), nullptr));
    EXPECT_FALSE(RectangleContainsScreenPoint(*button, Screen({201, -200}), nullptr));

    // the same layout seen through an orthographic UI camera
    auto* camObject = GameObject::Create("UICamera");
    camObject->GetTransform()->SetPosition({0, 0, -50});
    auto* camera = camObject->AddComponent<UiCamera>();
    camera->SetOrthographicSize(9.6f);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    UpdateCanvases();
    EXPECT_NEAR(canvasObject->GetTransform()->LocalScale().x, 0.01f, 1e-6);
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*button, Screen({150, -180}), camera, local));
    EXPECT_NEAR(local.x, 50, 1e-2);
    EXPECT_NEAR(local.y, 20, 1e-2);
    glm::vec2 back = WorldToScreenPoint(camera, button->Position());
    EXPECT_NEAR(back.x, 640, 1e-2);
    EXPECT_NEAR(back.y, 760, 1e-2);
}

TEST_F(RectTest, ScalerMatchesTheReferenceWidthSoTallScreensGainHeight) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 design;
    };
    const Case cases[] = {{{1080, 1920}, {1080, 1920}}, {{1080, 2400}, {1080, 2400}}, {{720, 1600}, {1080, 2400}},
                          {{1536, 2048}, {1080, 1440}}};
    for (const auto& c : cases) {
        SetScreenSize(c.screen);
        UpdateCanvases();
        auto* rect = AsRect(canvasObject->GetTransform());
        EXPECT_NEAR(rect->Size().x, c.design.x, 1e-2);
        EXPECT_NEAR(rect->Size().y, c.design.y, 1e-2);
        EXPECT_NEAR(rect->LocalScale().x, c.screen.x / 1080.0f, 1e-5);
    }
}

}  // namespace
}  // namespace eng::ui

namespace eng::ui {
namespace {

TEST_F(RectTest, TweensMoveAnchoredValuesAndDieWithTheirRect) {
    auto* rect = MakeRect(canvasObject, "Bob", {0, 100}, {50, 50});
    tweens::AnchorPosY(rect, 130, 0.5f).SetEase(tween::Ease::Linear);
    auto* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0);
    tweens::FillAmount(image, 1, 1.0f).SetEase(tween::Ease::Linear);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_NEAR(rect->AnchoredPosition().y, 115, 0.5);
    EXPECT_NEAR(image->FillAmount(), 0.25f, 0.02f);
    Destroy(rect->GetGameObject());
    Frame();
    Frame();  // nothing runs on the destroyed rect
    EXPECT_EQ(tween::CountFor(rect), 0);
}

}  // namespace
}  // namespace eng::ui
