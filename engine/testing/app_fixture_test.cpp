#include "engine/testing/app_fixture.h"

#include "engine/loop/time.h"
#include "engine/scene/world.h"

namespace eng::testing {
namespace {

class Counter : public Component {
public:
    int updates = 0;
    bool started = false;

protected:
    void Start() override { started = true; }
    void Update() override { ++updates; }
};

class AppFixtureTest : public AppFixture {};

TEST_F(AppFixtureTest, BootBuildsTheSceneAndRunsItsFirstFrame) {
    ASSERT_TRUE(Boot([] {
        auto* root = GameObject::Create("Root");
        GameObject::Create("Child", root)->AddComponent<Counter>();
    }));
    GameObject* child = Find("Root/Child");
    ASSERT_NE(child, nullptr);
    auto* counter = child->GetComponent<Counter>();
    EXPECT_TRUE(counter->started);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(scene::ActiveSceneName(), "TestScene");
}

TEST_F(AppFixtureTest, UnknownSceneDoesNotBootAndSaysWhy) {
    EXPECT_FALSE(Boot("Nowhere"));
    EXPECT_TRUE(Log().Contains("Nowhere"));
}

TEST_F(AppFixtureTest, StepUntilStopsWhenTheConditionHoldsOrAtTheLimit) {
    Boot([] { GameObject::Create("Root")->AddComponent<Counter>(); });
    auto* counter = Find("Root")->GetComponent<Counter>();
    EXPECT_TRUE(StepUntil([&] { return counter->updates >= 5; }, 10));
    EXPECT_EQ(counter->updates, 5);
    EXPECT_FALSE(StepUntil([] { return false; }, 3));
    EXPECT_EQ(counter->updates, 8);
}

TEST_F(AppFixtureTest, AdvanceTimeMovesTheClockByExactlyThatMuch) {
    double before = Time::UnscaledTimeSinceStart();
    AdvanceTime(1.0f);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart() - before, 1.0, 1e-5);
}

TEST_F(AppFixtureTest, AdvanceTimeWithLongStepsStillMovesTheWholeSpan) {
    struct Case {
        float seconds;
        float dt;
    };
    // steps longer than the loop's longest frame must not lose the rest
    for (Case c : {Case{10.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.05f, 0.02f}}) {
        double unscaled = Time::UnscaledTimeSinceStart();
        double scaled = Time::TimeSinceStart();
        AdvanceTime(c.seconds, c.dt);
        EXPECT_NEAR(Time::UnscaledTimeSinceStart() - unscaled, c.seconds, 1e-4) << c.seconds << " by " << c.dt;
        EXPECT_NEAR(Time::TimeSinceStart() - scaled, c.seconds, 1e-4) << c.seconds << " by " << c.dt;
    }
}

TEST_F(AppFixtureTest, FindSeesInactiveObjectsAndDumpShowsTheTree) {
    auto* root = GameObject::Create("Root");
    auto* hidden = GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    GameObject::Create("Leaf", hidden)->AddComponent<Counter>()->SetEnabled(false);
    EXPECT_NE(Find("Root/Hidden/Leaf"), nullptr);
    EXPECT_EQ(Find("Root/Missing"), nullptr);
    EXPECT_EQ(DumpTree(root),
              "Root [Transform]\n"
              "  Hidden [Transform] (inactive)\n"
              "    Leaf [Transform, Counter (disabled)]\n");
}

TEST_F(AppFixtureTest, EveryTestStartsWithAnEmptyWorld) {
    // the tests above left objects behind; the fixture cleared them
    EXPECT_EQ(scene::ObjectCount(), 0);
    EXPECT_EQ(DumpScene(), "");
}

}  // namespace
}  // namespace eng::testing
