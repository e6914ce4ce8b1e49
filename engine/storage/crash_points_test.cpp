#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"

namespace eng::storage {
namespace {

namespace fs = std::filesystem;

std::string ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "crash_points_XXXXXX").string();
    return mkdtemp(pattern.data());
}

// One child: two keys written and saved, dying at the `n`th operation of `op`.
// True when the child was killed, false when it got through.
bool RunChild(const std::string& path, crash::Op op, std::int64_t n) {
    const pid_t pid = fork();
    if (pid == 0) {
        teardown::RunAll();
        log::SetStderr(false);
        crash::Install();
        auto store = Store::Open(path);
        if (!store) _exit(3);
        crash::KillAt(op, n);
        const bool ok = store->SetString("a", "1") && store->SetString("b", "2") && store->Save();
        _exit(ok ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return false;
}

TEST(StoreCrashPoints, AKillAtEveryWriteAndSyncOfASaveLeavesBothKeysOrNeither) {
    const std::string folder = ScratchFolder();
    for (const crash::Op op : {crash::Op::Write, crash::Op::Sync}) {
        std::int64_t kills = 0;
        for (std::int64_t n = 1; n < 100; ++n) {
            const std::string path =
                folder + "/kill" + std::to_string(static_cast<int>(op)) + "_" + std::to_string(n);
            const bool killed = RunChild(path, op, n);
            auto store = Store::Open(path);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->HasKey("a"), store->HasKey("b")) << "killed at operation " << n;
            if (!killed) {
                EXPECT_EQ(store->GetString("b"), "2");
                break;
            }
            ++kills;
        }
        // the save has several of each, or the sweep proved nothing
        EXPECT_GE(kills, 2) << (op == crash::Op::Write ? "writes" : "syncs");
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST(StoreCrashPoints, CountsTheSyncsOfASave) {
    const std::string folder = ScratchFolder();
    crash::Install();
    auto store = Store::Open(folder + "/count.db");
    ASSERT_TRUE(store);
    crash::ResetCounts();
    ASSERT_TRUE(store->SetString("a", "1"));
    ASSERT_TRUE(store->Save());
    EXPECT_GT(crash::Count(crash::Op::Sync), 0);
    EXPECT_GT(crash::Count(crash::Op::Write), 0);
    store.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

int g_commits = 0;

TEST(StoreCrashPoints, AnObserverHearsEachSaveThatCommitsJustBeforeItLands) {
    const std::string folder = ScratchFolder();
    auto store = Store::Open(folder + "/observed.db");
    ASSERT_TRUE(store);
    g_commits = 0;
    static Store* observed = nullptr;
    observed = store.get();
    crash::ObserveCommits([] {
        ++g_commits;
        // not durable yet: a second handle does not see the write
        auto other = Store::Open(observed->Path());
        EXPECT_FALSE(other && other->HasKey("k" + std::to_string(g_commits)));
    });
    ASSERT_TRUE(store->SetString("k1", "1"));
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save());  // nothing to commit
    ASSERT_TRUE(store->SetString("k2", "2"));
    ASSERT_TRUE(store->Save());
    crash::ObserveCommits(nullptr);
    EXPECT_EQ(g_commits, 2);
    store.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace eng::storage
