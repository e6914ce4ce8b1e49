#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng {
namespace {

using glm::quat;
using glm::vec3;

constexpr float kTol = 1e-4f;

::testing::AssertionResult Near(const vec3& actual, const vec3& expected, float tol = kTol) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), vec3(tol))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation
::testing::AssertionResult SameRotation(const quat& a, const quat& b) {
    if (std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < kTol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, dot " << glm::dot(a, b);
}

class TransformTest : public testing::AppFixture {
protected:
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent != nullptr ? parent->GetGameObject() : nullptr)
            ->GetTransform();
    }
};

TEST_F(TransformTest, AxesAreLeftHandedWithYUpAndZForward) {
    Transform* t = Make("T");
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(t->Right(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
    t->SetEulerAngles({0, 90, 0});  // turn right
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->Right(), {0, 0, -1}));
    t->SetEulerAngles({90, 0, 0});  // pitch down
    EXPECT_TRUE(Near(t->Forward(), {0, -1, 0}));
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    struct Case {
        vec3 euler;
        vec3 input;
        vec3 expected;
    };
    const std::vector<Case> cases = {
        // z first turns up to the left; then y turns left to forward
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
        // x first pitches forward down; y then leaves straight down alone
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // x then y: right stays right under x, then turns to back under y
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(EulerToQuat(c.euler) * c.input, c.expected))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripInto0To360) {
    struct Case {
        vec3 set;
        vec3 read;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-30, 350, 45}, {330, 350, 45}},
        {{35, 180, 0}, {35, 180, 0}}, {{0, -90, 720}, {0, 270, 0}}, {{-80, 10, -170}, {280, 10, 190}},
    };
    Transform* t = Make("T");
    for (const auto& c : cases) {
        t->SetLocalEulerAngles(c.set);
        EXPECT_TRUE(Near(t->LocalEulerAngles(), c.read, 1e-2f))
            << c.set.x << "," << c.set.y << "," << c.set.z;
        EXPECT_TRUE(SameRotation(EulerToQuat(t->LocalEulerAngles()), t->LocalRotation()));
    }
    // straight up or down: the angles change, the rotation does not
    for (vec3 e : {vec3(90, 30, 20), vec3(-90, 10, 50)}) {
        quat q = EulerToQuat(e);
        EXPECT_TRUE(SameRotation(EulerToQuat(QuatToEuler(q)), q)) << e.x;
    }
}

TEST_F(TransformTest, EulerAnglesReadNearStraightUpOrDownGiveBackTheSameRotation) {
    // reading the angles and writing them back must not turn the object
    float worst = 0.0f;
    vec3 worstAt(0.0f);
    for (float pitch : {90.0f, 270.0f}) {
        for (float dx = -1.0f; dx <= 1.0f; dx += 0.01f) {
            for (float roll = 0.0f; roll < 360.0f; roll += 15.0f) {
                vec3 e(pitch + dx, 33.0f, roll);
                quat q = EulerToQuat(e);
                quat d = glm::inverse(q) * EulerToQuat(QuatToEuler(q));
                float degrees = glm::degrees(2.0f * std::asin(std::min(1.0f, glm::length(vec3(d.x, d.y, d.z)))));
                if (degrees > worst) {
                    worst = degrees;
                    worstAt = e;
                }
            }
        }
    }
    EXPECT_LT(worst, 0.01f) << "at " << worstAt.x << "," << worstAt.y << "," << worstAt.z;
}

TEST_F(TransformTest, ChildWorldPoseFollowsParentRotationAndScale) {
    struct Case {
        const char* name;
        vec3 parentPos;
        vec3 parentEuler;
        vec3 parentScale;
        vec3 childLocal;
        vec3 childWorld;
    };
    const std::vector<Case> cases = {
        {"translate only", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 3, 4}},
        {"yaw and uniform scale", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
        {"pitch and non-uniform scale", {0, 0, 0}, {90, 0, 0}, {1, 2, 3}, {0, 1, 0}, {0, 0, 2}},
        {"roll", {0, 5, 0}, {0, 0, 90}, {1, 1, 1}, {2, 0, 0}, {0, 7, 0}},
        {"negative scale mirrors", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {3, 1, 0}, {-3, 1, 0}},
    };
    for (const auto& c : cases) {
        Transform* parent = Make("P");
        parent->SetLocalPosition(c.parentPos);
        parent->SetLocalEulerAngles(c.parentEuler);
        parent->SetLocalScale(c.parentScale);
        Transform* child = Make("C", parent);
        child->SetLocalPosition(c.childLocal);
        EXPECT_TRUE(Near(child->Position(), c.childWorld)) << c.name;
        EXPECT_TRUE(Near(parent->TransformPoint(c.childLocal), c.childWorld)) << c.name;
        EXPECT_TRUE(Near(parent->InverseTransformPoint(c.childWorld), c.childLocal)) << c.name;
        // setting the world position back gives the same local one
        child->SetPosition(c.childWorld);
        EXPECT_TRUE(Near(child->LocalPosition(), c.childLocal)) << c.name;
        EXPECT_TRUE(Near(glm::vec3(child->LocalToWorldMatrix()[3]), c.childWorld)) << c.name;
    }
}

TEST_F(TransformTest, WorldRotationScaleAndDirectionsComposeThroughTwoLevels) {
    Transform* a = Make("A");
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale({2, 2, 2});
    Transform* b = Make("B", a);
    b->SetLocalEulerAngles({0, 90, 0});
    b->SetLocalScale({3, 3, 3});
    b->SetLocalPosition({0, 0, 1});
    Transform* c = Make("C", b);
    c->SetLocalPosition({0, 0, 1});

    EXPECT_TRUE(SameRotation(c->Rotation(), EulerToQuat({0, 180, 0})));
    EXPECT_TRUE(Near(c->EulerAngles(), {0, 180, 0}, 1e-2f));
    EXPECT_TRUE(Near(c->LossyScale(), {6, 6, 6}));
    EXPECT_TRUE(Near(c->Forward(), {0, 0, -1}));
    // b sits 2 along a's forward (+x); c sits 6 along b's forward (-z)
    EXPECT_TRUE(Near(c->Position(), {2, 0, -6}));
    // directions ignore scale, vectors do not
    EXPECT_TRUE(Near(b->TransformDirection({0, 0, 1}), {0, 0, -1}));
    EXPECT_TRUE(Near(b->TransformVector({0, 0, 1}), {0, 0, -6}));
    EXPECT_TRUE(Near(b->InverseTransformVector({0, 0, -6}), {0, 0, 1}));
    EXPECT_TRUE(Near(b->InverseTransformDirection({0, 0, -1}), {0, 0, 1}));

    c->SetRotation(quat(1, 0, 0, 0));
    EXPECT_TRUE(Near(c->Forward(), {0, 0, 1}));
    EXPECT_TRUE(SameRotation(c->LocalRotation(), EulerToQuat({0, 180, 0})));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* parent = Make("Parent");
    parent->SetPosition({5, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});

    for (bool stays : {true, false}) {
        Transform* t = Make("T");
        t->SetPosition({1, 2, 3});
        t->SetEulerAngles({10, 20, 30});
        t->SetLocalScale({4, 4, 4});
        quat worldRot = t->Rotation();
        t->SetParent(parent, stays);
        EXPECT_EQ(t->GetParent(), parent);
        if (stays) {
            EXPECT_TRUE(Near(t->Position(), {1, 2, 3}));
            EXPECT_TRUE(SameRotation(t->Rotation(), worldRot));
            EXPECT_TRUE(Near(t->LossyScale(), {4, 4, 4}));
            EXPECT_TRUE(Near(t->LocalScale(), {2, 2, 2}));
        } else {
            EXPECT_TRUE(Near(t->LocalPosition(), {1, 2, 3}));
            EXPECT_TRUE(SameRotation(t->LocalRotation(), worldRot));
            EXPECT_TRUE(Near(t->LocalScale(), {4, 4, 4}));
            EXPECT_TRUE(Near(t->Position(), parent->TransformPoint({1, 2, 3})));
        }
        // and back to the root keeping the world pose
        vec3 before = t->Position();
        t->SetParent(nullptr);
        EXPECT_TRUE(Near(t->Position(), before));
        EXPECT_TRUE(Near(t->LocalScale(), t->LossyScale()));
    }
}

TEST_F(TransformTest, SetParentKeepsTheWholeWorldMatrixUnderTurnedStretchedParents) {
    // quarter turns keep the world matrix free of shear, so it can be kept exactly
    struct Case {
        const char* name;
        vec3 parentEuler;
        vec3 parentScale;
        vec3 childEuler;
        vec3 childScale;
    };
    const std::vector<Case> cases = {
        {"rolled parent stretched along x", {0, 0, 90}, {2, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"yawed parent stretched along z", {0, 90, 0}, {1, 1, 3}, {0, 0, 0}, {1, 2, 1}},
        {"turned child under a pitched parent", {90, 0, 0}, {1, 4, 2}, {0, 90, 0}, {1, 1, 1}},
        {"two quarter turns", {0, 90, 90}, {2, 3, 4}, {90, 0, 0}, {5, 1, 1}},
        {"a hundredth-size parent", {0, 0, 90}, {0.01f, 0.01f, 0.02f}, {0, 0, 0}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        Transform* parent = Make("P");
        parent->SetPosition({1, 2, 3});
        parent->SetEulerAngles(c.parentEuler);
        parent->SetLocalScale(c.parentScale);
        Transform* t = Make("T");
        t->SetPosition({-1, 0, 2});
        t->SetEulerAngles(c.childEuler);
        t->SetLocalScale(c.childScale);
        glm::mat4 before = t->LocalToWorldMatrix();
        vec3 lossy = t->LossyScale();
        t->SetParent(parent, true);
        glm::mat4 after = t->LocalToWorldMatrix();
        for (int col = 0; col < 4; ++col) {
            EXPECT_TRUE(Near(vec3(after[col]), vec3(before[col]))) << c.name << ", column " << col;
        }
        EXPECT_TRUE(Near(t->LossyScale(), lossy)) << c.name;
    }
}

TEST_F(TransformTest, InstantiateInWorldSpaceKeepsTheOriginalsWorldMatrix) {
    Transform* home = Make("Home");
    home->SetPosition({3, 0, 0});
    home->SetEulerAngles({0, 90, 0});
    home->SetLocalScale({2, 2, 2});
    Transform* original = Make("Original", home);
    original->SetLocalPosition({1, 1, 0});
    original->SetLocalEulerAngles({90, 0, 0});
    original->SetLocalScale({1, 3, 1});
    Transform* target = Make("Target");
    target->SetPosition({0, -2, 5});
    target->SetEulerAngles({0, 0, 90});
    target->SetLocalScale({4, 1, 0.5f});

    GameObject* copy = Instantiate(*original->GetGameObject(), target->GetGameObject(), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), target->GetGameObject());
    glm::mat4 want = original->LocalToWorldMatrix();
    glm::mat4 got = copy->GetTransform()->LocalToWorldMatrix();
    for (int col = 0; col < 4; ++col) EXPECT_TRUE(Near(vec3(got[col]), vec3(want[col]))) << "column " << col;
}

TEST_F(TransformTest, SetParentRefusesCyclesAndDestroyedParents) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    Transform* c = Make("C", b);
    a->SetParent(c);
    EXPECT_EQ(a->GetParent(), nullptr);
    a->SetParent(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(Log().Contains("under its own child"));

    Transform* doomed = Make("Doomed");
    Destroy(doomed->GetGameObject());
    c->SetParent(doomed);
    EXPECT_EQ(c->GetParent(), b);
}

TEST_F(TransformTest, RotateInSelfOrWorldSpace) {
    Transform* parent = Make("P");
    parent->SetEulerAngles({0, 0, 90});  // child's local y is world -x
    Transform* self = Make("Self", parent);
    Transform* world = Make("World", parent);
    self->Rotate({0, 1, 0}, 90, Space::Self);
    world->Rotate({0, 1, 0}, 90, Space::World);
    // about its own up (world -x): forward (world +z) goes to world +y
    EXPECT_TRUE(Near(self->Forward(), {0, 1, 0}));
    // about world up: forward goes to world +x
    EXPECT_TRUE(Near(world->Forward(), {1, 0, 0}));

    Transform* t = Make("T");
    t->Rotate(vec3(0, 45, 0));
    t->Rotate(vec3(0, 45, 0), Space::World);
    EXPECT_TRUE(Near(t->EulerAngles(), {0, 90, 0}, 1e-2f));
}

TEST_F(TransformTest, SettingAxesTurnsByTheShortestArc) {
    Transform* t = Make("T");
    t->SetUp({1, 0, 0});
    EXPECT_TRUE(Near(t->Up(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));  // a roll only
    t->SetUp({0, -1, 0});                        // opposite: still a valid half turn
    EXPECT_TRUE(Near(t->Up(), {0, -1, 0}));
    t->SetRight({0, 0, 1});
    EXPECT_TRUE(Near(t->Right(), {0, 0, 1}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
    t->SetForward({0, 0, -2});
    EXPECT_TRUE(Near(t->Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(t->Up(), {0, 1, 0}));
    t->SetPosition({1, 1, 1});
    t->LookAt({1, 1, 5});
    EXPECT_TRUE(Near(t->Forward(), {0, 0, 1}));
}

TEST_F(TransformTest, SiblingIndexOrdersChildren) {
    Transform* p = Make("P");
    Transform* a = Make("A", p);
    Transform* b = Make("B", p);
    Transform* c = Make("C", p);
    auto order = [p] {
        std::string s;
        for (int i = 0; i < p->ChildCount(); ++i) s += p->GetChild(i)->GetGameObject()->Name();
        return s;
    };
    EXPECT_EQ(order(), "ABC");
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "CAB");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "ABC");
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), "BAC");
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    EXPECT_EQ(p->GetChild(3), nullptr);
    EXPECT_EQ(c->Root(), p);
}

}  // namespace
}  // namespace eng
