#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/input/inject.h"
#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng::input {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        teardown::RunAll();
        loop::Reset();
    }
    void TearDown() override {
        teardown::RunAll();
        loop::Reset();
    }
    static void Frame() { loop::Step(1.0f / 60.0f); }
};

std::string Phases() {
    std::string out;
    for (int i = 0; i < TouchCount(); ++i) {
        Touch t = GetTouch(i);
        const char* names[] = {"B", "M", "S", "E", "C"};
        if (!out.empty()) out += ",";
        out += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)];
    }
    return out;
}

TEST_F(InputTest, InjectedTouchesShowEveryPhaseOnItsOwnFrame) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> frames;  // injections before each frame
        std::vector<std::string> seen;              // touch phases after each frame
    };
    std::vector<Case> cases = {
        {"tap in one frame is seen as begin then end",
         {[] {
              InjectTouchBegin(0, {10, 10});
              InjectTouchEnd(0, {10, 10});
          },
          [] {}, [] {}},
         {"0B", "0E", ""}},
        {"moves merge and still-held fingers are stationary",
         {[] { InjectTouchBegin(3, {0, 0}); },
          [] {
              InjectTouchMove(3, {5, 0});
              InjectTouchMove(3, {9, 0});
          },
          [] {}, [] { InjectTouchEnd(3, {9, 0}); }},
         {"3B", "3M", "3S", "3E"}},
        {"two fingers keep their own phases",
         {[] { InjectTouchBegin(0, {0, 0}); },
          [] {
              InjectTouchBegin(1, {50, 50});
              InjectTouchCancel(0);
          },
          [] {}},
         {"0B", "0C,1B", "1S"}},
        {"events of a finger that never began are ignored",
         {[] {
              InjectTouchMove(7, {1, 1});
              InjectTouchEnd(7, {1, 1});
          }},
         {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        teardown::RunAll();
        loop::Reset();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i]();
            Frame();
            EXPECT_EQ(Phases(), c.seen[i]) << "frame " << i;
        }
    }
}

TEST_F(InputTest, TouchDeltaIsTheMovementOfThisFrame) {
    InjectTouchBegin(0, {100, 200});
    Frame();
    InjectTouchMove(0, {110, 200});
    InjectTouchMove(0, {130, 190});
    Frame();
    EXPECT_EQ(GetTouch(0).deltaPosition, glm::vec2(30, -10));
    EXPECT_EQ(GetTouch(0).position, glm::vec2(130, 190));
    Frame();
    EXPECT_EQ(GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerExists) {
    Time::SetMultiTouchEnabled(false);
    InjectTouchBegin(0, {1, 1});
    InjectTouchBegin(1, {2, 2});
    Frame();
    EXPECT_EQ(Phases(), "0B");
    InjectTouchEnd(1, {2, 2});
    InjectTouchEnd(0, {1, 1});
    Frame();
    EXPECT_EQ(Phases(), "0E");
    Frame();
    InjectTouchBegin(1, {2, 2});
    Frame();
    EXPECT_EQ(Phases(), "1B");
}

TEST_F(InputTest, PrimaryPointerFollowsTheFirstTouchThenTheMouse) {
    InjectTouchBegin(4, {20, 30});
    Frame();
    Pointer p = PrimaryPointer();
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_TRUE(p.held);
    EXPECT_EQ(p.fingerId, 4);
    EXPECT_EQ(p.position, glm::vec2(20, 30));
    InjectTouchEnd(4, {25, 30});
    Frame();
    p = PrimaryPointer();
    EXPECT_TRUE(p.releasedThisFrame);
    EXPECT_FALSE(p.held);
    EXPECT_EQ(p.position, glm::vec2(25, 30));

    InjectPointerDown({300, 400});
    InjectPointerUp({300, 400});
    Frame();
    p = PrimaryPointer();
    EXPECT_EQ(p.fingerId, -1);
    EXPECT_TRUE(p.pressedThisFrame);
    EXPECT_TRUE(GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(PrimaryPointer().releasedThisFrame);
    EXPECT_TRUE(GetMouseButtonUp(0));
    EXPECT_FALSE(GetMouseButton(0));
    EXPECT_FALSE(GetMouseButton(5));
}

TEST_F(InputTest, InjectionAppliesAtTheNextFrameAndAccelerationStays) {
    EXPECT_EQ(Acceleration(), glm::vec3(0, -1, 0));
    InjectAcceleration({0.5f, 0, -1});
    InjectTouchBegin(0, {1, 1});
    EXPECT_EQ(TouchCount(), 0);
    EXPECT_EQ(Acceleration(), glm::vec3(0, -1, 0));
    Frame();
    Frame();
    EXPECT_EQ(Acceleration(), glm::vec3(0.5f, 0, -1));
    EXPECT_EQ(GetTouch(5).fingerId, -1);
}

TEST_F(InputTest, PointerOverUiAsksTheInstalledQuery) {
    EXPECT_FALSE(IsPointerOverUi());
    SetPointerOverUiQuery([] { return true; });
    EXPECT_TRUE(IsPointerOverUi());
    SetPointerOverUiQuery([]() -> bool { throw 1; });
    EXPECT_FALSE(IsPointerOverUi());
}

}  // namespace
}  // namespace eng::input
