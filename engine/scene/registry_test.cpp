#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class Door : public Component {
public:
    std::vector<std::string> calls;
    int hinges = 2;
    Transform* handle = nullptr;  // may point inside or outside the copied tree
    GameObject* frame = nullptr;
    bool awokeWithHandle = false;

    void Open() { calls.push_back("Open"); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Fail() { throw std::runtime_error("jammed"); }

protected:
    void Awake() override { awokeWithHandle = handle != nullptr; }
    void OnCloned(const ObjectRemap& remap) override {
        handle = remap.Map(handle);
        frame = remap.Map(frame);
    }
};
class GlassDoor : public Door {
public:
    void Shatter() { calls.push_back("Shatter"); }
};
// not copyable: Instantiate must leave it out
class Lock : public Component {
public:
    std::unique_ptr<int> key = std::make_unique<int>(7);
    void Open() { opened = true; }
    bool opened = false;
};

// Goes away from inside a method called by name, then looks at itself.
class Fuse : public Component {
public:
    static inline int freed = 0;
    bool freedDuringCall = true;
    ~Fuse() override { ++freed; }
    void Blow() {
        DestroyImmediate(GetGameObject());
        freedDuringCall = freed > 0;
    }
};

class RegistryTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ComponentRegistry::Register<Door>("Door");
        ComponentRegistry::Register<GlassDoor>("GlassDoor");
        ComponentRegistry::Register<Lock>("Lock");
        ComponentRegistry::RegisterMethod<Door>("Open", &Door::Open);
        ComponentRegistry::RegisterMethod<Door>("Say", &Door::Say);
        ComponentRegistry::RegisterMethod<Door>("Fail", &Door::Fail);
        ComponentRegistry::RegisterMethod<GlassDoor>("Shatter", &GlassDoor::Shatter);
        ComponentRegistry::RegisterMethod<Lock>("Open", &Lock::Open);
        ComponentRegistry::RegisterMethod<Fuse>("Blow", &Fuse::Blow);
        Fuse::freed = 0;
    }
};

TEST_F(RegistryTest, CreatesComponentsByClassName) {
    auto* go = GameObject::Create("Go");
    Component* c = ComponentRegistry::Add(*go, "GlassDoor");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<GlassDoor*>(c), nullptr);
    EXPECT_TRUE(c->HasAwoken());
    EXPECT_EQ(ComponentRegistry::ClassNameOf(*c), "GlassDoor");
    EXPECT_EQ(go->GetComponent<Door>(), c);

    EXPECT_EQ(ComponentRegistry::Add(*go, "Window"), nullptr);
    EXPECT_TRUE(Log().Contains("no component class named Window"));
    EXPECT_FALSE(ComponentRegistry::IsRegistered("Window"));
    EXPECT_TRUE(ComponentRegistry::IsRegistered("Door"));
}

TEST_F(RegistryTest, CallsMethodsByNameWithOrWithoutAString) {
    auto* go = GameObject::Create("Go");
    auto* glass = go->AddComponent<GlassDoor>();
    EXPECT_TRUE(ComponentRegistry::Invoke(*glass, "Open"));  // registered on the base class
    EXPECT_TRUE(ComponentRegistry::Invoke(*glass, "Say", std::string("hello")));
    EXPECT_TRUE(ComponentRegistry::Invoke(*glass, "Say"));  // a missing string reads as ""
    EXPECT_TRUE(ComponentRegistry::Invoke(*glass, "Shatter"));
    EXPECT_EQ(glass->calls, (std::vector<std::string>{"Open", "Say hello", "Say ", "Shatter"}));

    auto* plain = go->AddComponent<Door>();
    EXPECT_FALSE(ComponentRegistry::Invoke(*plain, "Shatter"));  // the subclass's method
    EXPECT_TRUE(Log().Contains("no method Shatter on Door"));
    EXPECT_FALSE(ComponentRegistry::HasMethod(*plain, "Shatter"));
    EXPECT_TRUE(ComponentRegistry::HasMethod(*plain, "Open"));

    EXPECT_TRUE(ComponentRegistry::Invoke(*plain, "Fail"));
    EXPECT_TRUE(Log().Contains("method Fail failed: jammed"));
}

TEST_F(RegistryTest, AMethodCalledByNameMayDestroyItsOwnObjectAndGoOn) {
    // as from a button's click event or a host message, outside any other callback
    for (bool byMessage : {false, true}) {
        auto* go = GameObject::Create("Go");
        auto* fuse = go->AddComponent<Fuse>();
        Weak<Fuse> weak(fuse);
        if (byMessage) {
            EXPECT_EQ(ComponentRegistry::SendMessage(*go, "Blow"), 1);
        } else {
            EXPECT_TRUE(ComponentRegistry::Invoke(*fuse, "Blow"));
        }
        EXPECT_FALSE(weak) << byMessage;
        EXPECT_FALSE(fuse->freedDuringCall) << byMessage;  // still allocated until the frame's Destroy phase
        EXPECT_EQ(scene::ObjectCount(), 0) << byMessage;
        StepFrames(1);
        EXPECT_EQ(Fuse::freed, 1) << byMessage;
        Fuse::freed = 0;
    }
}

TEST_F(RegistryTest, SendMessageReachesEveryComponentWithTheMethod) {
    auto* go = GameObject::Create("Go");
    auto* door = go->AddComponent<Door>();
    auto* lock = go->AddComponent<Lock>();
    EXPECT_EQ(ComponentRegistry::SendMessage(*go, "Open"), 2);
    EXPECT_EQ(door->calls, (std::vector<std::string>{"Open"}));
    EXPECT_TRUE(lock->opened);
    EXPECT_EQ(ComponentRegistry::SendMessage(*go, "Nobody"), 0);
    EXPECT_TRUE(Log().Contains("message Nobody found no receiver on Go"));
}

TEST_F(RegistryTest, InstantiateCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    auto* outside = GameObject::Create("Outside");
    auto* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* original = GameObject::Create("House", holder);
    original->GetTransform()->SetLocalPosition({1, 2, 3});
    original->SetLayer(5);
    auto* handle = GameObject::Create("Handle", original);
    auto* door = original->AddComponent<Door>();
    door->hinges = 3;
    door->handle = handle->GetTransform();
    door->frame = outside;
    door->SetEnabled(false);
    original->AddComponent<Lock>();

    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "House");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    auto* copied = copy->GetComponent<Door>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, door);
    EXPECT_NE(copied->GetInstanceId(), door->GetInstanceId());
    EXPECT_EQ(copied->hinges, 3);
    EXPECT_FALSE(copied->Enabled());
    EXPECT_TRUE(copied->HasAwoken());
    EXPECT_TRUE(copied->awokeWithHandle);  // references were remapped before Awake
    EXPECT_EQ(copied->handle, copy->FindChild("Handle")->GetTransform());
    EXPECT_EQ(copied->frame, outside);
    EXPECT_EQ(copy->GetComponent<Lock>(), nullptr);
    EXPECT_TRUE(Log().Contains("cannot be copied (Lock)"));

    // under a parent, local values are kept
    GameObject* second = Instantiate(*original, outside);
    EXPECT_EQ(second->Parent(), outside);
    EXPECT_EQ(second->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    Destroy(outside);
    EXPECT_EQ(Instantiate(*outside), nullptr);
}

}  // namespace
}  // namespace eng
