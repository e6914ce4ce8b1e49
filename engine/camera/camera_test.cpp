#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class CameraTest : public testing::AppFixture {
protected:
    static Camera* Make(bool orthographic) {
        GameObject* o = GameObject::Create("Camera");
        o->GetTransform()->SetPosition({1, 2, -10});
        o->GetTransform()->SetEulerAngles({10, 20, 0});
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographic(orthographic);
        c->SetOrthographicSize(4.0f);
        c->SetFieldOfView(50.0f);
        return c;
    }
};

TEST_F(CameraTest, TheCentreRayRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Camera* c = Make(ortho);
        Ray ray = c->ScreenPointToRay({540, 960});
        glm::vec3 forward = c->GetTransform()->Forward();
        EXPECT_NEAR(glm::distance(ray.direction, forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(ray.origin, c->GetTransform()->Position() + forward * 0.3f), 0.0f, 1e-5f);
        DestroyImmediate(c->GetGameObject());
    }
}

TEST_F(CameraTest, ScreenPointsAndWorldPointsRoundTripAndRaysPassThroughThem) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Camera* c = Make(ortho);
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 5), glm::vec3(-2, 4, 20)}) {
            glm::vec3 screen = c->WorldToScreenPoint(world);
            EXPECT_NEAR(glm::distance(c->ScreenToWorldPoint(screen), world), 0.0f, 1e-3f);
            Ray ray = c->ScreenPointToRay(glm::vec2(screen));
            glm::vec3 along = world - ray.origin;
            EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f);
        }
        // the projection the renderer uses puts the same point at the same pixel
        glm::vec3 world(3, -1, 5);
        glm::vec4 clip = c->ProjectionMatrix() * c->ViewMatrix() * glm::vec4(world, 1.0f);
        glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1080, 1920);
        glm::vec3 screen = c->WorldToScreenPoint(world);
        EXPECT_NEAR(pixel.x, screen.x, 0.05f);
        EXPECT_NEAR(pixel.y, screen.y, 0.05f);
        DestroyImmediate(c->GetGameObject());
    }
}

TEST_F(CameraTest, AnOrthographicCameraShowsItsSizeAcrossHalfTheHeight) {
    Camera* c = Make(true);
    c->GetTransform()->SetPosition({0, 0, 0});
    c->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(screen::SetSize(1000, 2000));
    EXPECT_NEAR(c->ScreenPointToRay({500, 2000}).origin.y, 4.0f, 1e-5f);
    EXPECT_NEAR(c->ScreenPointToRay({1000, 1000}).origin.x, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace eng
