// What the player sees of a level around its rules: the background behind the model.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset.h"
#include "engine/camera/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "framework/ui/ui_config.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/level/level_play_fixture.h"

namespace Orvane {
namespace {

class LevelLooksTest : public LevelPlayTest {
protected:
    void TearDown() override {
        UIConfig::SetFestivalState(nullptr, nullptr);
        LevelPlayTest::TearDown();
    }
};

TEST_F(LevelLooksTest, TheBackgroundIsTheLevelsPictureOrChristmasAndFillsTheScreenBehindTheModel) {
    struct Case {
        int level;
        bool christmas;
        int width, height;
        const char* picture;
        float scale;
    };
    const Case cases[] = {
        {1, false, 1080, 1920, "bg_guanqia_02", LevelManager::kBgScale},
        {2, false, 1080, 1920, "bg_guanqia_03", LevelManager::kBgScale},
        {3, false, 1080, 2520, "bg_guanqia_01", LevelManager::kBgScale},    // 9:21
        {1, true, 1080, 1920, "bg_guanqia_sd", LevelManager::kBgScale},     // the festival's own
        {2, false, 1536, 2048, "bg_guanqia_03", LevelManager::kBgScalePad},  // a tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " " << c.width << "x" << c.height);
        Fresh();
        eng::screen::SetSize(c.width, c.height);
        if (c.christmas) {
            UIConfig::SetFestivalState([] { return true; }, [] { return FestivalType::Christmas; });
        }
        Start(c.level);
        eng::render::SpriteRenderer* bg = mgr_->GetbgSp();
        ASSERT_NE(bg, nullptr);
        ASSERT_TRUE(StepUntil([bg] { return bg->Picture() != nullptr; }, 30)) << "the picture never arrived";
        EXPECT_EQ(bg->Picture()->GetTexture()->Address(), std::string("Assets/Adr/Texture/Bg/") + c.picture + ".jpg");
        EXPECT_FLOAT_EQ(bg->GetTransform()->LocalScale().x, c.scale);

        // every corner of the picture lies beyond the screen's edges, farther than the model
        const eng::Camera& cam = *mgr_->mainCamera;
        const glm::vec4 rect = bg->Picture()->Rect();
        ASSERT_GT(rect.z, 0.0f);
        const glm::vec2 half = glm::vec2(rect.z, rect.w) / 200.0f;  // 100 pixels to the unit
        for (const glm::vec2 corner : {-half, half, glm::vec2(-half.x, half.y), glm::vec2(half.x, -half.y)}) {
            const glm::vec3 p = cam.WorldToScreenPoint(bg->GetTransform()->TransformPoint(glm::vec3(corner, 0.0f)));
            EXPECT_TRUE(p.x < 0.0f || p.x > static_cast<float>(c.width)) << p.x;
            EXPECT_TRUE(p.y < 0.0f || p.y > static_cast<float>(c.height)) << p.y;
        }
        const glm::vec3 forward = cam.GetTransform()->Forward();
        const glm::vec3 eye = cam.GetTransform()->Position();
        EXPECT_GT(glm::dot(bg->GetTransform()->Position() - eye, forward),
                  glm::dot(mgr_->model->Position() - eye, forward) + 5.0f);
    }
}

}  // namespace
}  // namespace Orvane
