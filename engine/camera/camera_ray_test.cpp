/*
 * Checks that a ray cast from a screen point passes through what is drawn there, for a turned
 * camera in both projections. World points go to the screen, back to the world and out along a
 * ray; then one point is projected by hand with the matrices and compared in pixels.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class CameraRayTest : public testing::AppFixture {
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

TEST_F(CameraRayTest, TapRaysPassThroughWhatIsDrawnUnderTheFinger) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Camera* c = Make(ortho);
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 5), glm::vec3(-2, 4, 20)}) {
            glm::vec3 screen = c->WorldToScreenPoint(world);
            EXPECT_NEAR(glm::distance(c->ScreenToWorldPoint(screen), world), 0.0f, 1e-3f);
            Ray ray = c->ScreenPointToRay(glm::vec2(screen));
            glm::vec3 along = world - ray.origin;
            // With a unit direction the cross product's length is the point's distance from the
            // ray's line.
            EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f);
        }
        // the projection the renderer uses puts the same point at the same pixel
        glm::vec3 world(3, -1, 5);
        glm::vec4 clip = c->ProjectionMatrix() * c->ViewMatrix() * glm::vec4(world, 1.0f);
        // Holds only while the screen is 1080 by 1920; the test relies on that size without
        // setting it.
        glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1080, 1920);
        glm::vec3 screen = c->WorldToScreenPoint(world);
        EXPECT_NEAR(pixel.x, screen.x, 0.05f);
        EXPECT_NEAR(pixel.y, screen.y, 0.05f);
        DestroyImmediate(c->GetGameObject());
    }
}

}  // namespace
}  // namespace eng
