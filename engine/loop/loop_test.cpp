#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng {
namespace {

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { loop::Reset(); }
    void TearDown() override { loop::Reset(); }
};

TEST_F(LoopTest, PhasesRunInTheFixedOrder) {
    std::vector<std::string> seen;
    loop::AddHook(Phase::Render, [&] { seen.push_back("render"); });
    loop::AddHook(Phase::Update, [&] { seen.push_back("update"); });
    loop::AddHook(Phase::FixedUpdate, [&] { seen.push_back("fixed"); });
    loop::AddHook(Phase::Start, [&] { seen.push_back("start"); });
    loop::AddHook(Phase::Pump, [&] { seen.push_back("pump"); });
    loop::Step(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"pump", "start", "fixed", "update", "render"}));
}

TEST_F(LoopTest, FixedStepsFollowScaledTime) {
    int fixed = 0;
    loop::AddHook(Phase::FixedUpdate, [&] {
        ++fixed;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    });
    struct Case {
        float dt;
        int expected;
    };
    for (Case c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.05f, 2}, Case{0.0f, 0}}) {
        fixed = 0;
        loop::Step(c.dt);
        EXPECT_EQ(fixed, c.expected) << "dt " << c.dt;
    }
    Time::SetTimeScale(0.0f);
    fixed = 0;
    loop::Step(1.0f);
    EXPECT_EQ(fixed, 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
}

TEST_F(LoopTest, HooksMayRemoveThemselvesAndAddOthers) {
    int a = 0;
    int b = 0;
    int idA = 0;
    idA = loop::AddHook(Phase::Update, [&] {
        ++a;
        loop::RemoveHook(idA);
        loop::AddHook(Phase::Update, [&] { ++b; });
    });
    loop::Step(0.016f);
    loop::Step(0.016f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(LoopTest, LowerOrderRunsFirstAndAThrowingHookDoesNotStopTheFrame) {
    std::vector<int> seen;
    loop::AddHook(Phase::Update, [&] { seen.push_back(2); }, 5);
    loop::AddHook(Phase::Update, [&] { throw std::runtime_error("boom"); }, 0);
    loop::AddHook(Phase::Update, [&] { seen.push_back(1); }, -1);
    loop::Step(0.016f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(LoopTest, ModuleHooksComeBackAfterEveryResetAndNeverRemoveAnotherModulesHook) {
    loop::ModuleHooks mine;
    int runs = 0;
    int other = 0;
    auto ensure = [&] { return mine.Ensure([&](loop::ModuleHooks& h) { h.Add(Phase::Update, [&] { ++runs; }); }); };
    EXPECT_TRUE(ensure());
    EXPECT_FALSE(ensure());
    loop::Reset();  // before any frame: the frame count cannot tell
    EXPECT_FALSE(mine.Current());
    loop::AddHook(Phase::Update, [&] { ++other; });  // given the id mine had
    mine.Remove();                                   // stale: leaves the other hook alone
    loop::Step(0.01f);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ensure());
    loop::Step(0.01f);
    EXPECT_EQ(runs, 1);
    mine.Remove();
    loop::Step(0.01f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 3);
}

}  // namespace
}  // namespace eng
