/*
 * Feeds hand-made SDL events to an InputMapper and checks the touches, pointer and acceleration
 * the engine reports afterwards. Injected input is read back after Frame, which runs the mapper's
 * BeginFrame and then one engine step, the same order the desktop loop keeps. The parameterised
 * suite at the end repeats one focus-loss scenario for several held inputs.
 */
#include "app/desktop/input_mapper.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

class InputMapperTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::input::EnsureHooked();
        eng::Time::SetMultiTouchEnabled(true);
        // The screen is twice the window in each direction, so a position that skips the scaling
        // shows up as a wrong number.
        mapper.SetWindowSize({360, 640}, {720, 1280});
    }
    // Passing SDL_TOUCH_MOUSEID as `which` makes the event look like one SDL derived from a touch.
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
    // Window (90, 160) doubles to (180, 320), and y is then counted from the bottom: 960.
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
    // The key goes down first, so the press itself begins both fingers: (100, 100) gives (200,
    // 1080) and its mirror (520, 200).
    Key(SDL_KEYDOWN, desktop::InputMapper::kPinchKey);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    ASSERT_EQ(eng::input::TouchCount(), 2);
    glm::vec2 a = eng::input::GetTouch(0).position, b = eng::input::GetTouch(1).position;
    // Sums hold whichever finger is listed first.
    EXPECT_FLOAT_EQ(a.x + b.x, 720.0f);
    EXPECT_FLOAT_EQ(a.y + b.y, 1280.0f);
}

TEST_F(InputMapperTest, ShakeKeyGivesOneFrameOfAcceleration) {
    Key(SDL_KEYDOWN, desktop::InputMapper::kShakeKey);
    Frame();
    // The shake vector is about 3.08 long and the resting one exactly 1, so 1.5 tells them apart.
    EXPECT_GT(glm::length(eng::input::Acceleration()), 1.5f);
    // The mapper's count of 2 falls to 1 in the first frame and to 0 in this one, which injects
    // the resting value.
    Frame();
    Frame();
    EXPECT_NEAR(glm::length(eng::input::Acceleration()), 1.0f, 1e-4f);
}


TEST_F(InputMapperTest, APressDuringAWheelPinchStaysDownUntilTheButtonIsLetGo) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    // The press comes with 4, 3 or 2 frames of the pinch left. Had the pinch kept running, its end
    // would lift finger 0 while the button still holds it.
    for (int pressAfter : {0, 1, 2}) {
        SCOPED_TRACE(pressAfter);
        mapper.Handle(wheel);
        for (int i = 0; i < pressAfter; ++i) Frame();
        Mouse(SDL_MOUSEBUTTONDOWN, 50, 60);
        // Eight frames outlast the four of a pinch, so a leftover move or end would have shown by
        // now.
        for (int i = 0; i < 8; ++i) Frame();
        ASSERT_EQ(eng::input::TouchCount(), 1);
        eng::input::Touch t = eng::input::GetTouch(0);
        EXPECT_NE(t.phase, eng::input::TouchPhase::Ended);
        EXPECT_NE(t.phase, eng::input::TouchPhase::Canceled);
        // The press at (50, 60) maps to (100, 1160); a pinch move would have pulled it to the
        // centre line.
        EXPECT_FLOAT_EQ(t.position.x, 100.0f);
        EXPECT_FLOAT_EQ(t.position.y, 1280.0f - 120.0f);
        Mouse(SDL_MOUSEBUTTONUP, 50, 60);
        Frame();
        Frame();
        EXPECT_EQ(eng::input::TouchCount(), 0);
    }
}

TEST_F(InputMapperTest, HeldBackspaceKeepsDeletingAsTheKeyRepeats) {
    auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Field");
    auto* field = go->AddComponent<eng::ui::InputField>();
    field->SetText("abcdef");
    field->ActivateInputField();
    ASSERT_EQ(eng::ui::InputField::Focused(), field);
    // One press and two repeats take three letters off. If the mapper tested for repeats before
    // Backspace, "abcde" would be left.
    for (Uint8 repeat : {0, 1, 1}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.repeat = repeat;
        e.key.keysym.sym = SDLK_BACKSPACE;
        mapper.Handle(e);
    }
    EXPECT_EQ(field->GetText(), "abc");
}

// What is held when the window loses focus; the release happens where the window never hears it.
struct HeldAtFocusLoss {
    // Becomes the end of the test's name, so it holds only letters and must differ between the
    // cases.
    const char* name;
    bool mouse;
    bool pinchKey;
    bool wheel;
};

class InputMapperFocusLossTest : public InputMapperTest, public ::testing::WithParamInterface<HeldAtFocusLoss> {};

TEST_P(InputMapperFocusLossTest, FocusLossLeavesNoFingerDownAndTheNextClickIsOneFinger) {
    const HeldAtFocusLoss& c = GetParam();
    // Key before button, so the case with both holds two fingers when focus goes.
    if (c.pinchKey) Key(SDL_KEYDOWN, desktop::InputMapper::kPinchKey);
    if (c.mouse) Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    if (c.wheel) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = 1;
        mapper.Handle(e);
    }
    Frame();
    mapper.CancelAll();
    // One frame of the wheel pinch has been played, so three were left; four more would bring out
    // any that survived the cancel.
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(eng::input::TouchCount(), 0);
    EXPECT_FALSE(eng::input::PrimaryPointer().held);
    Mouse(SDL_MOUSEBUTTONDOWN, 120, 120);
    Frame();
    // A count of 2 here would mean the pinch key was still taken as held, which is what the
    // key-only case looks for.
    ASSERT_EQ(eng::input::TouchCount(), 1);
    EXPECT_EQ(eng::input::GetTouch(0).phase, eng::input::TouchPhase::Began);
}

INSTANTIATE_TEST_SUITE_P(Held, InputMapperFocusLossTest,
                         ::testing::Values(HeldAtFocusLoss{"Mouse", true, false, false},
                                           HeldAtFocusLoss{"MouseAndPinchKey", true, true, false},
                                           HeldAtFocusLoss{"PinchKeyOnly", false, true, false},
                                           HeldAtFocusLoss{"WheelPinch", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
