#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/async/task.h"
#include "engine/async/waits.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/testing/worlds/worlds.h"

namespace eng {
namespace {

// The smallest host: an object that can be switched off.
class Host : public Object {
public:
    bool active = true;
    static bool IsActive(const Object& o, std::uint64_t) { return static_cast<const Host&>(o).active; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { testing::FreshWorld(); }
    void TearDown() override { testing::FreshWorld(); }
    static void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) loop::Step(dt);
    }
};

Routine Counter(std::vector<std::string>& seen, int* frames) {
    seen.push_back("first");
    for (;;) {
        co_await WaitForNextFrame{};
        ++*frames;
    }
}

TEST_F(RoutineTest, FirstPhaseRunsInsideTheStartCall) {
    Host host;
    std::vector<std::string> seen;
    int frames = 0;
    StartRoutine(host, Counter(seen, &frames));
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(frames, 0);
    Steps(3);
    EXPECT_EQ(frames, 3);
}

// A reset the scheduler never saw a frame of: before any frame, or with frames stepped after
// it before the next routine starts.
TEST_F(RoutineTest, ALoopResetTheSchedulerMissedDoesNotStallRoutinesNorCostOthersTheirHooks) {
    struct Case {
        int before;
        int between;
    };
    for (Case c : {Case{0, 0}, Case{0, 4}, Case{3, 5}}) {
        testing::FreshWorld();
        Host host;
        std::vector<std::string> seen;
        int first = 0;
        int second = 0;
        StartRoutine(host, Counter(seen, &first));
        Steps(c.before);
        loop::Reset();
        Steps(c.between);
        int other = 0;
        loop::AddHook(Phase::Update, [&other] { ++other; });  // may be given an id the scheduler had
        StartRoutine(host, Counter(seen, &second));
        Steps(2);
        EXPECT_EQ(first, c.before + 2) << c.before << "/" << c.between;
        EXPECT_EQ(second, 2) << c.before << "/" << c.between;
        teardown::RunAll();
        Steps(1);
        EXPECT_EQ(other, 3) << c.before << "/" << c.between;
    }
}

TEST_F(RoutineTest, RoutinesStopWhenTheHostGoesInactiveAndStayStopped) {
    Host host;
    std::vector<std::string> seen;
    int frames = 0;
    auto handle = StartRoutine(host, Counter(seen, &frames), {&Host::IsActive});
    Steps(2);
    host.active = false;
    Steps(1);
    host.active = true;
    Steps(2);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(RoutineCount(host), 0);
}

TEST_F(RoutineTest, RoutinesStopWhenTheHostIsDestroyed) {
    auto host = std::make_unique<Host>();
    std::vector<std::string> seen;
    int frames = 0;
    auto handle = StartRoutine(*host, Counter(seen, &frames));
    Steps(1);
    host.reset();
    Steps(2);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AnInactiveHostStartsNothing) {
    LogCapture capture;
    Host host;
    host.active = false;
    std::vector<std::string> seen;
    int frames = 0;
    auto handle = StartRoutine(host, Counter(seen, &frames), {&Host::IsActive});
    EXPECT_FALSE(handle);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(capture.Contains("routine not started"));
}

// Each wait resumes in its own phase and frame.
struct PhaseCase {
    const char* name;
    Routine (*make)(Phase*, std::int64_t*);
    Phase phase;
    std::int64_t frame;  // stepping 0.1 s from frame 0
};

template <typename W>
Routine AwaitOnce(W wait, Phase* phase, std::int64_t* frame) {
    co_await wait;
    *phase = loop::CurrentPhase();
    *frame = Time::FrameCount();
}

TEST_F(RoutineTest, WaitsResumeInTheirPhases) {
    const PhaseCase cases[] = {
        {"next frame", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForNextFrame{}, p, f); },
         Phase::Routines, 1},
        {"fixed step", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForFixedStep{}, p, f); },
         Phase::FixedResume, 1},
        {"end of frame", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForEndOfFrame{}, p, f); },
         Phase::EndOfFrame, 1},
        {"0.35 s", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForSeconds(0.35f), p, f); },
         Phase::Routines, 4},
        {"0.3 s real", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForSecondsRealtime(0.3f), p, f); },
         Phase::Routines, 3},
        {"0 s", [](Phase* p, std::int64_t* f) { return AwaitOnce(WaitForSeconds(0.0f), p, f); }, Phase::Routines,
         1},
    };
    for (const auto& c : cases) {
        testing::FreshWorld();
        Host host;
        Phase phase = Phase::Count;
        std::int64_t frame = -1;
        StartRoutine(host, c.make(&phase, &frame));
        Steps(6);
        EXPECT_EQ(phase, c.phase) << c.name;
        EXPECT_EQ(frame, c.frame) << c.name;
    }
}

TEST_F(RoutineTest, EndOfFrameAwaitedInsideAFrameResumesInThatFrame) {
    Host host;
    Phase phase = Phase::Count;
    std::int64_t frame = -1;
    loop::AddHook(Phase::Update, [&] {
        if (Time::FrameCount() == 2) StartRoutine(host, AwaitOnce(WaitForEndOfFrame{}, &phase, &frame));
    });
    Steps(4);
    EXPECT_EQ(phase, Phase::EndOfFrame);
    EXPECT_EQ(frame, 2);
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeButRealTimeWaitsDoNot) {
    Host host;
    Phase phase = Phase::Count;
    std::int64_t scaledFrame = -1;
    std::int64_t realFrame = -1;
    Time::SetTimeScale(0.0f);
    StartRoutine(host, AwaitOnce(WaitForSeconds(0.2f), &phase, &scaledFrame));
    StartRoutine(host, AwaitOnce(WaitForSecondsRealtime(0.2f), &phase, &realFrame));
    Steps(5);
    EXPECT_EQ(scaledFrame, -1);
    EXPECT_EQ(realFrame, 2);
}

Routine WaitShared(const WaitForSeconds& wait, std::vector<std::int64_t>& resumedAt) {
    co_await wait;
    resumedAt.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, OneStaticWaitServesTwoRoutinesAtOnce) {
    static const WaitForSeconds kWait(0.3f);
    Host host;
    std::vector<std::int64_t> first;
    std::vector<std::int64_t> second;
    StartRoutine(host, WaitShared(kWait, first));
    Steps(1);
    StartRoutine(host, WaitShared(kWait, second));  // awaits the same object 0.1 s later
    Steps(5);
    EXPECT_EQ(first, std::vector<std::int64_t>{3});
    EXPECT_EQ(second, std::vector<std::int64_t>{4});
}

Routine UntilRoutine(const std::function<bool()>& condition, std::vector<std::string>& seen) {
    seen.push_back("before");
    co_await WaitUntil(condition);
    seen.push_back("after@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, ConditionWaitsDoNotYieldWhenTheConditionHoldsAndAreTestedOncePerFrame) {
    Host host;
    int tests = 0;
    bool open = true;
    std::function<bool()> condition = [&] {
        ++tests;
        return open;
    };
    std::vector<std::string> seen;
    StartRoutine(host, UntilRoutine(condition, seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after@0"}));

    seen.clear();
    tests = 0;
    open = false;
    StartRoutine(host, UntilRoutine(condition, seen));
    Steps(3);
    EXPECT_EQ(tests, 4);  // once at the await, once in each frame
    open = true;
    Steps(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after@4"}));
}

Routine Child(std::vector<std::string>& seen) {
    seen.push_back("child start");
    co_await WaitForNextFrame{};
    seen.push_back("child end");
}

Routine Parent(std::vector<std::string>& seen) {
    seen.push_back("parent start");
    co_await Child(seen);
    seen.push_back("parent end@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, ANestedRoutineRunsInsideTheAwaitAndTheParentWaitsForItsEnd) {
    Host host;
    std::vector<std::string> seen;
    StartRoutine(host, Parent(seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"parent start", "child start"}));
    Steps(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"parent start", "child start", "child end", "parent end@1"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheNestedRoutine) {
    Host host;
    std::vector<std::string> seen;
    auto handle = StartRoutine(host, Parent(seen));
    handle.Stop();
    Steps(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"parent start", "child start"}));
}

Routine StopsItsOwnHost(Host& host, std::vector<std::string>& seen) {
    seen.push_back("a");
    co_await WaitForNextFrame{};
    StopAllRoutines(host);
    seen.push_back("runs on to the next wait");
    co_await WaitForNextFrame{};
    seen.push_back("never");
}

TEST_F(RoutineTest, ARoutineStoppingItsOwnHostRunsOnToItsNextWait) {
    Host host;
    std::vector<std::string> seen;
    int frames = 0;
    StartRoutine(host, StopsItsOwnHost(host, seen));
    StartRoutine(host, Counter(seen, &frames));
    Steps(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "first", "runs on to the next wait"}));
    EXPECT_LE(frames, 1);
    EXPECT_EQ(RoutineCount(host), 0);
}

Routine Throws(int* reached) {
    co_await WaitForNextFrame{};
    ++*reached;
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndOthersRunOn) {
    LogCapture capture;
    Host host;
    int reached = 0;
    std::vector<std::string> seen;
    int frames = 0;
    StartRoutine(host, Throws(&reached));
    StartRoutine(host, Counter(seen, &frames));
    Steps(3);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(capture.Contains("routine failed: boom"));
}

TEST_F(RoutineTest, TeardownEndsEveryRoutine) {
    Host host;
    std::vector<std::string> seen;
    int frames = 0;
    StartRoutine(host, Counter(seen, &frames));
    teardown::RunAll();
    Steps(2);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(RoutineCount(host), 0);
}

}  // namespace
}  // namespace eng
