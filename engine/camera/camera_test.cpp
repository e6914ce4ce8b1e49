/*
 * Pins down the camera's screen origin and axes, the round trip between world and screen, the
 * meaning of orthographic size, and the drawing order with the choice of main camera. The
 * projection tests set a 720 by 1280 screen before they measure, since pixel results depend on it.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class CameraTest : public testing::AppFixture {
protected:
    Camera* Make(bool ortho, glm::vec3 pos) {
        GameObject* go = GameObject::Create("Cam");
        go->GetTransform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        return cam;
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenCentreLooksAlongForwardWithOriginBottomLeft) {
    screen::SetSize(720, 1280);
    for (bool ortho : {false, true}) {
        Camera* cam = Make(ortho, {0, 0, -10});
        // Half of 720 by 1280 is (360, 640), and the camera at z -10 is 10 units from the origin.
        ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {360, 640, 10});
        ExpectNear(cam->ScreenPointToRay({360, 640}).direction, {0, 0, 1});
        // a point up and to the right of the axis lands up and to the right on screen
        glm::vec3 s = cam->WorldToScreenPoint({1, 1, 0});
        // Only the side is checked, as the offset in pixels differs between the two projections.
        EXPECT_GT(s.x, 360.0f);
        EXPECT_GT(s.y, 640.0f);
    }
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    screen::SetSize(720, 1280);
    for (bool ortho : {false, true}) {
        Camera* cam = Make(ortho, {1, 2, -8});
        cam->GetTransform()->SetEulerAngles({20, -30, 0});
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, -1, 3), glm::vec3(-1, 4, 1)}) {
            glm::vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            // the ray through the point's screen position passes through the point
            Ray ray = cam->ScreenPointToRay(glm::vec2(s));
            ExpectNear(glm::cross(ray.direction, p - ray.origin), {0, 0, 0}, 2e-3f);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    screen::SetSize(720, 1280);
    Camera* cam = Make(true, {0, 0, -10});
    cam->SetOrthographicSize(24);
    // The view spans -24 to 24, so its ends map to the top and bottom pixel edges, 1280 and 0.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 24, 0}).y, 1280.0f, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -24, 0}).y, 0.0f, 1e-2f);
}

TEST_F(CameraTest, CamerasDrawByDepthAndMainPrefersTheMarkedOne) {
    Camera* a = Make(false, {});
    Camera* b = Make(false, {});
    a->SetDepth(5);
    b->SetDepth(-1);
    std::vector<Camera*> all;
    Camera::AllCameras(all);
    // The exact count needs a start with no other camera enabled.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    // Neither is marked yet, so the lowest depth decides; once a is marked, the mark outranks
    // depth.
    EXPECT_EQ(Camera::Main(), b);
    a->SetMain(true);
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    // AllCameras replaces the vector's contents, so the two earlier entries don't add to the
    // count.
    Camera::AllCameras(all);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace eng
