/*
 * Checks that a supply claim's rewards and its chain move reach disk together, by killing a real
 * process at one storage sync after another. Each round copies a prepared store, runs the claim in
 * a forked child that dies at the chosen sync, and reads what survived. A second child then plays
 * the next start on that same file, and the totals are checked again. The sweep ends with the
 * first claim that finishes unkilled.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "data/sdk/i_nimbet_sdk.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/save/prefs_data_service.h"
#include "engine/core/log.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/seasonal/supply/supply_install.h"
#include "events/seasonal/supply/supply_test_world.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using namespace supply_testing;

constexpr double kNow = 1'710'122'400.0;  // Monday 2024-03-11 10:00 at UTC+8

// What a store file holds after a run: the count of item 1 and the chain's current step.
struct Held {
    int stars = 0;
    int current = 0;
};

struct Case {
    const char* name;
    int step;
    std::function<void()> claim;
};

// Found by GoogleTest when it prints a parameter, so failures show the case name rather than raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void ClaimOnPage() { Supply().ClaimStep(UnlimitSupplyController::kScene, nullptr); }

// The store's paid answer; a later start meets the same order again only when it was not booked.
void StorePaid() { ShopController::instance().buyCharge(*GameConfig::ConfigData::game_shop->GetById(14001)); }

// A claim killed anywhere, the reward page on screen included, holds the step's rewards exactly
// when it holds the chain's move; the next start claims the next step, never the same one again.
class SupplyClaimCrashTest : public eng::testing::AppFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "supply_claim_crash_XXXXXX").string();
        // mkdtemp writes the final name into the string itself, so the pattern must be modifiable.
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Runs body in a forked process on the store at path and returns true when SIGKILL ended it.
    // Callers pass 0 as killAt for runs that must finish.
    static bool InChild(const std::string& path, std::int64_t killAt, const std::function<void()>& body) {
        // Flushed before the fork so the child does not inherit pending output that could be
        // printed twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The fork copies the parent's game state, so the child drops it and loads everything
            // from the file, as a real start would.
            eng::testing::FreshWorld();
            eng::log::SetStderr(false);
            eng::clock::SetFakeSeconds(kNow);
            setenv("TZ", "CST-8", 1);
            eng::calendar::ReloadTimeZone();
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
            Tables();
            NimbetSDK::instance().InitWith(std::make_unique<SDK::Channel::NimbetSDK_Default>());
            ItemController::instance().Init();
            InstallUnlimitSupply();
            Supply().Init();
            // Armed only after setup, so the kill cannot strike while the world is still being
            // built.
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            body();
            PrefsDataService::UpdateAll();
            // Leaves without running exit handlers or the rest of the parent's test run inside the
            // child.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return false;
    }

    // Loads the file into a fresh world in the parent, then switches back to an in-memory store so
    // the file is no longer the default one when the next child uses it.
    static Held Read(const std::string& path) {
        eng::testing::FreshWorld();
        EXPECT_TRUE(eng::storage::OpenDefault(path));
        DataSaveManager::instance().LoadData();
        Held held;
        const auto& items = DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic;
        if (const auto it = items.find("1"); it != items.end()) held.stars = it->second;
        held.current = Record().curSupplyId;
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
        return held;
    }

    // Stars that steps first to last - 1 pay.
    static int Paid(int first, int last) {
        // Step s pays s * 10, and last itself is excluded: Paid(4, 5) is 40, Paid(4, 6) is 90 and
        // Paid(4, 4) is 0.
        int stars = 0;
        for (int s = first; s < last; ++s) stars += s * 10;
        return stars;
    }

    std::string folder_;
};

TEST_P(SupplyClaimCrashTest, AKillOnTheRewardPageNeverGrantsAStepTwice) {
    const Case& c = GetParam();
    const std::string before = folder_ + "/before.db";
    const int step = c.step;
    // Writes the shared starting point: the chain at this step, with no stars yet.
    ASSERT_FALSE(InChild(before, 0, [step] {
        Record().curSupplyId = step;
        Record().SaveData();
    }));
    int kills = 0;
    // The bound of 100 only stops a runaway sweep; the loop normally leaves at the break below.
    for (std::int64_t at = 1; at < 100; ++at) {
        const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
        fs::copy_file(before, path, fs::copy_options::overwrite_existing);
        // the claim, and the process ends with its reward page open
        const bool killed = InChild(path, at, c.claim);
        const Held left = Read(path);
        // Stars must match the saved step whichever side of the write the kill fell on: for step
        // 4, either 0 stars at 4 or 40 at 5.
        EXPECT_EQ(left.stars, Paid(step, left.current)) << "killed before sync " << at;
        EXPECT_LE(left.current - step, 1) << "killed before sync " << at;
        // the next start: the player taps the first card again; an order not booked comes back
        const bool booked = left.current > step;
        ASSERT_FALSE(InChild(path, 0, [&] {
            // An unbooked paid step is answered by the store again. Once booked, the chain has
            // moved on and the page claims the following step.
            if (c.step == 4 && !booked) {
                StorePaid();
            } else {
                ClaimOnPage();
            }
        }));
        const Held after = Read(path);
        EXPECT_EQ(after.stars, Paid(step, after.current)) << "after sync " << at;
        // Starting at 4, a booked claim ends at 6 with 90 stars, an unbooked one at 5 with 40.
        EXPECT_EQ(after.current, booked ? step + 2 : step + 1) << "after sync " << at;
        fs::remove(path);
        // Breaks only after the checks, so the uninterrupted claim is verified as well.
        if (!killed) break;
        ++kills;
    }
    // Without a single kill the loop would pass having tested no interruption.
    EXPECT_GE(kills, 1) << "the sweep must land inside the claim's writes";
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, SupplyClaimCrashTest,
                         ::testing::Values(Case{"Free", 1, ClaimOnPage}, Case{"Advertisement", 2, ClaimOnPage},
                                           Case{"Paid", 4, StorePaid}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
