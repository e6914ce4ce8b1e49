#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/core/weak.h"
#include "engine/loop/loop.h"
#include "engine/loop/phase.h"
#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"

namespace eng {
namespace {

using Strings = std::vector<std::string>;

using testing::Probe;

Strings& Events() { return Probe::Events(); }

class LifecycleTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Events().clear();
        ComponentRegistry::Register<Probe>("Probe");
    }
    // Events since the last call.
    static Strings Take() { return Probe::Take(); }
    // A frame long enough for no fixed step, so only Start and Update show.
    void Frame() { StepFrames(1, 0.01f); }
};

TEST_F(LifecycleTest, AddedComponentWakesAndEnablesInsideTheCallAndStartsBeforeItsFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"a.Update"}));
}

TEST_F(LifecycleTest, InstantiateWakesTheActiveCopyInsideTheCallParentsFirst) {
    // the original sits under an inactive holder, so it never wakes itself
    auto* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* original = GameObject::Create("Root", holder);
    original->AddComponent<Probe>("root1");
    original->AddComponent<Probe>("root2");
    auto* child = GameObject::Create("Child", original);
    child->AddComponent<Probe>("child");
    GameObject::Create("Grandchild", child)->AddComponent<Probe>("grandchild");
    auto* hidden = GameObject::Create("Hidden", original);
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);
    ASSERT_EQ(Take(), Strings{});

    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Take(), (Strings{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable",
                               "child.Awake", "child.OnEnable", "grandchild.Awake", "grandchild.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"root1.Start", "root2.Start", "child.Start", "grandchild.Start",
                               "root1.Update", "root2.Update", "child.Update", "grandchild.Update"}));

    // the inactive copy wakes on its first activation, and starts the frame after
    copy->FindChild("Hidden")->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"hidden.Awake", "hidden.OnEnable"}));
    Frame();
    Strings frame = Take();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.front(), "hidden.Start");
}

TEST_F(LifecycleTest, ActivationWakesOnceAndThenOnlyTogglesEnable) {
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    parent->AddComponent<Probe>("p");
    auto* child = GameObject::Create("Child", parent);
    child->AddComponent<Probe>("c");
    child->AddComponent<Probe>("off")->SetEnabled(false);
    EXPECT_EQ(Take(), Strings{});  // added to an inactive object: asleep

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "off.Awake"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"p.OnEnable", "c.OnEnable"}));

    child->GetComponents<Probe>()[1]->SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"off.OnEnable"}));
    child->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"c.OnDisable", "off.OnDisable"}));
    // setting the same state again changes nothing
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(LifecycleTest, StartRunsOnceEvenAfterDisableAndEnableAndNeverWhileDisabled) {
    auto* go = GameObject::Create("A");
    auto* probe = go->AddComponent<Probe>("a");
    probe->SetEnabled(false);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Strings{}));  // disabled before its first frame: no Start, no Update
    probe->SetEnabled(true);
    Frame();
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(),
              (Strings{"a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsPerFixedStepOnceStarted) {
    GameObject::Create("A")->AddComponent<Probe>("a")->logFixed = true;
    Take();
    StepFrames(1, 0.045f);  // two fixed steps
    EXPECT_EQ(Take(), (Strings{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyIsAbsentAtOnceAndRunsItsCallbacksAfterTheFrameUpdates) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Probe>("a");
    auto* child = GameObject::Create("Child", a);
    child->AddComponent<Probe>("child");
    auto* b = GameObject::Create("B");
    b->AddComponent<Probe>("b");
    Frame();
    Take();

    Weak<GameObject> weakA(a);
    Weak<GameObject> weakChild(child);
    Weak<Probe> weakProbe(child->GetComponent<Probe>());
    Destroy(a);
    EXPECT_FALSE(weakA);
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakProbe);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(Take(), Strings{});  // nothing runs before the Destroy phase

    Frame();
    // the destroyed ones get no more updates; their teardown comes after the updates
    EXPECT_EQ(Take(),
              (Strings{"b.Update", "a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(scene::ObjectCount(), 1);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("A");
    auto* first = go->AddComponent<Probe>("first");
    go->AddComponent<Probe>("second");
    Take();
    Destroy(first);
    EXPECT_EQ(go->GetComponent<Probe>()->tag, "second");  // lookups skip it at once
    Frame();
    EXPECT_EQ(Take(), (Strings{"second.Start", "second.Update", "first.OnDisable", "first.OnDestroy"}));
    EXPECT_EQ(go->ComponentCount(), 2);  // transform and second
    Destroy(go->GetTransform());
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(Log().Contains("Transform cannot be destroyed"));
}

TEST_F(LifecycleTest, DestroyImmediateActsInsideTheCall) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent);
    child->AddComponent<Probe>("child");
    Take();
    DestroyImmediate(child);
    EXPECT_EQ(Take(), (Strings{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(scene::ObjectCount(), 1);
}

class Counted : public Component {
public:
    static inline int freed = 0;
    ~Counted() override { ++freed; }
};

TEST_F(LifecycleTest, DestroyImmediateDuringAFrameKeepsTheMemoryUntilTheDestroyPhase) {
    // input, routines and tweens call game code from their own phases, outside any
    // component callback; what they destroy at once must not vanish under their feet
    for (Phase phase : {Phase::Pump, Phase::Routines, Phase::EndOfFrame}) {
        SCOPED_TRACE(static_cast<int>(phase));
        Counted::freed = 0;
        GameObject::Create("A")->AddComponent<Counted>();
        bool freedInside = true;
        int hook = loop::AddHook(phase, [&freedInside] {
            if (GameObject* a = GameObject::Find("A")) {
                DestroyImmediate(a);
                freedInside = Counted::freed > 0;
            }
        });
        Frame();
        loop::RemoveHook(hook);
        EXPECT_FALSE(freedInside);
        EXPECT_EQ(scene::ObjectCount(), 0);
        Frame();
        EXPECT_EQ(Counted::freed, 1);
    }
    // between frames nothing runs: the memory goes at once
    Counted::freed = 0;
    DestroyImmediate(GameObject::Create("B")->AddComponent<Counted>()->GetGameObject());
    EXPECT_EQ(Counted::freed, 1);
}

// Destroys its own object from inside its own callback: must not free what is running.
class SelfDestroyer : public Component {
public:
    bool immediate = true;
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        if (immediate) {
            DestroyImmediate(GetGameObject());
        } else {
            Destroy(GetGameObject());
        }
        // still safe to touch ourselves here
        Events().push_back(GetGameObject()->Name() + (IsAlive() ? " alive" : " dead"));
    }
};

TEST_F(LifecycleTest, DestroyFromInsideItsOwnCallbackIsSafe) {
    for (bool immediate : {true, false}) {
        auto* go = GameObject::Create("Self");
        go->AddComponent<SelfDestroyer>()->immediate = immediate;
        GameObject::Create("Other")->AddComponent<Probe>("other");
        Take();
        Frame();
        EXPECT_EQ(Take(), (Strings{"other.Start", "Self dead", "other.Update"})) << immediate;
        EXPECT_EQ(GameObject::Find("Self"), nullptr);
        Frame();
        DestroyImmediate(GameObject::Find("Other"));
        EXPECT_EQ(scene::ObjectCount(), 0);
        Take();
    }
}

TEST_F(LifecycleTest, DestroyWithADelayWaitsForScaledTime) {
    auto* go = GameObject::Create("A");
    Weak<GameObject> weak(go);
    Destroy(go, 0.5f);
    AdvanceTime(0.45f);
    EXPECT_TRUE(weak);
    AdvanceTime(0.1f);
    EXPECT_FALSE(weak);

    auto* frozen = GameObject::Create("Frozen");
    Weak<GameObject> weakFrozen(frozen);
    Destroy(frozen, 0.1f);
    Time::SetTimeScale(0.0f);
    AdvanceTime(1.0f);
    EXPECT_TRUE(weakFrozen);
    Time::SetTimeScale(1.0f);
    AdvanceTime(0.2f);
    EXPECT_FALSE(weakFrozen);
}

// Each callback kind throws in turn, from the first of two probes on one object: the events of a
// whole life (wake, two frames with a fixed step each, destroy) are those of a run that never throws.
TEST_F(LifecycleTest, AThrowingCallbackEndsOnlyItself) {
    auto life = [this](const std::string& throwIn) {
        auto* go = GameObject::Create("Thrower");
        go->AddComponent<Probe>("bad", throwIn)->logFixed = true;
        go->AddComponent<Probe>("good")->logFixed = true;
        StepFrames(2, 0.02f);
        DestroyImmediate(go);
        return Take();
    };
    const Strings calm = life("");
    for (const std::string kind : {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "OnDisable", "OnDestroy"}) {
        ASSERT_NE(std::find(calm.begin(), calm.end(), "bad." + kind), calm.end()) << kind;
        Log().Clear();
        EXPECT_EQ(life(kind), calm) << kind;
        EXPECT_EQ(Log().Count(kind + " of Probe on Thrower failed: probe failed on purpose"),
                  kind == "FixedUpdate" || kind == "Update" ? 2 : 1)
            << kind;
    }
}

TEST_F(LifecycleTest, DeactivationEpochGrowsEachTimeTheObjectLeavesTheActiveHierarchy) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent);
    auto* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    std::uint64_t start = child->DeactivationEpoch();
    parent->SetActive(false);
    EXPECT_EQ(child->DeactivationEpoch(), start + 1);
    parent->SetActive(false);  // no change, no tick
    parent->SetActive(true);
    EXPECT_EQ(child->DeactivationEpoch(), start + 1);
    child->GetTransform()->SetParent(inactive->GetTransform());
    EXPECT_EQ(child->DeactivationEpoch(), start + 2);
    child->GetTransform()->SetParent(nullptr);
    Destroy(child);
    EXPECT_EQ(child->DeactivationEpoch(), start + 3);
}

TEST_F(LifecycleTest, ComponentAddedDuringAwakeWakesInsideThatCall) {
    class Adder : public Component {
    protected:
        void Awake() override {
            Events().push_back("adder.Awake");
            GetGameObject()->AddComponent<Probe>("added");
            Events().push_back("adder.Awake done");
        }
    };
    GameObject::Create("A")->AddComponent<Adder>();
    EXPECT_EQ(Take(), (Strings{"adder.Awake", "added.Awake", "added.OnEnable", "adder.Awake done"}));
}

TEST_F(LifecycleTest, AnObjectHiddenByItsFirstAwakeWakesTheRestOnItsNextActivation) {
    // a common way for a pop-up to start hidden: its first component hides it in Awake
    class Hider : public Component {
    protected:
        void Awake() override {
            Events().push_back("hider.Awake");
            GetGameObject()->SetActive(false);
        }
        void OnEnable() override { Events().push_back("hider.OnEnable"); }
    };
    for (bool built : {false, true}) {
        SCOPED_TRACE(built ? "woken by activation" : "woken by AddComponent");
        GameObject* popup = built ? GameObject::CreateInactive("Popup") : GameObject::Create("Popup");
        popup->AddComponent<Hider>();
        auto* sibling = popup->AddComponent<Probe>("sibling");
        GameObject::Create("Child", popup)->AddComponent<Probe>("child");
        if (built) popup->SetActive(true);
        EXPECT_EQ(Take(), (Strings{"hider.Awake"}));
        EXPECT_FALSE(sibling->HasAwoken());  // never woken while inactive

        popup->SetActive(true);
        EXPECT_EQ(Take(), (Strings{"hider.OnEnable", "sibling.Awake", "sibling.OnEnable", "child.Awake",
                                   "child.OnEnable"}));
        DestroyImmediate(popup);
        Take();
    }
}

TEST_F(LifecycleTest, SceneLoadIsAppliedAtTheEndOfTheFrameAndStartsAfterEveryAwake) {
    // each component checks in Start that every component of the load has woken
    class Checker : public Component {
    public:
        bool sawAllAwake = false;

    protected:
        void Awake() override { Events().push_back(GetGameObject()->Name() + ".Awake"); }
        void Start() override {
            sawAllAwake = true;
            for (GameObject* root : GameObject::Roots()) {
                for (Checker* c : root->GetComponentsInChildren<Checker>(true)) sawAllAwake &= c->HasAwoken();
            }
        }
    };
    scene::RegisterScene("Second", [] {
        for (const char* name : {"S1", "S2", "S3"}) GameObject::Create(name)->AddComponent<Checker>();
    });
    class Loader : public Component {
    public:
        bool ask = false;

    protected:
        void Update() override {
            if (ask) scene::LoadScene("Second");
            Events().push_back("loader.Update");
        }
        void OnDestroy() override { Events().push_back("loader.OnDestroy"); }
    };
    ASSERT_TRUE(Boot([] {
        GameObject::Create("Loader")->AddComponent<Loader>();
        auto* kept = GameObject::Create("Kept");
        kept->AddComponent<Probe>("kept");
        DontDestroyOnLoad(kept);
    }));
    Take();
    GameObject::Find("Loader")->GetComponent<Loader>()->ask = true;
    Frame();
    EXPECT_EQ(scene::ActiveSceneName(), "Second");
    EXPECT_EQ(Take(), (Strings{"loader.Update", "kept.Update", "loader.OnDestroy", "S1.Awake", "S2.Awake",
                               "S3.Awake"}));
    Frame();
    for (const char* name : {"S1", "S2", "S3"}) {
        ASSERT_NE(GameObject::Find(name), nullptr) << name;
        EXPECT_TRUE(GameObject::Find(name)->GetComponent<Checker>()->sawAllAwake) << name;
    }
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    EXPECT_FALSE(scene::LoadScene("Missing"));
    EXPECT_TRUE(Log().Contains("scene not found: Missing"));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveEnabledComponentsOnly) {
    GameObject::Create("On")->AddComponent<Probe>("on");
    GameObject::Create("Off")->AddComponent<Probe>("off")->SetEnabled(false);
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);
    Take();
    SendApplicationFocus(false);
    SendApplicationFocus(true);
    SendApplicationQuit();
    EXPECT_EQ(Take(), (Strings{"on.Blur", "on.Focus", "on.Quit"}));
}

TEST_F(LifecycleTest, ObjectsCreatedInStartStartAtOnceAndThoseCreatedInUpdateWaitAFrame) {
    class Spawner : public Component {
    protected:
        void Start() override { GameObject::Create("FromStart")->AddComponent<Probe>("fromStart"); }
        void Update() override {
            if (!spawned_) GameObject::Create("FromUpdate")->AddComponent<Probe>("fromUpdate");
            spawned_ = true;
        }
        bool spawned_ = false;
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    Frame();
    // the spawner updates first (it was enabled first), creating the second object
    EXPECT_EQ(Take(), (Strings{"fromStart.Awake", "fromStart.OnEnable", "fromStart.Start", "fromUpdate.Awake",
                               "fromUpdate.OnEnable", "fromStart.Update"}));
    Frame();
    EXPECT_EQ(Take(), (Strings{"fromUpdate.Start", "fromStart.Update", "fromUpdate.Update"}));
}

TEST_F(LifecycleTest, ALoopResetWithoutTeardownDoesNotSilenceTheWorld) {
    GameObject::Create("A")->AddComponent<Probe>("a");
    StepFrames(3, 0.01f);
    loop::Reset();  // drops every hook, the scene's too
    GameObject::Create("B")->AddComponent<Probe>("b");
    Take();
    Frame();
    EXPECT_EQ(Take(), (Strings{"b.Start", "a.Update", "b.Update"}));
}

// A reset the world never saw a frame of: before any frame, or with frames stepped after it
// before the next call into the scene.
TEST_F(LifecycleTest, ALoopResetTheWorldMissedDoesNotSilenceItNorCostOthersTheirHooks) {
    struct Case {
        int before;
        int between;
    };
    for (Case c : {Case{0, 0}, Case{0, 4}, Case{3, 5}}) {
        testing::FreshWorld();
        GameObject::Create("A")->AddComponent<Probe>("a");
        StepFrames(c.before, 0.01f);
        loop::Reset();
        StepFrames(c.between, 0.01f);
        int other = 0;
        loop::AddHook(Phase::Update, [&other] { ++other; });  // may be given an id the world had
        GameObject::Create("B")->AddComponent<Probe>("b");
        Take();
        Frame();
        Strings started = c.before == 0 ? Strings{"a.Start", "b.Start", "a.Update", "b.Update"}
                                        : Strings{"b.Start", "a.Update", "b.Update"};
        EXPECT_EQ(Take(), started) << c.before << "/" << c.between;
        teardown::RunAll();
        Frame();
        EXPECT_EQ(other, 2) << c.before << "/" << c.between;
    }
}

TEST_F(LifecycleTest, TeardownDestroysEveryObjectAndUnhooksTheWorld) {
    GameObject::Create("A")->AddComponent<Probe>("a");
    Frame();
    Take();
    teardown::RunAll();
    EXPECT_EQ(Take(), (Strings{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene::ObjectCount(), 0);
    Frame();
    EXPECT_EQ(Take(), Strings{});
}

}  // namespace
}  // namespace eng
