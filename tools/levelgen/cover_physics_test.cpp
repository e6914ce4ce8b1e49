// The offline cover sets against the physics world: plates built as the level model builds
// them (one convex mesh collider per piece, on the item's own object, layer "Default"), then one
// sphere overlap at every head, read by the same rule the game reads it by.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/model/cover.h"
#include "puzzle/objects/plate_collider.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"

namespace levelgen {
namespace {

class CoverPhysicsTest : public eng::testing::AppFixture {};

// A level's plates in the physics world, as the level model builds them.
std::vector<eng::GameObject*> MakePlates(const Source& s, const Built& b) {
    std::vector<eng::GameObject*> made;
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        eng::GameObject* plate = eng::GameObject::Create(s.items[i].name);
        plate->GetTransform()->SetPosition(glm::vec3(b.plates[i].toModel[3]));
        plate->GetTransform()->SetLocalEulerAngles({0.0f, static_cast<float>(s.items[i].turn), 0.0f});
        for (const auto& piece : b.plates[i].parts) {
            auto* collider = plate->AddComponent<eng::physics::MeshCollider>();
            collider->SetConvex(true);
            collider->SetSharedMesh(Orvane::PlatePieceMesh(piece, b.plates[i].thickness));
        }
        made.push_back(plate);
    }
    return made;
}

std::vector<std::string_view> Found(const glm::vec3& head) {
    std::vector<std::string_view> names;
    for (auto* c : eng::physics::OverlapSphere(head, kHeadRadius, 1u << eng::layers::kDefault))
        names.push_back(c->GetGameObject()->Name());
    return names;
}

TEST_F(CoverPhysicsTest, EveryHeadOfASampleOfLevelsIsCoveredExactlyWhenThePhysicsOverlapSaysSo) {
    for (const int id : {1, 30, 120, 300, 541, 566, 599}) {
        Source s;
        std::string error;
        ASSERT_TRUE(LoadSource(SourcePath(".", {"normal", id}), s, &error)) << error;
        Built b;
        ASSERT_TRUE(Build(s, b, &error)) << error;
        const auto made = MakePlates(s, b);
        eng::physics::SyncTransforms();
        int differ = 0;
        for (std::size_t n = 0; n < b.level.nails.size(); ++n) {
            const auto names = Found(b.heads[n]);
            const auto& own = b.level.items[static_cast<std::size_t>(b.level.nails[n].item)].name;
            bool covered = false;
            for (const auto& set : b.level.coverRest) covered |= set.test(n);
            if (Orvane::model::IsFreeAmong(names, own) == covered) ++differ;
        }
        EXPECT_EQ(differ, 0) << "level " << id;
        for (auto* o : made) eng::DestroyImmediate(o);
        StepFrames(1);
    }
}

// A plate one layer up whose edge passes a head at a distance a little either side of the
// sphere's radius, in a model drawn at the scales levels are framed at: the physics keeps a skin
// around every hull, and the offline rule must count it, or a corner a few millimetres outside
// the sphere covers the nail in the game only.
TEST_F(CoverPhysicsTest, AnEdgeJustOutsideTheHeadSphereCoversInBothOrInNeither) {
    const float r = kHeadRadius;
    const float dz = kPitch - 0.1f - kHeadLift;  // head point to the back face of the plate above
    for (const float scale : {1.0f, 0.6f, 1.2f}) {
        for (const float beyond : {-0.002f, 0.001f, 0.002f, 0.0035f, 0.0065f, 0.01f, 0.02f}) {
            const float dx = std::sqrt((r + beyond) * (r + beyond) - dz * dz);
            Orvane::model::PlateSolid up;
            up.item = "up";
            up.thickness = 0.1f;
            up.toModel[3] = glm::vec4(0, 0, -kPitch, 1);
            up.parts = {{{dx, -1}, {dx + 2, -1}, {dx + 2, 1}, {dx, 1}}};
            eng::GameObject* model = eng::GameObject::Create("model");
            model->GetTransform()->SetLocalScale(glm::vec3(scale));
            eng::GameObject* plate = eng::GameObject::Create("up");
            plate->GetTransform()->SetParent(model->GetTransform(), false);
            plate->GetTransform()->SetLocalPosition(glm::vec3(up.toModel[3]));
            auto* collider = plate->AddComponent<eng::physics::MeshCollider>();
            collider->SetConvex(true);
            collider->SetSharedMesh(Orvane::PlatePieceMesh(up.parts[0], up.thickness));
            eng::physics::SyncTransforms();
            const glm::vec3 head(0, 0, -0.05f - kHeadLift);
            std::vector<std::string_view> found;
            for (auto* c : eng::physics::OverlapSphere(head * scale, r * scale, 1u << eng::layers::kDefault))
                found.push_back(c->GetGameObject()->Name());
            const Orvane::model::PlateSolid* plates[] = {&up};
            EXPECT_EQ(Orvane::model::IsFreeAmong(found, "own"), Orvane::model::IsHeadFree(plates, head, r, "own"))
                << "an edge " << beyond * 1000 << " mm beyond the sphere, drawn at scale " << scale;
            eng::DestroyImmediate(model);
            StepFrames(1);
        }
    }
}

}  // namespace
}  // namespace levelgen
