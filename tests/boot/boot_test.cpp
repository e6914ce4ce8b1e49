#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/teardown.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"

namespace {

// Boots what the game has of its start-up against a store file, the way the
// headless runner does, so progress can be followed across a restart.
class BootTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("boot_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // One launch: open the store, load the records, wait for every table.
    bool Launch() {
        if (!eng::storage::OpenDefault((dir_ / "prefs.db").string())) return false;
        DataSaveManager::instance().LoadData();
        bool ready = false;
        GameConfig::ConfigData::Step1([&] { ready = true; });
        return StepUntil([&] { return ready; }, 200);
    }

    // What a process exit followed by a new start leaves: nothing but the file.
    void Restart() { eng::teardown::RunAll(); }

    std::filesystem::path dir_;
};

TEST_F(BootTest, EveryRecordAndTableArrivesOnAFreshInstall) {
    ASSERT_TRUE(Launch());
    EXPECT_EQ(DataSaveManager::instance().allDatas().size(), DataSaveManager::dataNames.size());
    EXPECT_EQ(GameConfig::ConfigData::OutstandingCount(), 0);
    ASSERT_NE(GameConfig::ConfigData::game_level, nullptr);
    EXPECT_FALSE(GameConfig::ConfigData::game_level->GetAll().empty());
    EXPECT_FALSE(GameConfig::ConfigData::game_language->GetAll().empty());
    // a fresh install writes nothing until something is saved
    EXPECT_FALSE(eng::storage::Default().HasKey("PlayerSaveData0"));
}

TEST_F(BootTest, ProgressSavedBeforeARestartIsThereAfterIt) {
    ASSERT_TRUE(Launch());
    auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
    player->level = 7;
    ASSERT_TRUE(DataSaveManager::instance().SaveData());

    Restart();
    ASSERT_TRUE(Launch());
    EXPECT_EQ(DataSaveManager::instance().GetData<PlayerSaveData>()->level, 7);
}

}  // namespace
