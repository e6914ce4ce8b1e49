#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/system/clock.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

class CountdownBoundaryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterListComponents();
    }
};

// Each game callback of a countdown throws in turn, of either kind: the countdown falls back to
// its own clock or text and still ends, and the log names the callback.
TEST_F(CountdownBoundaryTest, AThrowingGameCallbackFallsBackAndTheCountdownStillEnds) {
    struct Case {
        const char* name;
        bool throwsStandard;
        bool clockThrows;
        bool formatThrows;
        bool endThrows;
        const char* logged;
    };
    const Case cases[] = {
        {"clock", true, true, false, false, "server clock failed: boom"},
        {"clock", false, true, false, false, "server clock failed: unknown exception"},
        {"format", true, false, true, false, "countdown format failed: boom"},
        {"format", false, false, true, false, "countdown format failed: unknown exception"},
        {"end", false, false, false, true, "countdown end action failed: unknown exception"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        log::SetStderr(false);
        clock::SetFakeSeconds(1000.0);
        auto fail = [standard = c.throwsStandard] {
            if (standard) throw std::runtime_error("boom");
            throw 42;
        };
        CountdownLabel::SetServerClock([&] {
            if (c.clockThrows) fail();
            return clock::UtcSecondsExact();
        });
        auto* label = MakeRect(canvasObject, "Time")->GetGameObject()->AddComponent<Text>();
        auto* countdown = label->GetGameObject()->AddComponent<CountdownLabel>();
        countdown->SetFormatter([&](std::int64_t s) {
            if (c.formatThrows) fail();
            return std::to_string(s) + "s";
        });
        int ended = 0;
        countdown->StartWithEndTime(
            1002,
            [&] {
                ++ended;
                if (c.endThrows) fail();
            },
            true);
        EXPECT_EQ(label->GetText(), c.formatThrows ? "00:00:02" : "2s") << c.name;
        clock::AdvanceFakeSeconds(2.0);
        Frame();
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_FALSE(countdown->IsRunning()) << c.name;
        EXPECT_GE(log.Count(c.logged), 1) << c.name;
        clock::ClearFake();
        log::SetStderr(true);
    }
}

}  // namespace
}  // namespace eng::ui
