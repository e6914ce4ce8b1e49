#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/teardown.h"
#include "engine/core/weak.h"

namespace eng {
namespace {

struct Counter : Object {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};

TEST(Object, IdsAreUniqueAndNeverReused) {
    int first = 0;
    {
        Counter a;
        first = a.GetInstanceId();
    }
    Counter b;
    Counter c;
    EXPECT_NE(b.GetInstanceId(), first);
    EXPECT_NE(b.GetInstanceId(), c.GetInstanceId());
}

TEST(Weak, TestsAbsentOnceObjectIsGone) {
    Weak<Counter> handle;
    {
        Counter a;
        handle = &a;
        EXPECT_TRUE(handle);
        EXPECT_EQ(handle.Get(), &a);
    }
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST(Weak, DereferencingAStaleHandleThrowsInsteadOfCrashing) {
    Weak<Counter> handle;
    {
        Counter a;
        handle = &a;
        (*handle).Hit();
        handle->Hit();
        EXPECT_EQ(a.hits, 2);
    }
    EXPECT_THROW((*handle).Hit(), StaleHandle);
    EXPECT_THROW(handle->Hit(), StaleHandle);
    Weak<Counter> empty;
    EXPECT_THROW(*empty, StaleHandle);
}

TEST(Delegate, EqualWhenSameMethodOnSameObject) {
    Counter a;
    Counter b;
    Delegate<void()> d1(&a, &Counter::Hit);
    Delegate<void()> d2(&a, &Counter::Hit);
    Delegate<void()> d3(&b, &Counter::Hit);
    Delegate<void()> d4(&a, &Counter::Other);
    EXPECT_EQ(d1, d2);
    EXPECT_FALSE(d1 == d3);
    EXPECT_FALSE(d1 == d4);
    d1();
    EXPECT_EQ(a.hits, 1);
}

TEST(Delegate, ExplicitKeyGivesIdentityToLambdas) {
    int calls = 0;
    int owner = 0;
    Delegate<void(int)> d1([&](int v) { calls += v; }, &owner, 7);
    Delegate<void(int)> d2([&](int) {}, &owner, 7);
    Delegate<void(int)> d3([&](int) {}, &owner, 8);
    EXPECT_EQ(d1, d2);
    EXPECT_FALSE(d1 == d3);
    d1(3);
    EXPECT_EQ(calls, 3);
}

TEST(Log, GateSilencesEverySinkUnlessForced) {
    LogCapture capture;
    log::SetStderr(false);
    log::Info("one");
    log::SetEnabled(false);
    log::Warning("two");
    log::SetForcedOn(true);
    log::Error("three");
    log::SetForcedOn(false);
    log::SetEnabled(true);
    EXPECT_TRUE(capture.Contains("one"));
    EXPECT_FALSE(capture.Contains("two"));
    EXPECT_TRUE(capture.Contains("three"));
}

TEST(Teardown, RunsHooksNewestFirst) {
    std::vector<int> order;
    teardown::Register([&] { order.push_back(1); });
    teardown::Register([&] { order.push_back(2); });
    teardown::RunAll();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(teardown::Count(), 0);
}

// A hook that throws must not leave older state unreset for every later test.
TEST(Teardown, AThrowingHookIsLoggedAndTheRestStillRun) {
    LogCapture capture;
    log::SetStderr(false);
    std::vector<int> order;
    teardown::Register([&] { order.push_back(1); });
    teardown::Register([] { throw std::runtime_error("reset failed"); });
    teardown::Register([&] { order.push_back(3); });
    teardown::RunAll();
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    EXPECT_EQ(teardown::Count(), 0);
    EXPECT_TRUE(capture.Contains("reset failed"));
}

// Counts what it made and freed, so the holder's teardown can be seen.
struct Tally {
    static int made;
    static int freed;
    int value = 7;
    Tally() { ++made; }
    ~Tally() { ++freed; }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;
};
int Tally::made = 0;
int Tally::freed = 0;

TEST(Lazy, IsMadeOnFirstUseAndDroppedByTheTeardownOnce) {
    teardown::RunAll();
    static Lazy<Tally> held;
    Tally::made = Tally::freed = 0;
    EXPECT_EQ(held.Peek(), nullptr);
    held.Get().value = 9;
    EXPECT_EQ(held.Get().value, 9);
    EXPECT_EQ(Tally::made, 1);
    EXPECT_EQ(teardown::Count(), 1);
    held.Reset();  // dropped by hand: made again, its teardown hook not doubled
    EXPECT_EQ(held.Get().value, 7);
    EXPECT_EQ(teardown::Count(), 1);
    teardown::RunAll();
    EXPECT_EQ(held.Peek(), nullptr);
    EXPECT_EQ(Tally::made, 2);
    EXPECT_EQ(Tally::freed, 2);
    held.Get();  // used again after a teardown: registers again
    EXPECT_EQ(teardown::Count(), 1);
    teardown::RunAll();
    EXPECT_EQ(Tally::freed, 3);
}

TEST(Guarded, AnyThrowIsLoggedUnderItsBoundaryAndAnswersTheNeutralValue) {
    struct Case {
        const char* name;
        std::function<int()> call;
        int answer;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"returns", [] { return 5; }, 5, nullptr},
        {"standard", []() -> int { throw std::runtime_error("row gone"); }, -1, "row count failed: row gone"},
        {"non-standard", []() -> int { throw 42; }, -1, "row count failed: unknown exception"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        log::SetStderr(false);
        int named = 0;
        auto name = [&named] {
            ++named;
            return std::string("row count");
        };
        EXPECT_EQ(Guarded(name, c.call, -1), c.answer) << c.name;
        EXPECT_EQ(Guarded(name, c.call), c.answer == -1 ? 0 : c.answer) << c.name;  // T{} when none is given
        Guarded("row count", [&c] { c.call(); });
        EXPECT_EQ(named, c.logged != nullptr ? 2 : 0) << c.name;  // the name is only made on failure
        EXPECT_EQ(capture.Count(c.logged != nullptr ? c.logged : "failed"), c.logged != nullptr ? 3 : 0) << c.name;
        log::SetStderr(true);
    }
}

}  // namespace
}  // namespace eng
