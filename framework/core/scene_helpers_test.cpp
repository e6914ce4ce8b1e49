#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "framework/core/component_find_util.h"
#include "framework/core/object_pool.h"
#include "framework/core/scene_utils.h"
#include "framework/core/transform_extension.h"

namespace Orvane {
namespace {

class SceneHelpersTest : public eng::testing::AppFixture {};

struct Marker : eng::Component {
    int value = 0;
};

TEST_F(SceneHelpersTest, ChildLookupsAreCachedUntilForgottenAndDeadEntriesCountAsAbsent) {
    auto* root = eng::GameObject::Create("Root");
    auto* child = eng::GameObject::Create("Child", root);
    auto* marker = child->AddComponent<Marker>();
    const eng::Transform* t = root->GetTransform();

    EXPECT_EQ(ComponentFindUtil::Find("Child", t), child);
    EXPECT_EQ(ComponentFindUtil::Find<Marker>("Child/..", t), nullptr);  // nothing found: nothing cached
    child->SetName("Renamed");
    EXPECT_EQ(ComponentFindUtil::Find("Child", t), child);  // from the cache
    ComponentFindUtil::Destroy(root->GetTransform());
    EXPECT_EQ(ComponentFindUtil::Find("Child", t), nullptr);
    EXPECT_EQ(ComponentFindUtil::Find<Marker>("Renamed", t), marker);

    eng::DestroyImmediate(child);
    auto* again = eng::GameObject::Create("Renamed", root);
    auto* second = again->AddComponent<Marker>();
    // the dead entry keeps its place, so the path is looked up afresh each time
    EXPECT_EQ(ComponentFindUtil::Find<Marker>("Renamed", t), second);
    EXPECT_EQ(ComponentFindUtil::CachedCount(t), 1);
}

TEST_F(SceneHelpersTest, OneCoordinateChangesAndTheOtherTwoStay) {
    auto* parent = eng::GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    auto* object = eng::GameObject::Create("Object", parent);
    auto* t = object->GetTransform();
    t->SetLocalPosition({1, 2, 3});
    TransformExtension::SetLocalPosY(t, 5);
    EXPECT_EQ(t->LocalPosition(), glm::vec3(1, 5, 3));
    EXPECT_FLOAT_EQ(TransformExtension::GetPosX(t), 11.0f);
    TransformExtension::SetPosX(t, 20);
    EXPECT_FLOAT_EQ(TransformExtension::GetLocalPosX(t), 10.0f);
    EXPECT_FLOAT_EQ(TransformExtension::GetLocalPosZ(t), 3.0f);
}

TEST_F(SceneHelpersTest, ChildHelpers) {
    auto* root = eng::GameObject::Create("Root");
    auto* a = eng::GameObject::Create("A", root);
    auto* b = eng::GameObject::Create("B", root);
    b->AddComponent<Marker>()->value = 3;
    const eng::Transform* t = root->GetTransform();
    EXPECT_EQ(Utils::TryGetChild(t, 1), b->GetTransform());
    EXPECT_EQ(Utils::TryGetChild(t, 2), nullptr);
    EXPECT_EQ(Utils::GetTransformsInChildren(t),
              (std::vector<eng::Transform*>{a->GetTransform(), b->GetTransform()}));
    EXPECT_EQ(Utils::Find<Marker>(t, "B")->value, 3);
    EXPECT_EQ(Utils::Find<Marker>(t, "A"), nullptr);
    Utils::HideAllChildren(t);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_TRUE(root->ActiveSelf());
}

struct PoolItem : eng::Component {
    int value = 0;
};

TEST_F(SceneHelpersTest, PoolHandsOutIdleCopiesOldestFirstAndMakesMoreWhenEmpty) {
    eng::ComponentRegistry::Register<PoolItem>("PoolItem");
    auto* original = eng::GameObject::Create("Template")->AddComponent<PoolItem>();
    original->value = 7;
    ObjectPool<PoolItem> pool(original, 2);
    EXPECT_EQ(pool.IdleCount(), 2);
    PoolItem* first = pool.Get();
    PoolItem* second = pool.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, original);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(first->value, 7);
    PoolItem* third = pool.Get();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    pool.Release(first);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool.Get(), first);
}

}  // namespace
}  // namespace Orvane
