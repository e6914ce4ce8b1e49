#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"

namespace eng {
namespace {

using Strings = std::vector<std::string>;

using testing::Probe;

Strings& Events() { return Probe::Events(); }

// A probe whose copies say so in their tag.
class Tracer : public Probe {
public:
    Tracer() { cloneSuffix = "-copy"; }
    explicit Tracer(std::string t) : Probe(std::move(t)) { cloneSuffix = "-copy"; }
};

enum class Action {
    DestroySelfNow,
    DestroyParentNow,
    DestroyParent,
    DeactivateSelf,
    MoveToRoot,
    AddTracer,
    CopySelf,
    DisableSibling
};

// Does one thing to the world around it, once, from the callback it is told.
class Meddler : public Component {
public:
    Meddler() = default;
    Meddler(std::string when, Action what) : when_(std::move(when)), what_(what) {}
    static inline bool done = false;

protected:
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void Update() override { Maybe("Update"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }

private:
    void Maybe(const char* now) {
        if (done || when_ != now) return;
        done = true;
        GameObject* self = GetGameObject();
        GameObject* parent = self->Parent();
        switch (what_) {
            case Action::DestroySelfNow:
                DestroyImmediate(self);
                break;
            case Action::DestroyParentNow:
                DestroyImmediate(parent);
                break;
            case Action::DestroyParent:
                Destroy(parent);
                break;
            case Action::DeactivateSelf:
                self->SetActive(false);
                break;
            case Action::MoveToRoot:
                GetTransform()->SetParent(nullptr);
                break;
            case Action::AddTracer:
                self->AddComponent<Tracer>("added");
                break;
            case Action::CopySelf:
                Instantiate(*self, parent);
                break;
            case Action::DisableSibling:
                if (auto* t = self->GetComponent<Tracer>()) t->SetEnabled(false);
                break;
        }
    }
    std::string when_;
    Action what_ = Action::AddTracer;
};

// Per tag: at most one Awake, enables and disables alternate, nothing after OnDestroy.
std::string BrokenRule(const Strings& events) {
    struct State {
        int awakes = 0;
        bool enabled = false;
        bool destroyed = false;
    };
    std::map<std::string, State> states;
    for (const auto& e : events) {
        auto dot = e.find('.');
        std::string tag = e.substr(0, dot);
        std::string what = e.substr(dot + 1);
        State& s = states[tag];
        if (s.destroyed) return e + " after OnDestroy";
        if (what == "Awake" && ++s.awakes > 1) return e + " twice";
        if (what != "Awake" && s.awakes == 0) return e + " before Awake";
        if (what == "OnEnable") {
            if (s.enabled) return e + " while enabled";
            s.enabled = true;
        }
        if (what == "OnDisable") {
            if (!s.enabled) return e + " while disabled";
            s.enabled = false;
        }
        if ((what == "Start" || what == "Update") && !s.enabled) return e + " while disabled";
        if (what == "OnDestroy") {
            if (s.enabled) return e + " without OnDisable first";
            s.destroyed = true;
        }
    }
    return "";
}

class ReentrancyTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Events().clear();
        Meddler::done = false;
        ComponentRegistry::Register<Tracer>("Tracer");
        ComponentRegistry::Register<Meddler>("Meddler");
    }
};

TEST_F(ReentrancyTest, CallbacksMayChangeTheWorldAroundThemWithoutBreakingTheOrder) {
    const Strings callbacks = {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"};
    const std::vector<std::pair<Action, const char*>> actions = {
        {Action::DestroySelfNow, "destroy self now"},
        {Action::DestroyParentNow, "destroy parent now"},
        {Action::DestroyParent, "destroy parent"},
        {Action::DeactivateSelf, "deactivate self"},
        {Action::MoveToRoot, "move to root"},
        {Action::AddTracer, "add component"},
        {Action::CopySelf, "copy self"},
        {Action::DisableSibling, "disable sibling"},
    };
    for (const auto& when : callbacks) {
        for (const auto& [what, label] : actions) {
            SCOPED_TRACE(when + " / " + label);
            Events().clear();
            Meddler::done = false;
            auto* parent = GameObject::Create("Parent");
            parent->AddComponent<Tracer>("parent");
            auto* child = GameObject::Create("Child", parent);
            child->AddComponent<Meddler>(when, what);
            child->AddComponent<Tracer>("child");
            GameObject::Create("Grandchild", child)->AddComponent<Tracer>("grandchild");
            GameObject::Create("Other")->AddComponent<Tracer>("other");
            StepFrames(2);
            if (GameObject* p = GameObject::Find("Parent")) p->SetActive(false);
            if (GameObject* p = GameObject::Find("Parent")) p->SetActive(true);
            StepFrames(1);
            for (GameObject* root : GameObject::Roots()) Destroy(root);
            StepFrames(1);
            EXPECT_EQ(scene::ObjectCount(), 0);
            EXPECT_EQ(BrokenRule(Events()), "");
            // the bystander saw the whole life, once
            EXPECT_EQ(std::count(Events().begin(), Events().end(), "other.Awake"), 1);
            EXPECT_EQ(std::count(Events().begin(), Events().end(), "other.OnDestroy"), 1);
        }
    }
}

}  // namespace
}  // namespace eng
