/*
 * Drives a home part made of test fragments through the fixture's clock and checks what reaches
 * the renderers and transforms. Each test builds its own part with MakeArea, triggers a fill,
 * bounce, jump or pop-in, moves time on with AdvanceTime, and then reads property blocks or
 * scales. Timings are checked on both sides of a boundary, so changing a duration or delay in the
 * area breaks the numbers here.
 */
#include "lobby/build/build_home_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

using eng::GameObject;
using eng::render::MaterialPropertyBlock;
using eng::render::MeshRenderer;
using Orvane::BuildHomeArea;
using Orvane::BuildHomeFragment;

class BuildHomeAreaTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
    }
    struct Range {
        const char* name;
        float begin;
        float end;
    };
    // Builds the children first and calls Init last, because Init collects the fragments and
    // effects that already hang under the part. Each fragment gets two material slots so that a
    // fill written to just one of them shows up. The names in extra become bare children without a
    // renderer.
    BuildHomeArea* MakeArea(const std::vector<Range>& fragments, const std::vector<const char*>& extra = {}) {
        GameObject* part = GameObject::Create("Part_1");
        for (const Range& r : fragments) {
            GameObject* go = GameObject::Create(r.name, part);
            auto* renderer = go->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterials({eng::render::materials::Get("Dissolve"), eng::render::materials::Get("Lit")});
            auto* f = go->AddComponent<BuildHomeFragment>();
            f->FillBegin = r.begin;
            f->FillEnd = r.end;
        }
        for (const char* name : extra) GameObject::Create(name, part);
        auto* area = part->AddComponent<BuildHomeArea>();
        area->Init();
        return area;
    }
    // Reads the fill back from the renderer's block, not from the fragment's own field, so it
    // proves that the value reached the given slot.
    static float FillOf(BuildHomeFragment* f, int slot) {
        MaterialPropertyBlock block;
        f->Renderer()->GetPropertyBlock(block, slot);
        return block.GetFloat("_Fill");
    }
};

TEST_F(BuildHomeAreaTest, APartFillsOverTheCommonRangeOfItsFragmentsAndPastItWhenComplete) {
    BuildHomeArea* area = MakeArea({{"Wall", 0.0f, 20.0f}, {"Roof", 10.0f, 30.0f}});
    EXPECT_FLOAT_EQ(area->FillBegin, 0.0f);
    EXPECT_FLOAT_EQ(area->FillEnd, 30.0f);
    // The common range is 0 to 30, so half progress gives 15. Complete adds 100 past the end, 30 +
    // 100 = 130. Progress outside 0 to 1 is clamped: 1.2 acts as 1 and -0.5 as 0.
    struct Case {
        float progress;
        float fill;
    } const cases[] = {{0.0f, 0.0f}, {0.5f, 15.0f}, {1.0f, 130.0f}, {1.2f, 130.0f}, {-0.5f, 0.0f}};
    for (const Case& c : cases) {
        area->SetTotalFragmentProgress(c.progress, true);
        for (BuildHomeFragment* f : area->buildObjAndTXs)
            for (int slot : {0, 1}) EXPECT_FLOAT_EQ(FillOf(f, slot), c.fill) << c.progress << " slot " << slot;
    }
}

TEST_F(BuildHomeAreaTest, AnEffectBelongsToTheFirstFragmentWhoseNameItContains) {
    // DoorTX01 contains both Do and Door, so in the second case the earlier fragment takes it and
    // the later one gets nothing. Chimney must end up with no fragment in either case.
    struct Case {
        std::vector<Range> fragments;
        const char* owner;
    } const cases[] = {
        {{{"Door", 0, 1}, {"Window", 0, 1}}, "Door"},
        {{{"Do", 0, 1}, {"Door", 0, 1}}, "Do"},
    };
    for (const Case& c : cases) {
        BuildHomeArea* area = MakeArea(c.fragments, {"DoorTX01", "Chimney"});
        for (BuildHomeFragment* f : area->buildObjAndTXs) {
            const bool owns = f->GetGameObject()->Name() == c.owner;
            ASSERT_EQ(f->Effects.size(), owns ? 1u : 0u) << f->GetGameObject()->Name();
            if (owns) {
                EXPECT_EQ(f->Effects[0]->Name(), "DoorTX01");
                // Init leaves the effects inactive.
                EXPECT_FALSE(f->Effects[0]->ActiveSelf());
            }
        }
    }
}

// Fill and colour share the block of each slot: writing one keeps the other.
TEST_F(BuildHomeAreaTest, TheFillKeepsTheColourAlreadyInTheBlock) {
    BuildHomeArea* area = MakeArea({{"Wall", 0.0f, 1.0f}});
    BuildHomeFragment* f = area->buildObjAndTXs[0];
    MaterialPropertyBlock block;
    f->Renderer()->GetPropertyBlock(block, 1);
    block.SetColor("_Color", glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    f->Renderer()->SetPropertyBlock(block, 1);
    f->SetFill(0.4f);
    f->Renderer()->GetPropertyBlock(block, 1);
    EXPECT_EQ(block.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(block.GetFloat("_Fill"), 0.4f);
    // Direction 1 is Y, the area's default axis, so the block carries the direction beside the
    // fill and the colour.
    EXPECT_EQ(block.GetInt("_DissolveDirection"), 1);
}

TEST_F(BuildHomeAreaTest, ATweenedFillReachesItsValueInHalfASecondAndANewOneLeavesItRunning) {
    BuildHomeArea* area = MakeArea({{"Wall", 0.0f, 10.0f}});
    BuildHomeFragment* f = area->buildObjAndTXs[0];
    // With isInit false the fill is tweened. Half of the range 0 to 10 is 5, so after a quarter of
    // a second it must lie strictly between 0 and 5.
    area->SetTotalFragmentProgress(0.5f, false);
    AdvanceTime(0.25f);
    const float midway = f->CurrentFill;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 5.0f);
    // The second tween starts at 0.25 s and ends at 0.75 s; the clock then stands at 0.85 s. Its
    // target is 10 + 100 = 110.
    area->SetTotalFragmentProgress(1.0f, false);
    AdvanceTime(0.6f);
    // both ran to their ends; the later one ends last
    EXPECT_FLOAT_EQ(f->CurrentFill, 110.0f);
}

TEST_F(BuildHomeAreaTest, APopInSoundsOnceAndStartsTheFragmentsAFifthOfASecondApart) {
    BuildHomeArea* area = MakeArea({{"A", 0, 1}, {"B", 0, 1}, {"C", 0, 1}, {"D", 0, 1}});
    int sounds = 0;
    // Counts only the payload BuildAreaComplete, so other sounds on the same event do not disturb
    // the result.
    Orvane::PubSubManager::instance().Register(
        Orvane::GameGlobalEventConfig::EventId_PlayAudio, 9,
        Orvane::PayloadHandler([&sounds](const std::any& p) { sounds += std::any_cast<std::string>(p) == "BuildAreaComplete"; },
                               this, 0));
    area->Lock();
    area->IEAnimateShowNext(false);
    EXPECT_TRUE(area->IsOnShow);
    auto scale = [area](int i) { return area->buildObjAndTXs[i]->GetGameObject()->GetTransform()->LocalScale().x; };
    AdvanceTime(0.1f);
    EXPECT_GT(scale(0), 0.0f);
    EXPECT_FLOAT_EQ(scale(1), 0.0f);
    // Starts lie at 0, 0.2, 0.4 and 0.6 s and growing takes 0.3 s, so the second fragment is full
    // at 0.5 s.
    AdvanceTime(0.42f);  // 0.52 s: the second is 0.32 s in, the fourth not started
    EXPECT_FLOAT_EQ(scale(1), 1.0f);
    EXPECT_FLOAT_EQ(scale(3), 0.0f);
    AdvanceTime(0.4f);  // 0.92 s: the fourth started at 0.6 and is full at 0.9
    EXPECT_FLOAT_EQ(scale(3), 1.0f);
    EXPECT_EQ(sounds, 1);
}

TEST_F(BuildHomeAreaTest, TheJumpReportsAtTheTopAndTheFragmentsAreBackAfterASecond) {
    BuildHomeArea* area = MakeArea({{"Wall", 0, 1}});
    eng::Transform* t = area->buildObjAndTXs[0]->GetGameObject()->GetTransform();
    const float y = t->Position().y;
    bool top = false;
    area->PlayJumpEffect([&top] { top = true; });
    // jumpDuration is 0.5 s, so the callback is still due at 0.45 s and has run by 0.55 s, when
    // the fragment is near its jumpHeight of 0.5.
    AdvanceTime(0.45f);
    EXPECT_FALSE(top);
    AdvanceTime(0.1f);
    EXPECT_TRUE(top);
    EXPECT_GT(t->Position().y, y + 0.4f);
    AdvanceTime(0.5f);
    EXPECT_NEAR(t->Position().y, y, 1e-4f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
}

TEST_F(BuildHomeAreaTest, ABounceWhileGrowingRestartsItAndEndsAtFullSize) {
    BuildHomeArea* area = MakeArea({{"Wall", 0, 1}});
    BuildHomeFragment* f = area->buildObjAndTXs[0];
    eng::Transform* t = f->GetGameObject()->GetTransform();
    f->TriggerBounce();
    AdvanceTime(0.03f);
    // The second bounce comes 0.03 s into the first. The scale must still climb towards
    // bounceIntensity, 1.2, and settle at exactly 1 rather than at the size it had when
    // interrupted.
    f->TriggerBounce();
    AdvanceTime(0.045f);
    EXPECT_GT(t->LocalScale().x, 1.15f);
    AdvanceTime(0.2f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
}

}  // namespace
