#include "framework/time/timer_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

class TimerTest : public eng::testing::AppFixture {
protected:
    TimerManager& Timers() { return TimerManager::instance(); }
    // one frame, in which the timers' runner makes its pass
    void Frame(float dt) { StepFrames(1, dt); }
    // The passes (1-based) in which `fired` grew.
    std::vector<int> RunPasses(int passes, float dt, const int& fired) {
        std::vector<int> at;
        for (int p = 1; p <= passes; ++p) {
            int before = fired;
            Frame(dt);
            for (int k = before; k < fired; ++k) at.push_back(p);
        }
        return at;
    }
};

// A timer owner with two handlers of each kind.
struct Owner {
    int id = eng::NextObjectId();
    std::vector<std::string> calls;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void P(const std::any& param) {
        calls.push_back(param.has_value() ? std::any_cast<std::string>(param) : "-");
    }
    TimerCallback HandlerA() { return {this, &Owner::A}; }
    TimerCallback HandlerB() { return {this, &Owner::B}; }
    TimerParamCallback HandlerP() { return {this, &Owner::P}; }
};

TEST_F(TimerTest, TimersFireInThePassWhereScaledTimeRunsOut) {
    struct Case {
        const char* name;
        float delay;
        float frame;
        bool loop;
        std::vector<int> passes;
    };
    const std::vector<Case> cases = {
        {"one-shot 1 s at 0.3 s frames", 1.0f, 0.3f, false, {4}},
        {"looping 1 s at 0.3 s frames", 1.0f, 0.3f, true, {4, 8, 12}},
        {"one-shot of 0 s", 0.0f, 0.1f, false, {1}},
        {"looping 0 s fires every frame", 0.0f, 0.1f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // 0.6 s reaches 0.5 s with 0.1 s over; the reload drops it, so 3 frames again
        {"looping drops the overshoot", 0.5f, 0.2f, true, {3, 6, 9, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        int owner = eng::NextObjectId();
        Timers().Register(c.delay, owner, TimerCallback([&] { ++fired; }, &owner, 0), c.loop);
        EXPECT_EQ(RunPasses(12, c.frame, fired), c.passes);
        EXPECT_EQ(Timers().LiveCount(), c.loop ? 1 : 0);
        Timers().UnRegister(owner);
    }
}

TEST_F(TimerTest, TimersCountDownOnScaledTime) {
    int fired = 0;
    int owner = eng::NextObjectId();
    eng::Time::SetTimeScale(0.5f);
    Timers().Register(1.0f, owner, TimerCallback([&] { ++fired; }, &owner, 0), false);
    EXPECT_EQ(RunPasses(12, 0.25f, fired), (std::vector<int>{8}));
}

TEST_F(TimerTest, RegisteringTheSameHandlerAgainRestartsTheOneTimer) {
    Owner o;
    Timers().Register(1.0f, o.id, o.HandlerA(), false);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    Timers().Register(1.0f, o.id, o.HandlerA(), false);
    EXPECT_EQ(Timers().LiveCount(), 1);
    for (int i = 0; i < 9; ++i) Frame(0.1f);
    EXPECT_TRUE(o.calls.empty());
    Frame(0.11f);
    EXPECT_EQ(o.calls, (std::vector<std::string>{"A"}));
}

TEST_F(TimerTest, OneOwnerKeepsTimersOfDifferentHandlersAndLosesThemAllAtOnce) {
    Owner o;
    Timers().Register(0.1f, o.id, o.HandlerA(), true);
    Timers().Register(0.1f, o.id, o.HandlerB(), true);
    Timers().Register(0.1f, o.id, o.HandlerP(), true, std::string("p"));
    EXPECT_EQ(Timers().OwnerCount(o.id), 3);
    Frame(0.1f);
    EXPECT_EQ(o.calls, (std::vector<std::string>{"p", "B", "A"}));  // newest first
    Timers().UnRegister(o.id, o.HandlerB());
    Timers().UnRegister(o.id, o.HandlerA());  // leaves the param kind alone
    EXPECT_EQ(Timers().OwnerCount(o.id), 1);
    Timers().UnRegister(o.id);
    EXPECT_EQ(Timers().OwnerCount(o.id), 0);
    o.calls.clear();
    Frame(0.1f);
    EXPECT_TRUE(o.calls.empty());
}

TEST_F(TimerTest, ParamReachesTheHandlerAtEveryFiring) {
    Owner o;
    Timers().Register(0.2f, o.id, o.HandlerP(), true, std::string("sound"));
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_EQ(o.calls, (std::vector<std::string>{"sound", "sound", "sound"}));
}

TEST_F(TimerTest, AOneShotHandlerThatRegistersAgainFiresOneDelayLater) {
    int fired = 0;
    int owner = eng::NextObjectId();
    std::function<void()> again;
    TimerCallback handler(
        [&] {
            ++fired;
            again();
        },
        &owner, 0);
    again = [&] { Timers().Register(0.75f, owner, handler, false); };
    Timers().Register(0.75f, owner, handler, false);
    EXPECT_EQ(RunPasses(9, 0.25f, fired), (std::vector<int>{3, 6, 9}));
}

TEST_F(TimerTest, RemovalsDuringThePassNeverCountDownTwiceNorSkipALiveTimer) {
    // timers t0 (oldest) .. t3 (newest), frames of 0.1 s; t2 fires in the first pass
    // and its handler removes some; t1 is due in the second pass, so counting it
    // down twice in the first pass would fire it early
    struct Case {
        const char* name;
        std::vector<int> removed;
        bool t2Loops;
        std::vector<std::pair<int, int>> firings;  // (pass, timer)
    };
    const std::vector<Case> cases = {
        {"removes an older one not yet visited", {0}, false, {{1, 2}, {2, 1}}},
        {"removes the newer one already visited", {3}, false, {{1, 2}, {2, 1}, {3, 0}}},
        {"a looping one removes itself", {2}, true, {{1, 2}, {2, 1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> firings;
        int pass = 0;
        int owners[4];
        const float delays[4] = {0.25f, 0.15f, 0.05f, 0.45f};
        for (int i = 0; i < 4; ++i) owners[i] = eng::NextObjectId();
        for (int i = 0; i < 4; ++i) {
            Timers().Register(delays[i], owners[i],
                              TimerCallback(
                                  [&, i] {
                                      firings.emplace_back(pass, i);
                                      if (i == 2) {
                                          for (int r : c.removed) Timers().UnRegister(owners[r]);
                                      }
                                  },
                                  &owners[i], 0),
                              i == 2 && c.t2Loops);
        }
        for (pass = 1; pass <= 3; ++pass) Frame(0.1f);
        EXPECT_EQ(firings, c.firings);
        for (int o : owners) Timers().UnRegister(o);
    }
}

TEST_F(TimerTest, TimersDueInTheSameFrameFireNewestFirst) {
    Owner o;
    Timers().Register(0.1f, o.id, o.HandlerA(), false);
    Timers().Register(0.1f, o.id, o.HandlerB(), false);
    Frame(0.1f);
    EXPECT_EQ(o.calls, (std::vector<std::string>{"B", "A"}));
}

TEST_F(TimerTest, AThrowingHandlerEndsThePassBeforeTheOlderTimers) {
    eng::LogCapture log;
    Owner o;
    int owner = eng::NextObjectId();
    Timers().Register(0.15f, o.id, o.HandlerA(), false);
    Timers().Register(0.1f, owner, TimerCallback([] { throw std::runtime_error("boom"); }, &owner, 0), false);
    Frame(0.1f);  // the older timer is not counted down in this frame
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(Timers().LiveCount(), 1);
    Frame(0.1f);
    EXPECT_TRUE(o.calls.empty());
    Frame(0.1f);
    EXPECT_EQ(o.calls, (std::vector<std::string>{"A"}));
}

TEST_F(TimerTest, TimersKeepCountingAcrossSceneLoads) {
    int fired = 0;
    int owner = eng::NextObjectId();
    Timers().Register(0.1f, owner, TimerCallback([&] { ++fired; }, &owner, 0), true);
    StepFrames(1, 0.1f);  // before any scene: the runner already ticks
    EXPECT_EQ(fired, 1);
    ASSERT_TRUE(Boot([] {}, "Launcher"));
    ASSERT_TRUE(Boot([] {}, "Home"));
    ASSERT_NE(Find("TimerManager"), nullptr);
    int before = fired;
    StepFrames(1, 0.1f);
    EXPECT_EQ(fired, before + 1);
}

TEST_F(TimerTest, ATimerWithoutHandlerIsRefused) {
    eng::LogCapture log;
    Timers().Register(1.0f, 1, TimerCallback(), false);
    EXPECT_EQ(Timers().LiveCount(), 0);
    EXPECT_TRUE(log.Contains("handler"));
}

}  // namespace
}  // namespace Orvane
