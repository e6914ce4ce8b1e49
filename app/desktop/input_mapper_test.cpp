#include "app/desktop/input_mapper.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/testing/app_fixture.h"

namespace {

class InputMapperTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::input::EnsureHooked();
        eng::Time::SetMultiTouchEnabled(true);
        mapper.SetWindowSize({360, 640}, {720, 1280});
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        mapper.Handle(e);
    }
    void Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        mapper.Handle(e);
    }
    void Frame() {
        mapper.BeginFrame();
        eng::loop::Step(1.0f / 60.0f);
    }
    desktop::InputMapper mapper;
};

TEST_F(InputMapperTest, LeftButtonIsTheFirstFingerInScreenPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 90, 160);
    Frame();
    ASSERT_EQ(eng::input::TouchCount(), 1);
    eng::input::Touch t = eng::input::GetTouch(0);
    EXPECT_EQ(t.phase, eng::input::TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 180.0f);
    EXPECT_FLOAT_EQ(t.position.y, 1280.0f - 320.0f);
    EXPECT_TRUE(eng::input::PrimaryPointer().pressedThisFrame);
}

TEST_F(InputMapperTest, MouseEventsMadeUpFromTouchesAreDropped) {
    Mouse(SDL_MOUSEBUTTONDOWN, 90, 160, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_EQ(eng::input::TouchCount(), 0);
    EXPECT_FALSE(eng::input::PrimaryPointer().pressedThisFrame);
}

TEST_F(InputMapperTest, HeldPinchKeyAddsAFingerMirroredAboutTheCentre) {
    Key(SDL_KEYDOWN, desktop::InputMapper::kPinchKey);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    ASSERT_EQ(eng::input::TouchCount(), 2);
    glm::vec2 a = eng::input::GetTouch(0).position, b = eng::input::GetTouch(1).position;
    EXPECT_FLOAT_EQ(a.x + b.x, 720.0f);
    EXPECT_FLOAT_EQ(a.y + b.y, 1280.0f);
}

TEST_F(InputMapperTest, ShakeKeyGivesOneFrameOfAcceleration) {
    Key(SDL_KEYDOWN, desktop::InputMapper::kShakeKey);
    Frame();
    EXPECT_GT(glm::length(eng::input::Acceleration()), 1.5f);
    Frame();
    Frame();
    EXPECT_NEAR(glm::length(eng::input::Acceleration()), 1.0f, 1e-4f);
}

}  // namespace
