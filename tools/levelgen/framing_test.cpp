// Every shipped level seen through the level camera: its model, at its start pose and at every
// turn, stays inside the band between the spare row and the prop bar, on a 9:16 phone and on
// taller ones. A level that leaves it hides the spare row or the boxes, or is cut at the edges.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_framing.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/objects/spare_obj.h"
#include "tools/levelgen/shipped_tables.h"

namespace levelgen {
namespace {

using namespace Orvane;

struct Screen {
    int width, height;
};
// 9:16, and the taller phones of today (19.5:9, 20:9)
constexpr Screen kScreens[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}};

class FramingTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::assets::SetRoot(std::filesystem::current_path() / "assets");
        InstallShippedLevelTables();
    }
    void TearDown() override {
        ClearShippedLevelTables();
        AppFixture::TearDown();
    }

    // The screen rectangle those corners cover with the node turned `turn` degrees about its
    // own up axis from where it stands.
    static level_framing::Band Covered(const eng::Camera& camera, const eng::Transform& node,
                                       const std::vector<glm::vec3>& corners, float turn, const Screen& screen) {
        const glm::mat4 m = camera.ViewProjection() * node.LocalToWorldMatrix() *
                            glm::mat4_cast(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
        level_framing::Band c{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (const glm::vec3& p : corners) {
            const glm::vec4 clip = m * glm::vec4(p, 1.0f);
            const glm::vec2 s = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(screen.width, screen.height);
            c.left = std::min(c.left, s.x);
            c.right = std::max(c.right, s.x);
            c.bottom = std::min(c.bottom, s.y);
            c.top = std::max(c.top, s.y);
        }
        return c;
    }

    // Loads the level through the driver and reports every screen and pose that leaves the band.
    void Check(LevelManager& mgr, int id, LevelType type, std::vector<std::string>& out) {
        LevelManager::SetLevelToPlay(id, type);
        if (type == LevelType::Normal) {
            mgr.LoadLevel(0);
        } else {
            mgr.LoadNonNormalLevel(0);
        }
        ASSERT_TRUE(StepUntil([&mgr] { return mgr.LevelObj() != nullptr; }, 600)) << id;
        // what is drawn, in the turning node's own space
        const auto corners = level_framing::MeshBoundsCorners(*mgr.LevelObj(), mgr.model->WorldToLocalMatrix(), false);
        for (const Screen& screen : kScreens) {
            eng::screen::SetSize(screen.width, screen.height);
            // what the driver's camera does at its next frame
            level_framing::FitView(mgr);
            CheckPoses(mgr, corners, id, type, screen, out);
        }
    }
    void CheckPoses(LevelManager& mgr, const std::vector<glm::vec3>& corners, int id, LevelType type,
                    const Screen& screen, std::vector<std::string>& out) {
        const auto band = level_framing::PlayBand(*mgr.mainCamera, *mgr.spareObj->GetTransform(),
                                                  static_cast<float>(screen.width), static_cast<float>(screen.height));
        float worst = 0.0f;
        int worstTurn = 0;
        const char* side = "";
        for (int turn = 0; turn < 360; turn += 15) {
            const auto c = Covered(*mgr.mainCamera, *mgr.model, corners, static_cast<float>(turn), screen);
            const float overs[4] = {band.left - c.left, c.right - band.right, band.bottom - c.bottom, c.top - band.top};
            for (int k = 0; k < 4; ++k) {
                if (overs[k] <= worst) continue;
                worst = overs[k];
                worstTurn = turn;
                side = k < 2 ? "at the side" : (k == 2 ? "over the prop bar" : "over the spare row");
            }
        }
        if (worst > 0.0f) {
            out.push_back(fmt::format("{0} {1} on {2}x{3}: {4:.0f} px {6} at {5} degrees",
                                      type == LevelType::Normal ? "level" : (type == LevelType::Build ? "build" : "easter"),
                                      id, screen.width, screen.height, worst, worstTurn, side));
        }
    }
};

TEST_F(FramingTest, EveryShippedLevelStaysBetweenTheSpareRowAndThePropBarAsItTurns) {
    LevelManager* mgr = nullptr;
    ASSERT_TRUE(Boot([&mgr] {
        eng::physics::RegisterComponents();
        eng::render::RegisterRenderComponents();
        eng::rope::RegisterComponents();
        RegisterObjectComponents();
        mgr = BuildLevelDriver();
    }));
    std::vector<std::string> outside;
    for (const auto* row : GlobalConfig::LevelCfgs()) Check(*mgr, row->id, LevelType::Normal, outside);
    for (const auto* row : GlobalConfig::BuildLevelCfgs()) Check(*mgr, row->id, LevelType::Build, outside);
    for (const auto* row : GlobalConfig::EasterLevelCfgs()) Check(*mgr, row->id, LevelType::Easter, outside);
    std::string list;
    for (const auto& line : outside) list += line + "\n";
    EXPECT_TRUE(outside.empty()) << outside.size() << " levels leave the play band:\n" << list;
}

}  // namespace
}  // namespace levelgen
