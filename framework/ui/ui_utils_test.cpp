/*
 * Tests the UI helpers against a built page world with a real canvas, camera and event system. The
 * fixture builds the world, steps a frame and updates the canvases before each test, and Rect
 * supplies elements of a known size. Coordinates are checked by round trips rather than fixed
 * screen values, and the tweens by advancing time to points before and after their expected end.
 */
#include "framework/ui/ui_utils.h"

#include <gtest/gtest.h>

#include "engine/input/inject.h"
#include "engine/scene/layers.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"

namespace Orvane {
namespace {

class UiUtilsTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        world.Build();
        // A fatal check, because Canvas, Camera and the tests dereference the frame without
        // looking.
        ASSERT_NE(world.frame, nullptr);
        StepFrames(1);
        eng::ui::UpdateCanvases();
    }
    eng::ui::Canvas* Canvas() { return world.frame->GetComponent<eng::ui::Canvas>(); }
    eng::ui::UiCamera* Camera() { return world.frame->GetComponent<UIRoot>()->UICamera(); }
    eng::ui::RectTransform* Rect(const std::string& name, eng::GameObject* parent, glm::vec2 pos) {
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>(name, parent);
        auto* rect = eng::ui::AsRect(go->GetTransform());
        // The fixed 200 x 100 size is what the aspect test below starts from.
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition(pos);
        return rect;
    }
    UIManager& M() { return UIManager::instance(); }
    testing::PageWorld world;
};

TEST_F(UiUtilsTest, APointOnAPageComesBackThroughTheCameraToTheSameLocalPoint) {
    ASSERT_NE(Camera(), nullptr);
    eng::GameObject* panel = M().uiLayer()->Layer(LayerType::Panel);
    auto* target = Rect("Target", panel, {120, -340});
    auto* element = Rect("Element", panel, {0, 0});
    // Run again after adding elements, so their positions are up to date before they are
    // projected.
    eng::ui::UpdateCanvases();
    glm::vec3 local = Utils::GetScreenPos(target->GetGameObject(), Camera(), element, Canvas(), Camera());
    // The target and the element share a parent, so the point in the parent's space must equal the
    // target's own local position.
    glm::vec3 expected = target->LocalPosition();
    EXPECT_NEAR(local.x, expected.x, 0.05f);
    EXPECT_NEAR(local.y, expected.y, 0.05f);
    EXPECT_EQ(local.z, 0.0f);

    // and to the world again, shifted by half a width when the fill is full
    glm::vec3 back = Utils::UIToWorld(target, Camera(), Camera(), 0.5f, 0.0f);
    glm::vec3 world = target->Position();
    EXPECT_NEAR(back.x, world.x, 0.05f);
    EXPECT_NEAR(back.y, world.y, 0.05f);
    glm::vec3 shifted = Utils::UIToWorld(target, Camera(), Camera(), 1.0f, 200.0f);
    glm::vec2 s0 = eng::ui::WorldToScreenPoint(Camera(), back);
    glm::vec2 s1 = eng::ui::WorldToScreenPoint(Camera(), shifted);
    // (1 - 0.5) x 200 is 100 screen units to the right, with y unchanged.
    EXPECT_NEAR(s1.x - s0.x, 100.0f, 0.05f);
    EXPECT_NEAR(s1.y, s0.y, 0.05f);
}

TEST_F(UiUtilsTest, AnOverlayCanvasGivesTheScreenPointAndAMissingObjectGivesZero) {
    auto* overlayObject = eng::GameObject::CreateWith<eng::ui::RectTransform>("Overlay");
    auto* overlay = overlayObject->AddComponent<eng::ui::Canvas>();
    auto* thing = eng::GameObject::Create("Thing");
    thing->GetTransform()->SetPosition({1.0f, 2.0f, 30.0f});
    // The overlay case needs neither an element nor a UI camera, so both are null. The returned z
    // keeps the depth, which the next line needs to get back to the world point.
    glm::vec3 screen = Utils::GetScreenPos(thing, Camera(), nullptr, overlay, nullptr);
    glm::vec3 again = Camera()->ScreenToWorldPoint(glm::vec2(screen), screen.z);
    EXPECT_NEAR(again.x, 1.0f, 1e-3f);
    EXPECT_NEAR(again.y, 2.0f, 1e-3f);
    EXPECT_EQ(Utils::GetScreenPos(nullptr, Camera(), nullptr, overlay, nullptr), glm::vec3(0.0f));
    EXPECT_TRUE(Log().Contains("转换目标为空"));
}

TEST_F(UiUtilsTest, ThePointerIsOverAPageOnUiHitsAndWhileInputIsBlocked) {
    EXPECT_FALSE(Utils::IsPointerOverPage());
    auto* hit = Rect("Hit", M().uiLayer()->Layer(LayerType::Panel), {0, 0});
    hit->GetGameObject()->SetLayer(eng::layers::NameToLayer("UI"));
    // The image gives the ray something to hit; a bare rect has no graphic.
    hit->GetGameObject()->AddComponent<eng::ui::Image>();
    eng::input::InjectPointerMove({540, 960});
    StepFrames(1);
    EXPECT_TRUE(Utils::IsPointerOverPage());
    EXPECT_TRUE(Utils::IsPointerOverSceneObject());
    eng::input::InjectPointerMove({10, 10});
    StepFrames(1);
    EXPECT_FALSE(Utils::IsPointerOverPage());
    // The pointer stays at (10, 10), where the check above found nothing, so the true below comes
    // from the disabled event system and not from a hit.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_ScreenBlock);
    StepFrames(1);
    EXPECT_TRUE(Utils::IsPointerOverPage());
}

TEST_F(UiUtilsTest, TheNumberRollShowsOneDecimalInItsShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // 12.25, 0.25 and 0.75 are exact in binary and are true ties: 122.5 goes to 122, 2.5 to 2 and
    // 7.5 to 8. 12.35 is stored slightly above its decimal value, so it rounds up. 99.96 reaches
    // 100 and shows no decimal.
    for (const Case& c :
         {Case{12.0f, "12%"}, Case{12.25f, "12.2%"}, Case{12.35f, "12.4%"}, Case{-0.04f, "0%"},
          Case{0.25f, "0.2%"}, Case{0.75f, "0.8%"}, Case{99.96f, "100%"}}) {
        EXPECT_EQ(Utils::NumberRollText(c.value, "%"), c.text) << c.value;
    }
    auto* label = Rect("Label", world.frame, {0, 0})->GetGameObject()->AddComponent<eng::ui::Text>();
    bool done = false;
    Utils::DoTextNumberRoll(0.0f, 50.0f, "", 0.5f, label, [&] { done = true; });
    AdvanceTime(0.25f);
    EXPECT_FALSE(done);
    // 0.55 s in total, just past the 0.5 s roll.
    AdvanceTime(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(label->GetText(), "50");
}

TEST_F(UiUtilsTest, TenStarsFlyAndTheLastOneFinishes) {
    eng::GameObject* panel = M().uiLayer()->Layer(LayerType::Panel);
    auto* from = Rect("From", panel, {-300, 0});
    auto* to = Rect("To", panel, {300, 500});
    auto* star = eng::GameObject::CreateWith<eng::ui::RectTransform>("Star");
    int arrived = 0, finished = 0;
    // The 3 and 9 are ignored by the function, so ten stars are still expected.
    Utils::SpawnStars(
        from, to, *star, 3, 9, [&] { ++arrived; }, [&] { ++finished; });
    // One child the layer already had, then From and To, then the ten stars. The template has no
    // parent and is not counted.
    EXPECT_EQ(panel->ChildCount(), 1 + 2 + 10);
    AdvanceTime(0.55f);
    // About five stars should have landed by 0.55 s. The wide bounds allow for the frame steps.
    EXPECT_GT(arrived, 3);
    EXPECT_LT(arrived, 10);
    AdvanceTime(0.6f);
    EXPECT_EQ(arrived, 10);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiUtilsTest, SizesKeepTheirAspectAndTextsBecomeSpriteTags) {
    auto* rect = Rect("R", world.frame, {0, 0});
    Utils::SetWidthAndMaintainAspect(rect, 400);
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(400, 200));
    EXPECT_EQ(Utils::TextToSpriteText("12"), "<sprite name=\"1\"><sprite name=\"2\">");
    // A three-byte character must stay whole inside one tag.
    EXPECT_EQ(Utils::TextToSpriteText("x五"), "<sprite name=\"x\"><sprite name=\"五\">");
}

}  // namespace
}  // namespace Orvane
