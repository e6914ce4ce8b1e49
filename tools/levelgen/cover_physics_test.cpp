// The offline cover sets against the physics world: plates built as the level model builds
// them (one convex mesh collider per piece, on the item's own object, layer "Default"), then one
// sphere overlap at every head, read by the same rule the game reads it by.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/model/cover.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"

namespace levelgen {
namespace {

class CoverPhysicsTest : public eng::testing::AppFixture {};

std::shared_ptr<const eng::physics::ColliderMesh> Prism(const std::vector<glm::vec2>& piece, float thickness) {
    auto mesh = std::make_shared<eng::physics::ColliderMesh>();
    for (const float z : {-thickness / 2, thickness / 2})
        for (const auto& p : piece) mesh->vertices.emplace_back(p.x, p.y, z);
    const auto n = static_cast<std::uint32_t>(piece.size());
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        mesh->indices.insert(mesh->indices.end(), {0, i, i + 1});
        mesh->indices.insert(mesh->indices.end(), {n, n + i + 1, n + i});
    }
    return mesh;
}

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
            collider->SetSharedMesh(Prism(piece, b.plates[i].thickness));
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

}  // namespace
}  // namespace levelgen
