#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/component_routines.h"
#include "engine/async/task.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            co_await WaitForNextFrame{};
            ++ticks;
        }
    }
};

class ComponentRoutineTest : public testing::AppFixture {
protected:
    Ticker* MakeTicker(GameObject* parent = nullptr) {
        return GameObject::Create("Ticker", parent)->AddComponent<Ticker>();
    }
};

TEST_F(ComponentRoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    Ticker* t = MakeTicker();
    StartRoutine(*t, t->Tick());
    t->SetEnabled(false);
    StepFrames(3);
    EXPECT_EQ(t->ticks, 3);
}

TEST_F(ComponentRoutineTest, DeactivationStopsRoutinesEvenWhenUndoneWithinTheFrame) {
    struct Case {
        const char* name;
        void (*act)(GameObject* parent, GameObject* self);
        bool destroys;
    };
    const Case cases[] = {
        {"self off", [](GameObject*, GameObject* self) { self->SetActive(false); }, false},
        {"self off and on again", [](GameObject*, GameObject* self) {
             self->SetActive(false);
             self->SetActive(true);
         },
         false},
        {"parent off", [](GameObject* parent, GameObject*) { parent->SetActive(false); }, false},
        {"object destroyed", [](GameObject*, GameObject* self) { Destroy(self); }, true},
    };
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        Ticker* t = MakeTicker(parent);
        auto handle = StartRoutine(*t, t->Tick());
        StepFrames(1);
        c.act(parent, t->GetGameObject());
        StepFrames(2);
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        if (!c.destroys) {
            t->GetGameObject()->SetActive(true);
            parent->SetActive(true);
            StepFrames(2);
            EXPECT_EQ(t->ticks, 1) << c.name;
        }
        DestroyImmediate(parent);
    }
}

TEST_F(ComponentRoutineTest, AnInactiveObjectStartsNoRoutine) {
    GameObject* go = GameObject::CreateInactive("Off");
    Ticker* t = go->AddComponent<Ticker>();
    EXPECT_FALSE(StartRoutine(*t, t->Tick()));
    EXPECT_TRUE(Log().Contains("routine not started: Off is inactive"));
}

class Waiter : public Component {
public:
    bool ready = false;
    int* tested = nullptr;
    Routine WaitReady() {
        co_await WaitUntil([this] {
            ++*tested;
            return ready;  // reads the component: must not run once it is freed
        });
    }
};

TEST_F(ComponentRoutineTest, AConditionIsNotTestedOnceItsComponentIsGone) {
    struct Case {
        const char* name;
        void (*destroy)(GameObject*);
    };
    const Case cases[] = {
        {"destroyed at the end of the frame", [](GameObject* go) { Destroy(go); }},
        {"destroyed at once", [](GameObject* go) { DestroyImmediate(go); }},
    };
    for (const auto& c : cases) {
        int tested = 0;
        Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
        w->tested = &tested;
        auto handle = StartRoutine(*w, w->WaitReady());
        StepFrames(1);
        c.destroy(w->GetGameObject());
        const int before = tested;
        StepFrames(3);
        EXPECT_EQ(tested, before) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
    }
}

class Loader : public Component {
public:
    std::vector<std::string> seen;
    Task<> Load() {
        seen.push_back("requested");
        co_await Delay(0.5f);
        seen.push_back("loaded");  // would touch a freed component if resumed after its destroy
    }
};

TEST_F(ComponentRoutineTest, AComponentTaskIsCancelledWhenTheComponentIsDestroyed) {
    Loader* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    Task<> task = loader->Load();
    StepFrames(2);
    DestroyImmediate(loader->GetGameObject());
    StepFrames(60);
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_FALSE(Log().Contains("failed"));
}

}  // namespace
}  // namespace eng
