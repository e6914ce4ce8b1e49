#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/core/weak.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every callback it receives as "<tag>.<callback>".
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    std::string tag_;
    bool throwInAwake = false;

protected:
    void Awake() override {
        Note("Awake");
        if (throwInAwake) throw std::runtime_error("boom");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { Events().push_back(tag_ + "." + what); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        teardown::RunAll();
        loop::Reset();
        log::SetStderr(false);
        Events().clear();
    }
    void TearDown() override {
        teardown::RunAll();
        loop::Reset();
    }
    LogCapture log_;
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, AddedComponentWakesAndEnablesInsideTheCallAndStartsNextFrame) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Events(), (Strings{"a.Awake", "a.OnEnable"}));
    loop::Step(1.0f / 60);
    EXPECT_EQ(Events(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsAbsentAtOnceAndGoneAfterTheFrame) {
    GameObject* go = GameObject::Create("A");
    auto* probe = go->AddComponent<Probe>("a");
    Weak<GameObject> weakObject(go);
    Weak<Probe> weakProbe(probe);
    Destroy(go);
    EXPECT_FALSE(weakObject);
    EXPECT_FALSE(weakProbe);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(Events(), (Strings{"a.Awake", "a.OnEnable"}));
    loop::Step(1.0f / 60);
    EXPECT_EQ(Events(), (Strings{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(scene::ObjectCount(), 0);
}

}  // namespace
}  // namespace eng
