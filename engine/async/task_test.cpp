#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { testing::FreshWorld(); }
    void TearDown() override { testing::FreshWorld(); }
    static void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) loop::Step(dt);
    }
};

Task<int> Doubled(int value, std::vector<std::string>& seen) {
    seen.push_back("doubling");
    co_await Delay(0.2f);
    seen.push_back("doubled");
    co_return value * 2;
}

Task<> Sum(std::vector<std::string>& seen, int* out) {
    int a = co_await Doubled(1, seen);
    int b = co_await Doubled(2, seen);
    *out = a + b;
}

TEST_F(TaskTest, ATaskRunsToItsFirstWaitInsideTheCallAndAwaitsOthersInOrder) {
    std::vector<std::string> seen;
    int out = 0;
    Task<> task = Sum(seen, &out);
    EXPECT_EQ(seen, std::vector<std::string>{"doubling"});
    EXPECT_FALSE(task.IsDone());
    Steps(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"doubling", "doubled", "doubling"}));
    Steps(2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(out, 6);
}

TEST_F(TaskTest, DelaysCountOnTheirOwnClock) {
    struct Case {
        Clock clock;
        std::int64_t expected;  // frame of the resume, time scale 0.5, frames of 0.1 s
    };
    for (Case c : {Case{Clock::Scaled, 4}, Case{Clock::Unscaled, 2}, Case{Clock::Real, 2}}) {
        testing::FreshWorld();
        Time::SetTimeScale(0.5f);
        std::int64_t resumed = -1;
        auto task = [](Clock clock, std::int64_t* at) -> Task<> {
            co_await Delay(0.2f, clock);
            *at = Time::FrameCount();
        }(c.clock, &resumed);
        Steps(6);
        EXPECT_EQ(resumed, c.expected) << static_cast<int>(c.clock);
    }
}

class Worker : public Object {
public:
    int progress = 0;
    Task<> Work() {
        co_await Delay(0.3f);
        ++progress;  // touches the object: must never run once it is gone
        co_await WaitForNextFrame{};
        ++progress;
    }
};

// The worker is not the first parameter, so this task is not owned by it.
Task<> AwaitWorker(std::vector<std::string>& seen, Worker& worker) {
    try {
        co_await worker.Work();
        seen.push_back("finished");
    } catch (const TaskCancelled&) {
        seen.push_back("cancelled");
        throw;
    }
}

TEST_F(TaskTest, DestroyingTheOwnerCancelsItsTaskWithoutResumingIt) {
    LogCapture capture;
    auto worker = std::make_unique<Worker>();
    std::vector<std::string> seen;
    Task<> outer = AwaitWorker(seen, *worker);
    Steps(1);
    worker.reset();
    Steps(5);
    EXPECT_EQ(seen, std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(outer.IsCancelled());
    EXPECT_FALSE(capture.Contains("failed"));
}

TEST_F(TaskTest, ADroppedTaskRunsOnAndStillStopsWithItsOwner) {
    auto worker = std::make_unique<Worker>();
    worker->Work();  // started and not awaited
    Steps(3);
    EXPECT_EQ(worker->progress, 1);
    worker->Work();
    worker.reset();
    Steps(5);  // the dropped task must not touch the freed worker
}

Task<> Ticks(CancellationToken /*cancels it*/, int* ticks) {
    for (;;) {
        co_await WaitForNextFrame{};
        ++*ticks;
    }
}

TEST_F(TaskTest, ACancelledTokenEndsTheTaskSilentlyBeforeItsNextResume) {
    LogCapture capture;
    CancellationTokenSource source;
    int ticks = 0;
    Task<> task = Ticks(source.Token(), &ticks);
    Steps(2);
    source.Cancel();
    Steps(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TaskTest, ATokenBoundToAnObjectCancelsWhenTheObjectGoes) {
    auto owner = std::make_unique<Worker>();
    int ticks = 0;
    Task<> task = Ticks(CancellationToken::OnDestroy(*owner), &ticks);
    Steps(1);
    owner.reset();
    Steps(2);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(task.IsCancelled());
}

Task<int> FailsLater() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("bad reply");
}

TEST_F(TaskTest, AFailureNobodyAwaitsIsLogged) {
    LogCapture capture;
    FailsLater();
    Steps(2);
    EXPECT_EQ(capture.Count("task failed: bad reply"), 1);
}

TEST_F(TaskTest, AnAwaitedFailureReachesTheAwaiterAndIsNotLogged) {
    LogCapture capture;
    std::string caught;
    auto task = [](std::string* out) -> Task<> {
        try {
            co_await FailsLater();
        } catch (const std::runtime_error& e) {
            *out = e.what();
        }
    }(&caught);
    Steps(2);
    EXPECT_EQ(caught, "bad reply");
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(capture.Contains("failed"));
}

TEST_F(TaskTest, TasksWaitForFixedStepsAndConditions) {
    Phase phase = Phase::Count;
    bool open = false;
    std::int64_t openedAt = -1;
    auto fixed = [](Phase* p) -> Task<> {
        co_await WaitForFixedStep{};
        *p = loop::CurrentPhase();
    }(&phase);
    auto until = [](bool* flag, std::int64_t* at) -> Task<> {
        co_await WaitUntil([flag] { return *flag; });
        *at = Time::FrameCount();
    }(&open, &openedAt);
    Steps(2, 0.01f);  // the first frame of 0.01 s runs no fixed step
    EXPECT_EQ(phase, Phase::FixedResume);
    open = true;
    Steps(1);
    EXPECT_EQ(openedAt, 3);
}

class Panel : public Object {};

Routine RoutineAwaitsTask(std::vector<std::string>& seen, int* out) {
    seen.push_back("routine");
    *out = co_await Doubled(21, seen);
}

TEST_F(TaskTest, ARoutineCanAwaitATask) {
    Panel panel;
    std::vector<std::string> seen;
    int out = 0;
    StartRoutine(panel, RoutineAwaitsTask(seen, &out));
    EXPECT_EQ(seen, (std::vector<std::string>{"routine", "doubling"}));
    Steps(2);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(RoutineCount(panel), 0);
}

TEST_F(TaskTest, TeardownCancelsTasksStillHeldAndFreesDroppedOnes) {
    int ticks = 0;
    Task<> held = Ticks(CancellationToken::None(), &ticks);
    Ticks(CancellationToken::None(), &ticks);  // dropped
    teardown::RunAll();
    Steps(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(held.IsCancelled());
}

}  // namespace
}  // namespace eng
