#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "engine/core/log.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/progress/collection/collection_test_world.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using namespace collection_testing;

constexpr double kNow = 1'710'036'000.0;  // Sunday 2024-03-10 10:00 at UTC+8

struct Held {
    int stars = 0;
    bool marked = false;
};

// A claim that may die at any sync: the store must then hold its rewards with its mark or
// neither, and the game started again on it pays the claim exactly once.
struct Claim {
    const char* name;
    std::function<void()> before;
    std::function<void()> act;
    std::function<void()> again;
    std::function<bool()> marked;
    int stars;
};

CollectionPersonalController& Personal() { return CollectionPersonalController::instance(); }
CollectionRaceController& Race() { return CollectionRaceController::instance(); }
CollectionPersonalSaveData& PersonalRecord() { return *DataSaveManager::instance().GetData<CollectionPersonalSaveData>(); }
CollectionRaceSaveData& RaceRecord() { return *DataSaveManager::instance().GetData<CollectionRaceSaveData>(); }

void FilledPersonal() {
    Personal().Init();
    PersonalRecord().collectNum = 35;
}

const Claim kClaims[] = {
    {"one personal box", FilledPersonal,
     [] {
         Personal().Init();
         Personal().CollectReward(1, nullptr);
     },
     [] {
         Personal().Init();
         if (Personal().HasReward(1)) Personal().CollectReward(1, nullptr);
     },
     [] { return Personal().IsCollectReward(1); }, 200},
    {"every personal box", FilledPersonal,
     [] {
         Personal().Init();
         Personal().CollectRewardAll(nullptr);
     },
     [] {
         Personal().Init();
         Personal().CollectRewardAll(nullptr);
     },
     [] { return Personal().IsCollectReward(0) && Personal().IsCollectReward(1); }, 300},
    {"the race's rank reward",
     [] {
         Race().Init();
         Race().AddCollection(400);
         Race().JoinIn();
     },
     [] {
         Race().Init();
         Race().CollectReward();
     },
     [] {
         Race().Init();
         if (Race().CanCollectReward()) Race().CollectReward();
     },
     [] { return RaceRecord().isCollectReward; }, 500},
};

class CollectionClaimCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "collection_claim_crash_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        AppFixture::TearDown();
        DropTables();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static void World() {
        LoadTables();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        ItemController::instance().Init();
    }

    // In a child: the game on the store at `path`, running `body`, killed just before sync
    // `killAt` of it (0: never). True when it was killed.
    static bool InChild(const std::string& path, std::int64_t killAt, const std::function<void()>& body) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            eng::testing::FreshWorld();
            eng::log::SetStderr(false);
            eng::clock::SetFakeSeconds(kNow);
            setenv("TZ", "CST-8", 1);
            eng::calendar::ReloadTimeZone();
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            World();
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            body();
            PrefsDataService::UpdateAll();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return false;
    }

    static Held Read(const std::string& path, const Claim& claim) {
        eng::testing::FreshWorld();
        EXPECT_TRUE(eng::storage::OpenDefault(path));
        DataSaveManager::instance().LoadData();
        World();
        Held held;
        const auto& items = DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic;
        if (const auto it = items.find("1"); it != items.end()) held.stars = it->second;
        held.marked = claim.marked();
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
        return held;
    }

    std::string folder_;
};

TEST_F(CollectionClaimCrashTest, AKillAtAnySyncOfAClaimLeavesItWholeOrUndoneAndARestartPaysItOnce) {
    for (const Claim& claim : kClaims) {
        SCOPED_TRACE(claim.name);
        const std::string before = folder_ + "/before.db";
        fs::remove(before);
        ASSERT_FALSE(InChild(before, 0, [&claim] {
            claim.before();
            DataSaveManager::instance().SaveData();
        }));
        int kills = 0;
        for (std::int64_t at = 1; at < 200; ++at) {
            const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
            fs::copy_file(before, path, fs::copy_options::overwrite_existing);
            const bool killed = InChild(path, at, claim.act);
            const Held left = Read(path, claim);
            EXPECT_EQ(left.stars, left.marked ? claim.stars : 0) << "killed before sync " << at;
            ASSERT_FALSE(InChild(path, 0, claim.again));
            const Held after = Read(path, claim);
            EXPECT_TRUE(after.marked) << "after sync " << at;
            EXPECT_EQ(after.stars, claim.stars) << "paid once, killed before sync " << at;
            fs::remove(path);
            if (!killed) break;
            ++kills;
        }
        EXPECT_GE(kills, 1) << "the sweep must land inside the claim's writes";
    }
}

}  // namespace
}  // namespace Orvane
