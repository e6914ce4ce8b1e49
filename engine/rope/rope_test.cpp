/*
 * Checks the rope through whole application frames: its shape at rest, its reaction to lost
 * targets and inactive owners, cloning, and template values outside the allowed range. Each test
 * builds objects, steps frames of 0.02 seconds and reads LinkPositions(). Joint counts follow from
 * links per segment times stretches, plus one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"

namespace eng::rope {
namespace {

class RopeTest : public testing::AppFixture {
protected:
    static Transform* Target(const char* name, glm::vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        return o->GetTransform();
    }
};

TEST_F(RopeTest, AChainHangsBetweenItsTargetsAndFollowsThem) {
    Transform* a = Target("A", {0, 0, 0});
    Transform* b = Target("B", {2, 0, 0});
    Transform* c = Target("C", {2, 0, 2});
    auto* rope = GameObject::Create("Rope")->AddComponent<Rope>();
    rope->SetLinksPerSegment(4);
    rope->SetSlack(1.2f);
    for (Transform* t : {a, b, c}) rope->AddAttachment(t);
    // A hundred frames are two seconds, time for the chain to settle before its shape is measured.
    StepFrames(100, 0.02f);
    const auto& links = rope->LinkPositions();
    // Three targets make two stretches of 4 links, so 9 joints, with the targets at 0, 4 and 8.
    ASSERT_EQ(links.size(), 9u);
    EXPECT_EQ(links[0], a->Position());
    EXPECT_EQ(links[4], b->Position());
    EXPECT_EQ(links[8], c->Position());
    // Two straight halves of 1.2 over a span of 2 would hang about 0.66 deep, so 0.3 leaves room
    // for a rounder curve.
    EXPECT_LT(links[2].y, -0.3f) << "the slack sags under gravity";
    float length = 0.0f;
    for (size_t i = 0; i < 4; ++i) length += glm::distance(links[i], links[i + 1]);
    // The span of 2 times slack 1.2 is 2.4; the tolerance allows for links that the fixed number
    // of passes leaves slightly off.
    EXPECT_NEAR(length, 2.4f, 0.05f);

    b->SetPosition({2, 1, 0});
    // One frame is enough because pinned joints are set to their targets rather than pulled
    // towards them.
    StepFrames(1, 0.02f);
    EXPECT_EQ(rope->LinkPositions()[4], glm::vec3(2, 1, 0));
}

TEST_F(RopeTest, ALostTargetLaysTheChainBetweenTheOthersAndAnInactiveRopeStandsStill) {
    Transform* a = Target("A", {0, 0, 0});
    Transform* b = Target("B", {1, 0, 0});
    Transform* c = Target("C", {3, 0, 0});
    GameObject* holder = GameObject::Create("Rope");
    auto* rope = holder->AddComponent<Rope>();
    rope->SetAttachments({a, b, c});
    StepFrames(3, 0.02f);
    // The default 6 links over two stretches give 13 joints; losing the middle target leaves one
    // stretch and 7.
    EXPECT_EQ(rope->LinkPositions().size(), 13u);
    Destroy(b->GetGameObject());
    StepFrames(2, 0.02f);
    ASSERT_EQ(rope->LinkPositions().size(), 7u);
    EXPECT_EQ(rope->LinkPositions().back(), c->Position());

    holder->SetActive(false);
    // Has to be a copy: a reference would compare the chain with itself.
    auto before = rope->LinkPositions();
    StepFrames(10, 0.02f);
    EXPECT_EQ(rope->LinkPositions(), before);
}

TEST_F(RopeTest, ACopiedRopeHoldsTheCopiedTargets) {
    GameObject* root = GameObject::Create("Model");
    GameObject* nail = GameObject::Create("Nail", root);
    GameObject* other = GameObject::Create("Other", root);
    auto* rope = GameObject::Create("Chain", root)->AddComponent<Rope>();
    rope->SetAttachments({nail->GetTransform(), other->GetTransform()});
    RegisterComponents();
    GameObject* copy = Instantiate(*root);
    auto* copied = copy->FindChild("Chain")->GetComponent<Rope>();
    ASSERT_NE(copied, nullptr);
    // The copy must hold its own nail, not the one in the original model.
    EXPECT_EQ(copied->Attachments()[0].Get(), copy->FindChild("Nail")->GetTransform());
}

TEST_F(RopeTest, OutOfRangeTemplateValuesGiveAUsableChain) {
    struct Case {
        const char* fields;
        size_t links;  // joints between two targets, after clamping
    };
    // Counts of 0 and -3 clamp to 1 link, so 2 joints; 100000 clamps to 64, so 65. A slack of -2
    // becomes 1 and leaves the 4 links, 5 joints, alone.
    const Case cases[] = {
        {R"("linksPerSegment": 0)", 2},
        {R"("linksPerSegment": -3)", 2},
        {R"("linksPerSegment": 100000)", 65},
        {R"("linksPerSegment": 4, "slack": -2)", 5},
    };
    RegisterComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The case's fields are spliced into the Rope component, whose attachments name the
        // sibling objects A and B.
        const std::string json = std::string(R"({"name": "Model", "children": [
            {"name": "A", "pos": [0, 0, 0]}, {"name": "B", "pos": [2, 0, 0]},
            {"name": "Chain", "components": [{"Rope": {"attachments": ["A", "B"], )") +
                                 c.fields + "}}]}]}";
        std::string error;
        auto t = tmpl::Template::Parse(json, &error);
        ASSERT_NE(t, nullptr) << error;
        GameObject* model = t->Instantiate(nullptr, &error);
        ASSERT_NE(model, nullptr) << error;
        auto* rope = model->FindChild("Chain")->GetComponent<Rope>();
        StepFrames(20, 0.02f);
        const auto& links = rope->LinkPositions();
        ASSERT_EQ(links.size(), c.links);
        EXPECT_EQ(links.back(), glm::vec3(2, 0, 0));
        // A bad rest length or a division by zero would spread through the joints as NaN or
        // infinity.
        for (const glm::vec3& p : links) EXPECT_TRUE(std::isfinite(p.y));
        EXPECT_GE(rope->Slack(), 0.0f);
        // The model goes away and a frame passes before the next case builds objects with the same
        // names.
        Destroy(model);
        StepFrames(1, 0.02f);
    }
}

}  // namespace
}  // namespace eng::rope
