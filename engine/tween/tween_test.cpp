#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/component_routines.h"
#include "engine/async/task.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"

namespace eng::tween {
namespace {

constexpr float kDt = 0.1f;

class TweenTest : public testing::AppFixture {
protected:
    Transform* Make(const char* name = "Thing") { return GameObject::Create(name)->GetTransform(); }
    void Steps(int n) { StepFrames(n, kDt); }
};

TEST_F(TweenTest, AMoveReachesItsEndInItsDurationAndCompletesOnce) {
    Transform* t = Make();
    int completed = 0;
    Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Steps(5);
    EXPECT_NEAR(t->Position().x, 2.0f, 1e-4f);
    Steps(5);
    EXPECT_FLOAT_EQ(t->Position().x, 4.0f);
    Steps(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CountFor(t), 0);
}

// A reset the tweens never saw a frame of: before any frame, or with frames stepped after it
// before the next tween is made.
TEST_F(TweenTest, ALoopResetTheTweensMissedDoesNotFreezeThemNorCostOthersTheirHooks) {
    struct Case {
        int before;
        int between;
    };
    for (Case c : {Case{0, 0}, Case{0, 4}, Case{3, 5}}) {
        eng::testing::FreshWorld();
        float a = 0.0f;
        float b = 0.0f;
        To<float>([&a] { return a; }, [&a](float v) { a = v; }, 100.0f, 100.0f).SetEase(Ease::Linear);
        Steps(c.before);
        loop::Reset();
        Steps(c.between);
        int other = 0;
        loop::AddHook(Phase::Update, [&other] { ++other; });  // may be given an id the tweens had
        To<float>([&b] { return b; }, [&b](float v) { b = v; }, 100.0f, 100.0f).SetEase(Ease::Linear);
        Steps(2);
        EXPECT_NEAR(a, static_cast<float>(c.before + 2) * kDt, 1e-3f) << c.before << "/" << c.between;
        EXPECT_NEAR(b, 2 * kDt, 1e-3f) << c.before << "/" << c.between;
        eng::teardown::RunAll();
        Steps(1);
        EXPECT_EQ(other, 3) << c.before << "/" << c.between;
    }
}

TEST_F(TweenTest, StartValuesAreCapturedAfterTheDelayAndRestartReturnsToThem) {
    Transform* t = Make();
    Tween tw = LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    Steps(2);
    t->SetLocalPosition({3, 0, 0});  // moved during the delay: this is where it starts from
    Steps(13);
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 10.0f);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_TRUE(tw.IsActive());

    t->SetLocalPosition({7, 0, 0});
    tw.Restart();
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 3.0f);  // rewound to the captured start at once
    Steps(5);                                     // the delay again
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 3.0f);
    Steps(5);
    EXPECT_NEAR(t->LocalPosition().x, 6.5f, 1e-4f);
}

TEST_F(TweenTest, LoopTypesRunTheirOwnWay) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // at 0.7 s and every 0.5 s after
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {0.7f, 0.2f, 0.7f, 1.0f}},
        {LoopType::Yoyo, 3, {0.7f, 0.8f, 0.3f, 0.2f, 0.7f, 1.0f}},
        {LoopType::Incremental, 2, {0.7f, 1.2f, 1.7f, 2.0f}},
    };
    for (const auto& c : cases) {
        float value = 0.0f;
        int completed = 0;
        To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completed; });
        Steps(2);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            Steps(5);
            EXPECT_NEAR(value, c.expected[i], 1e-4f) << static_cast<int>(c.type) << " sample " << i;
        }
        EXPECT_EQ(completed, 1) << static_cast<int>(c.type);
    }
}

// Frame times are floats: 50 frames of 0.02 s add up to a hair under 1 s. A
// tween must still end on the frame its time is up, not one frame later.
TEST_F(TweenTest, TweensEndOnTheFrameTheirTimeIsUp) {
    struct Case {
        const char* name;
        float dt;
        int frames;
        Tween (*make)(Transform* t, bool* done);
    };
    auto move = [](Transform* t, bool* done) { return Move(t, {1, 0, 0}, 1.0f).OnComplete([done] { *done = true; }); };
    auto delayed = [](Transform* t, bool* done) {
        return LocalMoveY(t, 1.0f, 0.5f).SetDelay(1.0f).OnComplete([done] { *done = true; });
    };
    auto call = [](Transform* t, bool* done) { return DelayedCall(1.0f, [done] { *done = true; }, false, t); };
    auto sequence = [](Transform* t, bool* done) -> Tween {
        Sequence s = CreateSequence();
        s.Append(Move(t, {1, 0, 0}, 1.0f)).OnComplete([done] { *done = true; });
        return s;
    };
    const Case cases[] = {
        {"move, 60 frames a second", 1.0f / 60.0f, 60, move}, {"move, 50 frames a second", 0.02f, 50, move},
        {"move after a delay", 0.02f, 75, delayed},          {"delayed call", 0.02f, 50, call},
        {"sequence", 0.02f, 50, sequence},
    };
    for (const auto& c : cases) {
        Transform* t = Make();
        bool done = false;
        c.make(t, &done);
        StepFrames(c.frames - 1, c.dt);
        EXPECT_FALSE(done) << c.name;
        StepFrames(1, c.dt);
        EXPECT_TRUE(done) << c.name;
        DestroyImmediate(t->GetGameObject());
    }
}

// A callback that sets its own slot while it runs keeps what it set: another callback, or none.
TEST_F(TweenTest, ACompletionCallbackThatReplacesOrClearsItselfKeepsWhatItSet) {
    for (bool clear : {true, false}) {
        float v = 0.0f;
        std::vector<std::string> calls;
        Tween tw = To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.2f).SetAutoKill(false);
        tw.OnComplete([&] {
            calls.push_back("first");
            if (clear) {
                tw.OnComplete(nullptr);
            } else {
                tw.OnComplete([&] { calls.push_back("second"); });
            }
            tw.Restart();
        });
        Steps(6);
        const std::vector<std::string> expected =
            clear ? std::vector<std::string>{"first"} : std::vector<std::string>{"first", "second"};
        EXPECT_EQ(calls, expected) << clear;
        tw.Kill();
    }
}

TEST_F(TweenTest, ARestartFromTheCompletionCallbackPlaysItAgain) {
    for (bool sequence : {false, true}) {
        Transform* t = Make();
        int completed = 0;
        Tween tw;
        auto again = [&] {
            if (++completed < 3) tw.Restart();
        };
        if (sequence) {
            Sequence s = CreateSequence();
            s.Append(LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear)).SetAutoKill(false).OnComplete(again);
            tw = s;
        } else {
            tw = LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete(again);
        }
        Steps(5);
        EXPECT_EQ(completed, 1) << sequence;
        Steps(1);
        EXPECT_TRUE(tw.IsPlaying()) << sequence;
        EXPECT_NEAR(t->LocalPosition().x, 0.2f, 1e-4f) << sequence;  // on its way again
        Steps(20);
        EXPECT_EQ(completed, 3) << sequence;
        EXPECT_FLOAT_EQ(t->LocalPosition().x, 1.0f) << sequence;
        EXPECT_FALSE(tw.IsPlaying()) << sequence;
        DestroyImmediate(t->GetGameObject());
    }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsLoopAndARestartLoopsForeverAgain) {
    Transform* t = Make();
    int completed = 0;
    Tween tw = LocalMoveX(t, 1.0f, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetAutoKill(false)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete([&] { ++completed; });
    Steps(7);  // on the way back in the second loop
    tw.Complete();
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 0.0f);
    EXPECT_EQ(completed, 1);
    tw.Restart();
    Steps(30);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    int completedA = 0;
    Move(a, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    Scale(a, 2.0f, 1.0f).SetEase(Ease::Linear);
    Move(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Steps(5);
    EXPECT_EQ(Kill(a), 2);
    Steps(5);
    EXPECT_NEAR(a->Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(a->LocalScale().x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(b->Position().x, 10.0f);
    EXPECT_EQ(completedA, 0);
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEndAndFireCompletion) {
    Transform* t = Make();
    std::vector<std::string> seen;
    Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).OnStart([&] { seen.push_back("start"); }).OnComplete([&] {
        seen.push_back("complete");
    });
    Steps(1);
    EXPECT_EQ(Complete(t), 1);
    EXPECT_FLOAT_EQ(t->Position().x, 10.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(CountFor(t), 0);

    Tween tw = Scale(t, 3.0f, 1.0f).OnComplete([&] { seen.push_back("scaled"); });
    Steps(2);
    tw.Kill(true);
    EXPECT_FLOAT_EQ(t->LocalScale().y, 3.0f);
    EXPECT_EQ(seen.back(), "scaled");
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
    Transform* t = Make();
    int updates = 0;
    int completed = 0;
    Tween tw = Move(t, {10, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    Steps(3);
    const int before = updates;
    Destroy(t->GetGameObject());
    Steps(10);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);  // a dead handle is harmless
    EXPECT_FALSE(Log().Contains("tween"));
}

TEST_F(TweenTest, AStartCallbackThatDestroysTheTargetEndsTheTweenWithoutWritingToIt) {
    for (bool immediate : {false, true}) {
        Transform* t = Make();
        int updates = 0;
        int completed = 0;
        Tween tw = Move(t, {10, 0, 0}, 0.0f)
                       .OnStart([t, immediate] {
                           if (immediate) DestroyImmediate(t->GetGameObject());
                           else Destroy(t->GetGameObject());
                       })
                       .OnUpdate([&] { ++updates; })
                       .OnComplete([&] { ++completed; });
        Steps(2);
        EXPECT_EQ(updates, 0) << immediate;
        EXPECT_EQ(completed, 0) << immediate;
        EXPECT_FALSE(tw.IsActive()) << immediate;
    }
}

TEST_F(TweenTest, PauseHoldsATweenAndPlayResumesIt) {
    Transform* t = Make();
    Tween tw = LocalMoveY(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Steps(3);
    tw.Pause();
    Steps(5);
    EXPECT_NEAR(t->LocalPosition().y, 0.3f, 1e-4f);
    tw.Play();
    Steps(2);
    EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RotationsGoShortOrAroundAsAsked) {
    Transform* shortWay = Make("Short");
    Transform* fullTurn = Make("Full");
    Transform* spin = Make("Spin");
    LocalRotate(shortWay, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    LocalRotate(fullTurn, {0, 0, 360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    LocalRotate(spin, {0, 900, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Steps(5);
    EXPECT_NEAR(shortWay->LocalEulerAngles().y, 355.0f, 0.05f);  // -10 degrees the short way, half done
    EXPECT_NEAR(fullTurn->LocalEulerAngles().z, 180.0f, 0.05f);
    EXPECT_NEAR(spin->LocalEulerAngles().y, 90.0f, 0.05f);  // 450 degrees so far
    Steps(5);
    EXPECT_NEAR(fullTurn->LocalEulerAngles().z, 0.0f, 0.05f);
}

TEST_F(TweenTest, APathPassesThroughItsWaypointsAndEndsOnTheLast) {
    Transform* t = Make();
    const std::vector<glm::vec3> points{{2, 0, 0}, {2, 2, 0}};
    Path(t, points, 1.0f).SetEase(Ease::Linear);
    float closest = 100.0f;
    for (int i = 0; i < 10; ++i) {
        StepFrames(10, 0.01f);
        closest = std::min(closest, glm::length(t->Position() - points[0]));
    }
    EXPECT_LT(closest, 0.05f);
    EXPECT_NEAR(glm::length(t->Position() - points[1]), 0.0f, 1e-4f);
}

TEST_F(TweenTest, APunchSwingsOutAndEndsAtTheRestScale) {
    Transform* t = Make();
    float largest = 0.0f;
    float smallest = 10.0f;
    PunchScale(t, {0.2f, 0.2f, 0.0f}, 0.4f, 12, 0.5f);
    for (int i = 0; i < 40; ++i) {
        StepFrames(1, 0.01f);
        largest = std::max(largest, t->LocalScale().x);
        smallest = std::min(smallest, t->LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.2f, 0.02f);
    EXPECT_LT(smallest, 1.0f);
    EXPECT_GT(smallest, 0.85f);  // swings back reach half as far
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t->LocalScale().z, 1.0f);
}

TEST_F(TweenTest, DelayedCallsRunOnTheirClock) {
    int scaled = 0;
    int unscaled = 0;
    Time::SetTimeScale(0.0f);
    DelayedCall(0.3f, [&] { ++scaled; });
    DelayedCall(0.3f, [&] { ++unscaled; }, true);
    Tween cancelled = DelayedCall(0.1f, [&] { ADD_FAILURE() << "killed before it ran"; }, true);
    cancelled.Kill();
    Steps(5);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, IntegerTweensRoundHalfToEven) {
    int value = 0;
    std::vector<int> seen;
    To<int>([&] { return value; }, [&](int v) { value = v; seen.push_back(v); }, 10, 1.0f).SetEase(Ease::Linear);
    StepFrames(4, 0.25f);
    EXPECT_EQ(seen, (std::vector<int>{2, 5, 8, 10}));  // 2.5 -> 2, 7.5 -> 8
}

Task<> AwaitMove(Transform* t, std::vector<std::string>& seen) {
    bool completed = co_await Move(t, {1, 0, 0}, 0.3f);
    seen.push_back(std::string(completed ? "completed" : "killed") + "@" + std::to_string(Time::FrameCount()) +
                   (loop::CurrentPhase() == Phase::Tweens ? " in tweens" : ""));
}

TEST_F(TweenTest, ATaskAwaitingATweenResumesWhenItEndsOrDies) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    std::vector<std::string> seen;
    const auto start = Time::FrameCount();
    Task<> first = AwaitMove(a, seen);
    Task<> second = AwaitMove(b, seen);
    Steps(1);
    Kill(b);
    Steps(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"killed@" + std::to_string(start + 1),
                                              "completed@" + std::to_string(start + 3) + " in tweens"}));
}

class Waiter : public Object {
public:
    bool resumed = false;
    Task<> WaitFor(Tween tw) {
        co_await tw;
        resumed = true;
    }
};

TEST_F(TweenTest, ATaskAwaitingATweenIsCancelledWhenItsOwnerGoes) {
    Transform* t = Make();
    auto waiter = std::make_unique<Waiter>();
    Task<> held = waiter->WaitFor(Move(t, {1, 0, 0}, 1.0f));
    waiter->WaitFor(Move(t, {1, 0, 0}, 1.0f));  // dropped: frees itself once cancelled
    Steps(2);
    EXPECT_FALSE(waiter->resumed);
    waiter.reset();
    Steps(10);
    EXPECT_TRUE(held.IsCancelled());
}

class Popper : public Component {
public:
    std::vector<std::string> seen;
    Routine PopIn() {
        GetTransform()->SetLocalScale(glm::vec3(0.0f));
        Sequence seq = CreateSequence();
        seq.Append(Scale(GetTransform(), 1.0f, 0.5f)).AppendInterval(0.2f);
        seen.push_back("popping");
        co_await seq;
        seen.push_back("popped");
    }
};

TEST_F(TweenTest, ARoutineAwaitingASequenceStopsWithItsObjectWhileTheSequenceRunsOn) {
    Popper* shown = GameObject::Create("Shown")->AddComponent<Popper>();
    Popper* hidden = GameObject::Create("Hidden")->AddComponent<Popper>();
    StartRoutine(*shown, shown->PopIn());
    StartRoutine(*hidden, hidden->PopIn());
    Steps(3);
    hidden->GetGameObject()->SetActive(false);
    Steps(6);
    EXPECT_EQ(shown->seen, (std::vector<std::string>{"popping", "popped"}));
    EXPECT_EQ(hidden->seen, std::vector<std::string>{"popping"});
    EXPECT_FLOAT_EQ(hidden->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Transform* t = Make();
    int completed = 0;
    Move(t, {1, 0, 0}, 0.3f).OnUpdate([] { throw std::runtime_error("label gone"); }).OnComplete([&] {
        ++completed;
    });
    Steps(4);
    EXPECT_TRUE(Log().Contains("tween callback failed: label gone"));
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t->Position().x, 1.0f);
}

}  // namespace
}  // namespace eng::tween
