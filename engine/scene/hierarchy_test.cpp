#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

class Named : public Component {
public:
    explicit Named(std::string n = "") : name(std::move(n)) {}
    std::string name;
};
class Special : public Named {
public:
    using Named::Named;
};
class Unrelated : public Component {};

// Stands in for the UI's rect transform.
class TaggedTransform : public Transform {
public:
    TaggedTransform() = default;
    int tag = 0;
    int parentChanges = 0;
    int childChanges = 0;
    std::unique_ptr<Transform> CopyTransform() const override {
        return std::unique_ptr<Transform>(new TaggedTransform(*this));
    }

protected:
    TaggedTransform(const TaggedTransform& other) : Transform(other), tag(other.tag) {}
    void OnParentChanged(Transform*) override { ++parentChanges; }
    void OnChildrenChanged() override { ++childChanges; }
};

class HierarchyTest : public testing::AppFixture {
protected:
    // Root
    //   Top (Named "top")
    //     Node (Special "node")
    //   Off (inactive, Named "off")
    //     Deep (Special "deep")
    //   Tail (Named "tail")
    void SetUp() override {
        AppFixture::SetUp();
        root_ = GameObject::Create("Root");
        auto* top = GameObject::Create("Top", root_);
        top->AddComponent<Named>("top");
        GameObject::Create("Node", top)->AddComponent<Special>("node");
        auto* off = GameObject::Create("Off", root_);
        off->AddComponent<Named>("off");
        GameObject::Create("Deep", off)->AddComponent<Special>("deep");
        off->SetActive(false);
        GameObject::Create("Tail", root_)->AddComponent<Named>("tail");
    }
    static std::string Names(const std::vector<Named*>& list) {
        std::string s;
        for (auto* n : list) s += (s.empty() ? "" : ",") + n->name;
        return s;
    }
    GameObject* root_ = nullptr;
};

TEST_F(HierarchyTest, FindChildByPathSeesInactiveChildren) {
    struct Case {
        const char* path;
        const char* found;  // null when nothing is found
    };
    const std::vector<Case> cases = {
        {"Top", "Top"},    {"Top/Node", "Node"},     {"Off/Deep", "Deep"},  {"Off", "Off"},
        {"Node", nullptr}, {"Top/Missing", nullptr}, {"Top/Node/", "Node"},
    };
    for (const auto& c : cases) {
        GameObject* found = root_->FindChild(c.path);
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.path;
        } else {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->Name(), c.found) << c.path;
            EXPECT_EQ(root_->GetTransform()->Find(c.path), found->GetTransform()) << c.path;
        }
    }
}

TEST_F(HierarchyTest, GlobalFindSeesActiveObjectsOnly) {
    EXPECT_EQ(GameObject::Find("Node"), root_->FindChild("Top/Node"));
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Top/Node"), root_->FindChild("Top/Node"));
    EXPECT_EQ(GameObject::Find("Root/Off/Deep"), nullptr);
    root_->FindChild("Off")->SetActive(true);
    EXPECT_EQ(GameObject::Find("Deep"), root_->FindChild("Off/Deep"));
    Destroy(root_->FindChild("Top"));
    EXPECT_EQ(GameObject::Find("Node"), nullptr);
    EXPECT_EQ(root_->FindChild("Top/Node"), nullptr);
}

TEST_F(HierarchyTest, ComponentsInChildrenComeInPreOrderByBaseType) {
    EXPECT_EQ(Names(root_->GetComponentsInChildren<Named>()), "top,node,tail");
    EXPECT_EQ(Names(root_->GetComponentsInChildren<Named>(true)), "top,node,off,deep,tail");
    std::vector<Special*> specials;
    root_->GetComponentsInChildren(specials, true);
    ASSERT_EQ(specials.size(), 2u);
    EXPECT_EQ(specials[1]->name, "deep");

    EXPECT_EQ(root_->GetComponentInChildren<Special>()->name, "node");
    EXPECT_EQ(root_->FindChild("Off")->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(root_->FindChild("Off")->GetComponentInChildren<Special>(true)->name, "deep");
    EXPECT_EQ(root_->GetComponentInChildren<Unrelated>(true), nullptr);
    // the object itself comes first
    EXPECT_EQ(root_->FindChild("Top")->GetComponentInChildren<Named>()->name, "top");
}

TEST_F(HierarchyTest, ComponentInParentLooksAtItselfThenUp) {
    GameObject* node = root_->FindChild("Top/Node");
    EXPECT_EQ(node->GetComponentInParent<Named>()->name, "node");
    EXPECT_EQ(node->GetComponentInParent<Special>()->name, "node");
    node->GetComponent<Special>()->SetEnabled(false);  // disabled still counts
    EXPECT_EQ(node->GetComponentInParent<Special>()->name, "node");
    auto* leaf = GameObject::Create("Leaf", node);
    EXPECT_EQ(leaf->GetComponentInParent<Named>()->name, "node");
    GameObject* deep = root_->FindChild("Off/Deep");
    EXPECT_EQ(deep->GetComponentInParent<Named>(), nullptr);
    EXPECT_EQ(deep->GetComponentInParent<Named>(true)->name, "deep");
    EXPECT_EQ(deep->GetComponent<Transform>(), deep->GetTransform());
}

TEST_F(HierarchyTest, DestroyingTheParentDestroysChildrenAndComponents) {
    std::vector<Weak<Named>> all;
    for (Named* n : root_->GetComponentsInChildren<Named>(true)) all.emplace_back(n);
    DestroyImmediate(root_);
    for (auto& w : all) EXPECT_FALSE(w);
    EXPECT_EQ(scene::ObjectCount(), 0);
}

TEST_F(HierarchyTest, CreatedObjectsStartWithDefaults) {
    auto* go = GameObject::Create("Fresh", root_);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(go->Layer(), layers::kDefault);
    EXPECT_EQ(go->Parent(), root_);
    EXPECT_EQ(go->GetTransform()->GetSiblingIndex(), 3);
    EXPECT_EQ(go->GetComponentAt(0), go->GetTransform());
    auto* under = GameObject::Create("Under", root_->FindChild("Off"));
    EXPECT_TRUE(under->ActiveSelf());
    EXPECT_FALSE(under->ActiveInHierarchy());
    EXPECT_NE(go->GetInstanceId(), under->GetInstanceId());
}

TEST_F(HierarchyTest, FindObjectOfTypeSearchesEveryRoot) {
    auto* other = GameObject::CreateInactive("Other");
    other->AddComponent<Unrelated>();
    EXPECT_EQ(FindObjectOfType<Special>()->name, "node");
    EXPECT_EQ(FindObjectOfType<Unrelated>(), nullptr);
    EXPECT_NE(FindObjectOfType<Unrelated>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Special>(true).size(), 2u);
    EXPECT_FALSE(other->GetComponent<Unrelated>()->HasAwoken());  // built inactive: asleep
    other->SetActive(true);
    EXPECT_TRUE(other->GetComponent<Unrelated>()->HasAwoken());
}

TEST_F(HierarchyTest, TransformSubclassesAreKeptThroughCopiesAndHooks) {
    auto* go = GameObject::CreateWith<TaggedTransform>("Rect", root_);
    auto* rect = dynamic_cast<TaggedTransform*>(go->GetTransform());
    ASSERT_NE(rect, nullptr);
    rect->tag = 7;
    rect->SetLocalPosition({1, 2, 0});
    GameObject::Create("Inner", go);
    EXPECT_EQ(rect->childChanges, 1);
    go->GetTransform()->SetParent(root_->FindChild("Top")->GetTransform());
    EXPECT_EQ(rect->parentChanges, 1);

    GameObject* copy = Instantiate(*go);
    auto* copied = dynamic_cast<TaggedTransform*>(copy->GetTransform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->tag, 7);
    EXPECT_EQ(copied->LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(copy->ChildCount(), 1);

    // swapping the transform keeps the pose and the hierarchy
    auto* plain = GameObject::Create("Plain", root_);
    plain->GetTransform()->SetLocalPosition({4, 5, 6});
    GameObject::Create("Kid", plain);
    Transform* swapped = plain->ReplaceTransform(std::make_unique<TaggedTransform>());
    EXPECT_NE(dynamic_cast<TaggedTransform*>(swapped), nullptr);
    EXPECT_EQ(plain->GetTransform(), swapped);
    EXPECT_EQ(plain->GetComponentAt(0), swapped);
    EXPECT_EQ(swapped->LocalPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(swapped->GetParent(), root_->GetTransform());
    EXPECT_EQ(swapped->GetChild(0)->GetGameObject()->Name(), "Kid");
}

TEST_F(HierarchyTest, LayersByNameAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c : {Case{"Default", 0}, Case{"Ignore Raycast", 2}, Case{"UI", 5}, Case{"BuildHomeObj", 8},
                   Case{"Nope", -1}, Case{"", -1}}) {
        EXPECT_EQ(layers::NameToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(layers::LayerToName(c.layer), c.name);
        }
    }
    unsigned mask = layers::GetMask({"UI", "BuildHomeObj", "Nope"});
    EXPECT_EQ(mask, (1u << 5) | (1u << 8));
    EXPECT_TRUE(layers::MaskContains(mask, layers::kUi));
    EXPECT_FALSE(layers::MaskContains(mask, layers::kDefault));
    EXPECT_FALSE(layers::MaskContains(layers::kDefaultRaycastMask, layers::kIgnoreRaycast));
    EXPECT_TRUE(layers::MaskContains(layers::kDefaultRaycastMask, layers::kDefault));
    root_->SetLayer(40);
    EXPECT_EQ(root_->Layer(), 0);
    root_->SetLayer(layers::kBuildHomeObj);
    EXPECT_EQ(root_->Layer(), 8);
}

}  // namespace
}  // namespace eng
