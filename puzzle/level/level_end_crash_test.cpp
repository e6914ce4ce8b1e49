/*
 * Checks that a level win reaches the store whole or not at all, even when the process dies part
 * way. SetUp writes a store as it stands before a win; each run copies it, forks a child that
 * starts a level and publishes the win message, and may have that child killed just before a
 * chosen sync. The parent then reopens the copy and compares its records with two snapshots, one
 * from before the win and one from a run that was left to finish. Since the comparison is by exact
 * text, the runs must be repeatable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_records.h"
#include "data/startup/system_unlock_testing.h"
#include "engine/core/log.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "puzzle/level/level_driver_builder.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using Ev = GameGlobalEventConfig;

// stars, cards, the piggy coin and the Easter egg
constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":10,"type":1},
  {"id":1300,"type":1}]})";

// Each value selects one start call and the matching win message in RunChild.
enum class Win { Normal, Build, Easter };

const char* Name(Win win) {
    switch (win) {
        case Win::Normal:
            return "normal";
        case Win::Build:
            return "build";
        case Win::Easter:
            return "Easter";
    }
    return "?";
}

// Every record of the store, by key.
std::map<std::string, std::string> Records(const std::string& path) {
    std::map<std::string, std::string> texts;
    auto store = eng::storage::Store::Open(path);
    // A store that does not open reads the same as one without records.
    if (!store) return texts;
    for (const std::string_view name : DataSaveManager::dataNames) {
        const std::string key = std::string(name) + "0";
        // A missing key stays out of the map instead of becoming an empty text, so a record first
        // created by the win shows up as a difference.
        if (store->HasKey(key)) texts[key] = store->GetString(key);
    }
    return texts;
}

// A level won while the process may die at any sync: the level, its stars and coins, the
// records and counters it moves, the streaks, and what the features that count wins save
// of their own, Easter eggs included. After every kill the store must hold all of it or
// none of it.
class LevelEndCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "level_end_crash_XXXXXX").string();
        // mkdtemp fills in the X characters in place, which is why the pattern is a mutable
        // string; the returned pointer points into it and is copied here.
        folder_ = mkdtemp(pattern.data());
        before_ = folder_ + "/before.db";
        ASSERT_TRUE(eng::storage::OpenDefault(before_));
        DataSaveManager& saves = DataSaveManager::instance();
        saves.LoadData();
        PlayerSaveData& player = *saves.GetData<PlayerSaveData>();
        player.level = 5;
        player.itemDic["1"] = 40;
        ASSERT_TRUE(saves.SaveData());
        eng::storage::OpenDefaultInMemory();  // closes the file
    }
    void TearDown() override {
        AppFixture::TearDown();
        // With an error code, remove_all does not throw if something cannot be deleted.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // The features that count a win keep records of their own; these stand in for them,
    // one saving at once and one queued, as theirs do.
    static void StandInFeatures() {
        DataSaveManager& saves = DataSaveManager::instance();
        for (SystemUnlockType type : {SystemUnlockType::Pig, SystemUnlockType::WinningStreak,
                                      SystemUnlockType::StreakActivity}) {
            testing::SetUnlocked(type, true);
        }
        // One object answers for all four ports. A local struct cannot use the enclosing
        // function's local variables, so it carries its own reference to the save manager. Getters
        // and setters work on the saved records themselves, leaving no state outside them.
        struct Features : PiggyBankPurchase, EasterLevels, WinningStreakLevel, StreakChallengeStakes {
            explicit Features(DataSaveManager& saves) : saves(saves) {}
            bool IsBuy() const override { return false; }
            bool IsShowEasterActEnter() const override { return true; }
            int GetStreakEggNum() const override { return 2; }
            int EasterLevelId() const override { return saves.GetData<EasterActData>()->easterLevel; }
            void SetEasterLevelId(int id) override {
                saves.GetData<EasterActData>()->easterLevel = id;
                saves.GetData<EasterActData>()->SaveData();
            }
            std::vector<RewardInfo> LevelRewards(int) const override { return {{1300, 3, 1}, {1, 5, 1}}; }
            int Lv() const override { return saves.GetData<WinningStreakSaveData>()->lv; }
            void AddLv(int n) override {
                saves.GetData<WinningStreakSaveData>()->lv += n;
                saves.GetData<WinningStreakSaveData>()->SaveData();
            }
            void AddStreak() override {
                saves.GetData<StreakActivitySaveData>()->StreakCnt += 1;
                // The queued save of the group, which the flush at the end of RunChild has to
                // bring into the run.
                saves.GetData<StreakActivitySaveData>()->AutoSave();
            }
            DataSaveManager& saves;
        };
        auto features = std::make_shared<Features>(saves);
        PuzzlePorts::Install<PiggyBankPurchase>(features);
        PuzzlePorts::Install<EasterLevels>(features);
        PuzzlePorts::Install<WinningStreakLevel>(features);
        PuzzlePorts::Install<StreakChallengeStakes>(features);
        // Capturing by reference is sound after this function returns, because saves refers to the
        // singleton and not to a local object.
        LevelWinFeeds::Set(WinFeed::Turntable, [&saves](int) {
            saves.GetData<TurntableSaveData>()->totalCollectNum += 1;
            saves.GetData<TurntableSaveData>()->SaveData();
        });
    }

    // One run in a child on a copy of the store before the win: killed just before sync
    // `killAt` counted from the win's message (0: never). True when it was killed.
    bool RunChild(Win win, const std::string& path, std::int64_t killAt) {
        std::error_code ec;
        // Overwriting makes each run start from the same records, whatever an earlier run left at
        // this path.
        fs::copy_file(before_, path, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
        // fork copies unwritten stdio buffers, so flushing first leaves the child none of the
        // parent's output to print a second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            eng::testing::FreshWorld();
            eng::log::SetStderr(false);
            eng::clock::SetFakeSeconds(1'767'225'600.0);  // every run books the same day
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            GameConfig::ConfigData::game_itemprop =
                GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
            // Must stay in scope while the level is played: the model source holds only a weak
            // pointer to it and delivers no model once it is gone.
            const auto installed = InstallFixtureLevels(FixtureLevels());
            StandInFeatures();
            if (!Boot([] {
                    ItemController::instance().Init();
                    LevelController::instance().Init();
                })) {
                _exit(4);
            }
            LevelController& flow = LevelController::instance();
            if (win == Win::Normal) flow.LevelStart(false);
            if (win == Win::Build) flow.BuildLevelStart(7);
            if (win == Win::Easter) flow.EasterLevelStart();
            StepFrames(2);
            // Armed only after the level has started, so syncs made while loading and starting do
            // not use up the count.
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            const char* message = win == Win::Normal  ? Ev::EventId_Game_LevelWin
                                  : win == Win::Build ? Ev::EventId_Game_BuildLevelWin
                                                      : Ev::EventId_Game_EasterLevelWin;
            PubSubManager::instance().Publish(message);
            StepFrames(2);
            // Without this flush a queued save could still be pending at the exit, and the
            // finished run would not show the whole win.
            PrefsDataService::UpdateAll();  // the queue's next flush
            // _exit runs no destructors or exit handlers, and the child never gets to TearDown,
            // which would delete the folder the parent is still using.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
        // The message prints the raw wait status, not the exit code: on Linux, exit code 3 appears
        // as 768 and 4 as 1024.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return false;
    }

    std::string folder_;
    // Runs play on copies of this file, so it remains the common starting point of the sweep.
    std::string before_;
};

// The sweep finds its own end. If a win made 4 syncs, the runs at 1 to 4 would be killed, the run
// at 5 would finish, and the loop would stop with kills at 4.
TEST_F(LevelEndCrashTest, AKillAtEverySyncOfAWinLeavesTheWholeWinOrNoneOfIt) {
    for (const Win win : {Win::Normal, Win::Build, Win::Easter}) {
        SCOPED_TRACE(Name(win));
        const std::map<std::string, std::string> before = Records(before_);
        const std::string done = folder_ + "/done.db";
        // Kill point 0 lets the win finish, which gives the reference for a complete win.
        ASSERT_FALSE(RunChild(win, done, 0));
        const std::map<std::string, std::string> after = Records(done);
        ASSERT_NE(after, before) << "the win booked nothing";
        int kills = 0;
        // The bound only keeps the loop finite; normally the first run that is not killed ends it.
        for (std::int64_t at = 1; at < 500; ++at) {
            const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
            const bool killed = RunChild(win, path, at);
            const std::map<std::string, std::string> left = Records(path);
            // Compared before the check for a kill, so the last, unkilled run is tested too and
            // has to repeat the reference exactly.
            if (left != before && left != after) {
                // Names the records that lag behind in a torn store. If the level record had moved
                // on but the item record had not, only the item record would be listed, as before
                // the win.
                for (const auto& [key, text] : after) {
                    const auto found = left.find(key);
                    // A record that did not exist before the win counts as unchanged only while it
                    // is still missing.
                    const bool asBefore = before.count(key)
                                              ? found != left.end() && found->second == before.at(key)
                                              : found == left.end();
                    const bool asAfter = found != left.end() && found->second == text;
                    if (!asAfter)
                        ADD_FAILURE() << key << (asBefore ? " as before" : " neither") << " the win";
                }
                FAIL() << "killed before sync " << at << ": the win is torn";
            }
            if (!killed) break;
            ++kills;
            fs::remove(path);
        }
        // The first kill comes before any sync of the win has run, so at least a second one is
        // needed to stop between two of them.
        EXPECT_GE(kills, 2) << "the sweep must land inside the win's writes";
    }
}

}  // namespace
}  // namespace Orvane
