#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"

namespace eng::tween {
namespace {

// Quarter-second frames: every time below is exact in floats.
constexpr float kDt = 0.25f;

class SequenceTest : public testing::AppFixture {
protected:
    Transform* Make(const char* name) { return GameObject::Create(name)->GetTransform(); }
    void Steps(int n) { StepFrames(n, kDt); }
    std::int64_t Frame() const { return Time::FrameCount() - start_; }
    void SetUp() override {
        AppFixture::SetUp();
        start_ = Time::FrameCount();
    }
    std::int64_t start_ = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackLandAtTheirTimes) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    std::map<std::string, std::int64_t> startedAt;
    auto mark = [&](const char* name) { return [&, name] { startedAt[name] = Frame(); }; };
    int completed = 0;
    Sequence seq = CreateSequence();
    seq.Append(MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart(mark("move 1")))          // 0 to 1
        .Join(ScaleX(b, 2.0f, 0.5f).SetEase(Ease::Linear).OnStart(mark("joined")))          // 0 to 0.5
        .Append(MoveX(a, 3.0f, 1.0f).SetEase(Ease::Linear).OnStart(mark("move 2")))         // 1 to 2
        .Insert(0.5f, ScaleY(b, 2.0f, 0.5f).SetEase(Ease::Linear).OnStart(mark("inserted")))  // 0.5 to 1
        .AppendInterval(0.5f)
        .AppendCallback(mark("callback"))  // 2.5
        .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Steps(2);  // t = 0.5
    EXPECT_FLOAT_EQ(b->LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(b->LocalScale().y, 1.0f);
    Steps(1);  // t = 0.75
    EXPECT_FLOAT_EQ(b->LocalScale().y, 1.5f);
    Steps(3);  // t = 1.5: the second move starts from where the first ended
    EXPECT_FLOAT_EQ(a->Position().x, 2.0f);
    Steps(5);
    EXPECT_EQ(startedAt, (std::map<std::string, std::int64_t>{
                             {"move 1", 1}, {"joined", 1}, {"inserted", 2}, {"move 2", 4}, {"callback", 10}}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ALoopingSequenceRewindsItsTweensAndRepeatsItsCallbacks) {
    Transform* a = Make("A");
    int calls = 0;
    Sequence seq = CreateSequence();
    seq.Append(LocalMoveY(a, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; }).SetLoops(3);
    Steps(2);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 0.5f);  // second loop, from the captured start
    Steps(3);                                     // 1.5 s: three loops of 0.5 s
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, AYoyoSequencePlaysItsStepsBackwardsEveryOtherLoop) {
    Transform* a = Make("A");
    int completed = 0;
    Sequence seq = CreateSequence();
    seq.Append(LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(LocalMoveX(a, 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Steps(1);
        seen.push_back(a->LocalPosition().x);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(completed, 1);
}

// Frame times that do not add up evenly (a hitch, a Complete right after the
// start) must still reach the end of every step before the sequence completes.
TEST_F(SequenceTest, EveryStepReachesItsEndBeforeTheSequenceCompletes) {
    struct Case {
        const char* name;
        float lead;  // a step before the one watched, 0 for none
        float duration;
        int loops;
        std::vector<float> frames;
        bool complete;  // Complete() after the frames
    };
    const Case cases[] = {
        {"a short frame, then a long one", 0.0f, 0.03f, 1, {0.007f, 0.1f}, false},
        {"completed after one frame", 0.0f, 0.06f, 1, {1.0f / 60.0f}, true},
        {"completed after one frame, two loops", 0.0f, 0.06f, 2, {1.0f / 60.0f}, true},
        {"second of two steps", 0.02f, 0.03f, 1, {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}, false},
    };
    for (const auto& c : cases) {
        Transform* a = Make("A");
        int stepDone = 0;
        int callbacks = 0;
        int completed = 0;
        Sequence seq = CreateSequence();
        if (c.lead > 0.0f) seq.Append(ScaleY(a, 3.0f, c.lead));
        seq.Append(ScaleX(a, 2.0f, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++stepDone; }))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(c.loops)
            .OnComplete([&] { ++completed; });
        for (float dt : c.frames) StepFrames(1, dt);
        if (c.complete) seq.Complete();
        EXPECT_EQ(stepDone, c.loops) << c.name;
        EXPECT_EQ(callbacks, c.loops) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
        EXPECT_FLOAT_EQ(a->LocalScale().x, 2.0f) << c.name;
        EXPECT_FALSE(seq.IsActive()) << c.name;
        DestroyImmediate(a->GetGameObject());
    }
}

TEST_F(SequenceTest, AKeptSequenceRestartsFromTheBeginningDelaysIncluded) {
    Transform* a = Make("A");
    Sequence seq = CreateSequence();
    seq.Append(LocalMoveZ(a, 0.04f, 0.25f).SetEase(Ease::Linear))
        .Append(LocalMoveZ(a, 0.0f, 0.5f).SetEase(Ease::Linear))
        .SetDelay(0.25f)
        .SetAutoKill(false);
    Steps(5);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_FLOAT_EQ(a->LocalPosition().z, 0.0f);
    seq.Restart();
    Steps(1);  // the delay
    EXPECT_FLOAT_EQ(a->LocalPosition().z, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(a->LocalPosition().z, 0.04f);
    Steps(2);
    EXPECT_FLOAT_EQ(a->LocalPosition().z, 0.0f);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, ASequenceInsideASequenceTakesItsWholeSpan) {
    Transform* a = Make("A");
    Sequence inner = CreateSequence();
    inner.Append(LocalMoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.25f);
    std::int64_t after = -1;
    Sequence outer = CreateSequence();
    outer.Append(inner).SetDelay(0.25f).AppendCallback([&] { after = Frame(); });
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Steps(3);
    EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.0f);
    Steps(2);
    EXPECT_EQ(after, 4);  // the delay, then 0.75 s
}

TEST_F(SequenceTest, KillByTargetLeavesTweensInsideSequencesToTheirSequence) {
    Transform* a = Make("A");
    Sequence seq = CreateSequence();
    seq.Append(MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear));
    Steps(1);
    EXPECT_EQ(Kill(a), 0);
    Steps(3);
    EXPECT_FLOAT_EQ(a->Position().x, 1.0f);

    Sequence targeted = CreateSequence();
    targeted.Append(MoveX(a, 5.0f, 1.0f)).SetTarget(a);
    EXPECT_EQ(Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a->Position().x, 5.0f);
    EXPECT_FALSE(targeted.IsActive());
}

TEST_F(SequenceTest, ASequenceWhoseTweenTargetIsDestroyedDiesSilently) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    bool called = false;
    bool completed = false;
    Sequence seq = CreateSequence();
    seq.Append(MoveX(a, 1.0f, 0.5f)).Append(MoveX(b, 1.0f, 0.5f)).AppendCallback([&] { called = true; }).OnComplete([&] {
        completed = true;
    });
    Steps(1);
    DestroyImmediate(b->GetGameObject());
    Steps(6);
    EXPECT_FALSE(called);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(seq.IsActive());
}

// Rewinds write start values back without playing forward: they too must see a
// target that is gone, and end the tween silently.
TEST_F(SequenceTest, RewindsNeverWriteToADestroyedTarget) {
    struct Case {
        const char* name;
        Tween (*build)(Transform* a, int* completed);
        int framesBeforeDestroy;
        bool restart;
    };
    const Case cases[] = {
        {"kept tween restarted",
         [](Transform* a, int* completed) -> Tween {
             return LocalMoveX(a, 1.0f, 0.25f).SetAutoKill(false).OnComplete([completed] { ++*completed; });
         },
         2, true},
        {"kept sequence restarted",
         [](Transform* a, int* completed) -> Tween {
             Sequence s = CreateSequence();
             s.Append(LocalMoveX(a, 1.0f, 0.25f)).SetAutoKill(false).OnComplete([completed] { ++*completed; });
             return s;
         },
         2, true},
        {"looping sequence resting between loops",
         [](Transform* a, int* completed) -> Tween {
             Sequence s = CreateSequence();
             s.Append(LocalMoveX(a, 1.0f, 0.25f)).AppendInterval(0.5f).SetLoops(-1).OnComplete([completed] {
                 ++*completed;
             });
             return s;
         },
         2, false},
        {"yoyo sequence on its way back",
         [](Transform* a, int* completed) -> Tween {
             Sequence s = CreateSequence();
             s.Append(LocalMoveX(a, 1.0f, 0.25f))
                 .AppendInterval(0.5f)
                 .SetLoops(2, LoopType::Yoyo)
                 .OnComplete([completed] { ++*completed; });
             return s;
         },
         3, false},
    };
    for (const auto& c : cases) {
        Transform* a = Make("A");
        int completed = 0;
        Tween tw = c.build(a, &completed);
        Steps(c.framesBeforeDestroy);
        DestroyImmediate(a->GetGameObject());
        if (c.restart) tw.Restart();
        Steps(6);
        EXPECT_FALSE(tw.IsActive()) << c.name;
        EXPECT_EQ(completed, c.restart ? 1 : 0) << c.name;
    }
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    Transform* a = Make("A");
    int after = 0;
    Sequence seq = CreateSequence();
    seq.AppendCallback([&] { seq.Kill(); }).Append(MoveX(a, 1.0f, 0.5f).OnStart([&] { ++after; }));
    Steps(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ASequenceCannotChangeOnceStarted) {
    Transform* a = Make("A");
    Sequence seq = CreateSequence();
    seq.Append(MoveX(a, 1.0f, 1.0f));
    Steps(1);
    Tween late = MoveY(a, 1.0f, 0.25f);
    seq.Append(late);
    EXPECT_TRUE(Log().Contains("cannot change once it has started"));
    Steps(1);
    EXPECT_FLOAT_EQ(a->Position().y, 1.0f);  // the refused tween plays on its own
}

}  // namespace
}  // namespace eng::tween
