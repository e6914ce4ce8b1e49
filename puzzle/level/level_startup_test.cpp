#include <unistd.h>

#include <any>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_registration.h"
#include "data/startup/startup_seams.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/level/level_startup.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

class LevelStartupTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ::unsetenv("GAME_BACKEND_URL");
        // other tests' page and SDK stand-ins outlive them in the flow's services
        LevelController::Services() = {};
        dir_ = std::filesystem::temp_directory_path() / ("level_startup_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
public:
    void OnProgress(const std::any& v) {
        if (const float* f = std::any_cast<float>(&v); f && *f >= 1.0f && !sawFull_) {
            sawFull_ = true;
            auto* driver = LevelController::instance().GetLevelManager();
            nailsAtFull_ = driver ? static_cast<int>(driver->NailObjs().size()) : -1;
        }
    }
protected:
    static constexpr int kWatcher = 987655;
    std::filesystem::path dir_;
    bool sawFull_ = false;
    int nailsAtFull_ = -1;
};

// A new player: the start-up goes through the real level flow, which builds the driver and
// loads level 1; the loading bar closes on the loaded level, not on the page's own time-out.
// The models are the hand-made ones: the generated level templates name plate and nail
// components no module registers yet.
TEST_F(LevelStartupTest, NewPlayerStartUpEndsInALoadedLevelOne) {
    ASSERT_TRUE(OpenGameStore(dir_));
    RegisterGame();
    InstallLevelStartup();
    auto levels = InstallFixtureLevels(FixtureLevels());
    // the remote config's log switch would silence the start-up's log
    auto apply = Seams().ReceiveTesk;
    Seams().ReceiveTesk = [apply] {
        apply();
        eng::log::SetEnabled(true);
    };
    PubSubManager::instance().Register(Ev::EventId_Loading_SetProgress, kWatcher,
                                       PayloadHandler(static_cast<LevelStartupTest*>(this), &LevelStartupTest::OnProgress));
    ASSERT_TRUE(Boot(kFirstScene));
    ASSERT_TRUE(StepUntil([this] { return sawFull_; }, 200000)) << "no 1.0 from the level start";
    EXPECT_TRUE(StepUntil([] { return FirstPageShown(); }, 60 * 5));

    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->level, 1);
    EXPECT_EQ(LevelManager::PlayLevelId(), 1);
    EXPECT_EQ(LevelManager::PlayLevelType(), LevelType::Normal);
    LevelManager* driver = LevelController::instance().GetLevelManager();
    ASSERT_NE(driver, nullptr);
    EXPECT_GT(nailsAtFull_, 0);
    EXPECT_EQ(static_cast<int>(driver->NailObjs().size()), nailsAtFull_);
}

}  // namespace
}  // namespace Orvane
