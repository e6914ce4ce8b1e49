#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace eng::testing {

// Headless application fixture. SetUp and TearDown run every teardown hook (objects,
// singletons, static state, newest first) and reset the loop, so each test starts
// from a fresh world; standard-error logging is off and every line is captured.
//
//   class MyTest : public eng::testing::AppFixture {};
//   TEST_F(MyTest, Something) {
//       Boot([] { GameObject::Create("Root")->AddComponent<Thing>(); });
//       StepFrames(3);
//       EXPECT_TRUE(Log().Contains("ready"));
//   }
class AppFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

protected:
    AppFixture();
    ~AppFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Loads a registered scene and steps two frames: the first applies the load at its
    // end, the second runs the new scene's Start callbacks and first Update.
    // False if the scene is unknown.
    bool Boot(std::string_view sceneName);
    // Registers the builder under the name and boots it.
    bool Boot(scene::SceneBuilder builder, std::string sceneName = "TestScene");

    void StepFrames(int frames, float dt = kFrame);
    // Steps until the condition holds (tested before each frame); false if it still
    // does not after maxFrames frames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames, float dt = kFrame);
    // Steps frames of dt until that much unscaled time has passed (the last one shorter;
    // dt is cut to the loop's longest frame).
    void AdvanceTime(float seconds, float dt = kFrame);

    LogCapture& Log() { return *log_; }

    // "Root/Child/Leaf" from a root object, inactive objects included; null if absent.
    static GameObject* Find(std::string_view path);
    // One line per object, two spaces of indent per level:
    //   Name [Transform, Button] (inactive)
    static std::string DumpTree(const GameObject* root);
    // Every root, in order.
    static std::string DumpScene();

private:
    void Reset();
    LogCapture* log_ = nullptr;
};

}  // namespace eng::testing
