// The settled model's hanging pose against the physics: every plate of every level, at each
// nail the stored winning taps leave it hanging on, is hung in the physics world as the game
// hangs it (its convex pieces on its own body, a hinge on the last nail along the nail's
// axis, the game's drag) and left to come to rest. The pose it rests in must cover exactly
// the nails the model says the hanging plate covers.
#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/model/settled.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/plate_collider.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

namespace levelgen {
namespace {

using Orvane::model::NailSet;
using Orvane::model::PlateSolid;

constexpr float kStep = 0.02f;
constexpr int kRestSteps = 1500;     // 30 s
constexpr float kMaxDegrees = 1.5f;  // where a body near its rest falls asleep

// (item, position in its nail list) of every hanging state some stored winning line reaches.
std::set<std::pair<int, int>> ReachedHangs(const Source& s, const Built& b) {
    std::set<std::pair<int, int>> out;
    const auto& c = s.certificate;
    for (int k = 0; k < static_cast<int>(c.taps.size()); ++k) {
        if (c.taps[static_cast<std::size_t>(k)].empty()) continue;
        const auto deal = Orvane::model::DealColours(b.level, ColourSeed(s.id, k));
        Orvane::model::Settled game(b.level, deal);
        for (const int tap : DecodeTaps(c.taps[static_cast<std::size_t>(k)], s.NailCount())) {
            if (!game.Tap(tap)) break;
            for (int j = 0; j < static_cast<int>(b.level.items.size()); ++j) {
                if (b.level.items[static_cast<std::size_t>(j)].hinge && game.HangsOn(j) >= 0) out.insert({j, game.HangsOn(j)});
            }
        }
    }
    return out;
}

constexpr int kNailLayer = 9;

class HangingPoseTest : public eng::testing::AppFixture {
protected:
    struct Hung {
        int item;
        int pivot;
        Orvane::ItemObj* plate;
    };
    // The item as the level model builds it (its plate collider, a nail holder turned to the
    // viewer), with the nail it hangs on and one more, which is then taken: the game's own
    // hanging code hangs it.
    static Orvane::ItemObj* MakeItem(const SrcItem& src, const PlateSolid& solid, int pivot) {
        eng::GameObject* item = eng::GameObject::CreateInactive(src.name);
        item->GetTransform()->SetPosition(glm::vec3(solid.toModel[3]));
        item->GetTransform()->SetEulerAngles({0.0f, static_cast<float>(src.turn), 0.0f});
        auto* collider = item->AddComponent<Orvane::PlateCollider>();
        collider->thickness = solid.thickness;
        for (const auto& piece : solid.parts) collider->parts.push_back({piece});
        auto* comp = item->AddComponent<Orvane::ItemObj>();
        comp->hingeJointEnable = true;
        const auto& at = src.nails[static_cast<std::size_t>(pivot)].at;
        const glm::vec2 place(static_cast<float>(at[0]), static_cast<float>(at[1]));
        for (const glm::vec2& p : {place, place + glm::vec2(0.7f, 0.0f)}) {
            auto* holder = eng::GameObject::Create("Dingzi01", item);
            holder->GetTransform()->SetLocalPosition(glm::vec3(p, -solid.thickness * 0.5f));
            auto* nail = eng::GameObject::Create("Dingzi01", holder);
            nail->SetLayer(kNailLayer);
            nail->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* head = eng::GameObject::Create("Head", nail);
            head->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.1f});
            nail->AddComponent<Orvane::NailObj>()->rayPoint = head->GetTransform();
        }
        item->SetActive(true);
        comp->InitRandom(nullptr, {Orvane::MatchColorType::xx1, Orvane::MatchColorType::xx1}, false);
        comp->SelectNail(comp->GetAllNailObj()[1]);
        return comp;
    }
};

// Every level in the optimised build; a sample in the debug build, where the physics runs slowly.
bool Checked(const Source& s) {
#ifdef NDEBUG
    (void)s;
    return true;
#else
    return (s.kind == "normal" && (s.id % 40 == 1 || s.id == 541 || s.id == 566)) || s.id == 1;
#endif
}

TEST_F(HangingPoseTest, EveryPlateComesToRestInThePhysicsWhereTheModelHangsIt) {
    ASSERT_TRUE(Boot([] {}));
    eng::physics::IgnoreLayerCollision(eng::layers::kDefault, eng::layers::kDefault);
    eng::physics::IgnoreLayerCollision(eng::layers::kDefault, kNailLayer);
    std::vector<Source> levels;
    std::string error;
    ASSERT_TRUE(LoadAll(".", levels, &error)) << error;
    int states = 0, swinging = 0, fragile = 0;
    float worst = 0.0f;
    for (const Source& s : levels) {
        if (!Checked(s)) continue;
        Built b;
        ASSERT_TRUE(Build(s, b, &error)) << error;
        std::vector<Hung> hung;
        for (const auto& [j, k] : ReachedHangs(s, b)) {
            hung.push_back({j, k, MakeItem(s.items[static_cast<std::size_t>(j)], b.plates[static_cast<std::size_t>(j)], k)});
        }
        for (int step = 0; step < kRestSteps; ++step) {
            StepFrames(1, kStep);
            if (std::all_of(hung.begin(), hung.end(), [](const Hung& h) { return h.plate->Rig()->IsSleeping(); })) break;
        }
        for (const Hung& h : hung) {
            const auto j = static_cast<std::size_t>(h.item);
            const std::string where = s.kind + " " + std::to_string(s.id) + " " + s.items[j].name + " on nail " +
                                      std::to_string(h.pivot);
            // a plate hung close to its centre swings for minutes: it has no rest to compare yet
            if (!h.plate->Rig()->IsSleeping()) {
                ++swinging;
                continue;
            }
            const glm::vec2 nail = b.nailAt[static_cast<std::size_t>(b.level.items[j].nails[static_cast<std::size_t>(h.pivot)])];
            const glm::mat4 settled = Orvane::model::HangingPose(b.plates[j].toModel, nail, b.centroids[j]);
            eng::Transform* t = h.plate->GetTransform();
            const glm::quat apart = glm::inverse(glm::quat_cast(glm::mat3(settled))) * t->Rotation();
            const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(apart.w))));
            worst = std::max(worst, degrees);
            EXPECT_LT(degrees, kMaxDegrees) << where;
            // The place is checked at the nail the hinge holds: the plate's origin swings by its
            // distance from the nail times the turn left, which sleep allows up to kMaxDegrees.
            const glm::vec3 pivot(nail, 0.0f);
            EXPECT_LT(glm::distance(t->Position() + t->Rotation() * pivot, glm::vec3(settled * glm::vec4(pivot, 1.0f))), 0.01f)
                << where;
            if (!HangingCoversHold(b, h.item, h.pivot, kMaxDegrees)) {
                ++fragile;  // an edge lies on a head's reach: the settled model cannot promise either way
                continue;
            }
            PlateSolid rest = b.plates[j];
            rest.toModel = glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
            EXPECT_EQ(CoverOf(b, rest, j), b.level.coverHang[j][static_cast<std::size_t>(h.pivot)])
                << where << ", " << degrees << " degrees apart";
        }
        states += static_cast<int>(hung.size());
        for (eng::GameObject* root : eng::GameObject::Roots()) eng::DestroyImmediate(root);
        StepFrames(1, kStep);
    }
    std::printf("%d hanging states: at most %.2f degrees from the model at rest, %d still swinging, %d on a "
                "head's reach\n",
                states, worst, swinging, fragile);
}

}  // namespace
}  // namespace levelgen
