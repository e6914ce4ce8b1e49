#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

using glm::vec3;

// What the world pose must be, worked out afresh from the local values up the parents
// with the arithmetic the game has always used, so a kept pose must match it to the bit.
glm::mat4 Fresh(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1.0f), t.LocalScale());
    const Transform* parent = t.GetParent();
    return parent != nullptr ? Fresh(*parent) * local : local;
}

glm::quat FreshRotation(const Transform& t) {
    const Transform* parent = t.GetParent();
    return parent != nullptr ? FreshRotation(*parent) * t.LocalRotation() : t.LocalRotation();
}

vec3 FreshPosition(const Transform& t) {
    const Transform* parent = t.GetParent();
    return parent != nullptr ? vec3(Fresh(*parent) * glm::vec4(t.LocalPosition(), 1.0f)) : t.LocalPosition();
}

// Reads every world value, so whatever a transform keeps is filled in before the change.
void ReadAll(const Transform& t) {
    (void)t.LocalToWorldMatrix();
    (void)t.WorldToLocalMatrix();
    (void)t.Rotation();
    (void)t.Position();
    for (int i = 0; i < t.ChildCount(); ++i) ReadAll(*t.GetChild(i));
}

::testing::AssertionResult MatchesFresh(const Transform& t) {
    const std::string name = t.GetGameObject()->Name();
    if (t.LocalToWorldMatrix() != Fresh(t)) return ::testing::AssertionFailure() << name << ": world matrix";
    if (t.WorldToLocalMatrix() != glm::inverse(Fresh(t)))
        return ::testing::AssertionFailure() << name << ": inverse world matrix";
    if (t.Rotation() != FreshRotation(t)) return ::testing::AssertionFailure() << name << ": world rotation";
    if (t.Position() != FreshPosition(t)) return ::testing::AssertionFailure() << name << ": world position";
    return ::testing::AssertionSuccess();
}

// Two roots: A (B (C (E)), D) and R. Every pose is off the identity, so any part of it
// left stale shows.
struct Tree {
    Transform* a = nullptr;
    Transform* b = nullptr;
    Transform* c = nullptr;
    Transform* d = nullptr;
    Transform* e = nullptr;
    Transform* r = nullptr;

    static Transform* Make(const char* name, Transform* parent, vec3 at, vec3 euler, vec3 scale) {
        Transform* t = GameObject::Create(name, parent != nullptr ? parent->GetGameObject() : nullptr)->GetTransform();
        t->SetLocalPosition(at);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(scale);
        return t;
    }
    Tree() {
        a = Make("A", nullptr, {1, 2, 3}, {10, 20, 30}, {2, 2, 2});
        b = Make("B", a, {0.5f, -1, 2}, {0, 45, 0}, {1, 3, 1});
        c = Make("C", b, {1, 1, 0}, {30, 0, 60}, {0.5f, 0.5f, 0.5f});
        e = Make("E", c, {0, 2, 1}, {5, 5, 5}, {1, 1, 1});
        d = Make("D", a, {-2, 0, 0}, {0, 0, 90}, {1, 1, 2});
        r = Make("R", nullptr, {4, 0, -1}, {0, 90, 0}, {3, 1, 1});
    }
    // The ones still standing: a case that destroys one forgets it (its memory is gone).
    std::vector<const Transform*> Alive() const {
        std::vector<const Transform*> out;
        for (const Transform* t : {a, b, c, d, e, r}) {
            if (t != nullptr) out.push_back(t);
        }
        return out;
    }
};

class WorldPoseTest : public testing::AppFixture {};

TEST_F(WorldPoseTest, KeptWorldPosesFollowEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", [](Tree& t) { t.a->SetLocalPosition({-3, 1, 7}); }},
        {"root turned", [](Tree& t) { t.a->Rotate({0, 1, 0}, 25.0f); }},
        {"root scaled", [](Tree& t) { t.a->SetLocalScale({1, 4, 0.5f}); }},
        {"middle moved in world space", [](Tree& t) { t.b->SetPosition({9, 9, 9}); }},
        {"middle turned by euler angles", [](Tree& t) { t.b->SetLocalEulerAngles({90, 0, 0}); }},
        {"leaf turned in world space", [](Tree& t) { t.e->Rotate({1, 0, 0}, 40.0f, Space::World); }},
        {"re-parented keeping the world pose", [](Tree& t) { t.c->SetParent(t.d, true); }},
        {"re-parented keeping the local values", [](Tree& t) { t.c->SetParent(t.r, false); }},
        {"made a root", [](Tree& t) { t.b->SetParent(nullptr, false); }},
        {"re-parented, then the new parent moved",
         [](Tree& t) {
             t.c->SetParent(t.d, false);
             ReadAll(*t.c);
             t.d->SetLocalPosition({0, -5, 0});
         }},
        {"re-parented, then the old parent moved",
         [](Tree& t) {
             t.c->SetParent(t.r, false);
             ReadAll(*t.c);
             t.b->SetLocalScale({7, 7, 7});
         }},
        {"grandparent moved twice, read between",
         [](Tree& t) {
             t.a->SetLocalPosition({0, 0, 0});
             ReadAll(*t.a);
             t.a->SetLocalRotation(glm::angleAxis(1.0f, glm::normalize(vec3(1, 1, 0))));
         }},
        {"children detached, then the old parent moved",
         [](Tree& t) {
             t.a->DetachChildren();
             t.a->SetLocalPosition({5, 5, 5});
         }},
        {"child destroyed now, then its parent moved",
         [](Tree& t) {
             DestroyImmediate(t.c->GetGameObject());
             t.c = nullptr;
             t.e = nullptr;
             t.b->SetLocalPosition({1, 0, 0});
         }},
        {"transform replaced, then it moved",
         [](Tree& t) {
             t.b = t.b->GetGameObject()->ReplaceTransform(std::make_unique<Transform>());
             t.b->SetLocalPosition({0, 3, 0});
         }},
    };
    for (const auto& c : cases) {
        Tree tree;
        ReadAll(*tree.a);
        ReadAll(*tree.r);
        c.change(tree);
        for (const Transform* t : tree.Alive()) EXPECT_TRUE(MatchesFresh(*t)) << c.name;
    }
}

TEST_F(WorldPoseTest, CopiesStartFromTheirOwnPlaceNotTheOriginals) {
    Tree tree;
    ReadAll(*tree.a);
    ReadAll(*tree.r);
    GameObject* copy = Instantiate(*tree.b->GetGameObject(), tree.r->GetGameObject(), false);
    ASSERT_NE(copy, nullptr);
    for (const Transform* t : {copy->GetTransform(), copy->GetTransform()->GetChild(0),
                               copy->GetTransform()->GetChild(0)->GetChild(0)}) {
        EXPECT_TRUE(MatchesFresh(*t)) << t->GetGameObject()->Name();
    }
    tree.r->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(MatchesFresh(*copy->GetTransform()->GetChild(0)->GetChild(0)));
}

TEST_F(WorldPoseTest, ADeferredDestroyLeavesTheRestFollowingTheirParents) {
    Tree tree;
    ReadAll(*tree.a);
    Destroy(tree.c->GetGameObject());
    tree.b->SetLocalPosition({2, 2, 2});
    StepFrames(1);  // the destroyed child is freed here
    tree.a->SetLocalPosition({-1, -1, -1});
    for (const Transform* t : {tree.a, tree.b, tree.d}) EXPECT_TRUE(MatchesFresh(*t)) << t->GetGameObject()->Name();
}

}  // namespace
}  // namespace eng
