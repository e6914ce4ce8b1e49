#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/save/data_save_manager.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_commit.h"
#include "data/save/save_records.h"
#include "data/save/test_files.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"

namespace {

using save_test::CommittedRows;
using save_test::TempDir;

class SaveCommitTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Open();
    }
    void Open(std::int64_t maxBytes = 0) {
        eng::storage::OpenOptions options;
        options.maxBytes = maxBytes;
        const eng::storage::Status status = eng::storage::OpenDefault(path_, options);
        ASSERT_TRUE(status) << status.error;
    }
    eng::storage::Store& Store() { return eng::storage::Default(); }
    // What another connection sees: only what reached the file.
    int OnDisk() const { return CommittedRows(path_); }
    static bool Holds(const char* key, const std::string& fragment) {
        return eng::storage::Default().GetString(key).find(fragment) != std::string::npos;
    }

    TempDir dir_;
    std::string path_ = dir_.File("commit.db");
};

// A grant and its mark: nothing reaches the store, not even its open transaction, until
// the commit ends, so no flush made meanwhile can carry half of it to the disk.
TEST_F(SaveCommitTest, RecordsSavedInsideACommitAreWrittenTogetherWhenItEnds) {
    PlayerSaveData player;
    PiggyBankData piggy;
    {
        SaveCommit commit("LevelWin");
        EXPECT_TRUE(SaveCommit::IsOpen());
        player.level = 7;
        EXPECT_TRUE(player.SaveData());
        ASSERT_TRUE(PrefsDataService::SetString("probe", "x"));
        ASSERT_TRUE(PrefsDataService::SaveDatas());  // somebody else's flush in between
        EXPECT_EQ(OnDisk(), 1);
        EXPECT_FALSE(Store().HasKey("PlayerSaveData0"));
        piggy.CurProcess = 30;
        EXPECT_TRUE(piggy.SaveData());
        EXPECT_FALSE(Store().HasKey("PiggyBankData0"));
        EXPECT_TRUE(commit.End());
    }
    EXPECT_FALSE(SaveCommit::IsOpen());
    EXPECT_EQ(OnDisk(), 3);
    EXPECT_TRUE(Holds("PlayerSaveData0", "\"level\": 7"));
    EXPECT_TRUE(Holds("PiggyBankData0", "\"CurProcess\": 30"));
    EXPECT_FALSE(Store().HasUnsavedWrites());
}

TEST_F(SaveCommitTest, ARecordSavedTwiceIsWrittenOnceWithItsLastValue) {
    LevelSaveData level;
    SaveCommit commit("revive");
    level.reviveCount = 1;
    level.SaveData();
    level.reviveCount = 2;
    level.SaveData();
    EXPECT_TRUE(commit.End());
    EXPECT_TRUE(Holds("LevelSaveData0", "\"reviveCount\": 2"));
    EXPECT_TRUE(commit.End());  // a second end has nothing left to write
}

TEST_F(SaveCommitTest, NestedCommitsJoinTheOuterOne) {
    PlayerSaveData player;
    EasterActData easter;
    {
        SaveCommit outer("LevelWin");
        player.level = 2;
        player.SaveData();
        {
            SaveCommit inner("EasterEggs");
            easter.easterLevel = 3;
            easter.SaveData();
            EXPECT_TRUE(inner.End());
        }
        EXPECT_TRUE(SaveCommit::IsOpen());
        EXPECT_FALSE(Store().HasKey("EasterActData0"));
        EXPECT_EQ(OnDisk(), 0);
    }  // the end of the scope ends it
    EXPECT_EQ(OnDisk(), 2);
    EXPECT_TRUE(Holds("EasterActData0", "\"easterLevel\": 3"));
}

// The save-all and the queue's flush inside a commit join it as well: neither may write
// one half of the grant before the other.
TEST_F(SaveCommitTest, TheSaveAllAndTheQueueFlushInsideACommitJoinIt) {
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    auto* race = manager.GetData<RaceSaveData>();
    auto* player = manager.GetData<PlayerSaveData>();
    SaveCommit commit("grant");
    race->startLevel = 4;
    race->AutoSave();
    EXPECT_TRUE(PrefsDataService::UpdateAll());
    player->level = 5;
    EXPECT_TRUE(manager.SaveData());
    EXPECT_EQ(OnDisk(), 0);
    EXPECT_FALSE(Store().HasKey("RaceSaveData0"));
    EXPECT_TRUE(commit.End());
    EXPECT_EQ(OnDisk(), static_cast<int>(DataSaveManager::dataNames.size()));
    EXPECT_TRUE(Holds("RaceSaveData0", "\"startLevel\": 4"));
    EXPECT_TRUE(Holds("PlayerSaveData0", "\"level\": 5"));
}

// A record queued inside a commit (the piggy bank's coins) is part of the grant too: left
// to the queue's next flush, a kill between the two would keep the grant without it.
TEST_F(SaveCommitTest, ARecordQueuedInsideACommitIsWrittenWithIt) {
    PlayerSaveData player;
    PiggyBankData piggy;
    {
        SaveCommit commit("LevelWin");
        player.level = 3;
        player.SaveData();
        piggy.CacheProcess = 2;
        piggy.AutoSave();
        EXPECT_TRUE(commit.End());
    }
    EXPECT_EQ(OnDisk(), 2);
    EXPECT_TRUE(Holds("PiggyBankData0", "\"CacheProcess\": 2"));
}

TEST_F(SaveCommitTest, ARefusedCommitWritesNoneAndQueuesAllForTheNextFlush) {
    eng::storage::OpenDefaultInMemory();
    Open(64 * 1024);
    PlayerSaveData player;
    LevelSaveData level;
    {
        SaveCommit commit("LevelWin");
        for (int id = 0; id < 20000; ++id) player.itemDic[std::to_string(id)] = id;  // past the room left
        player.SaveData();
        level.reviveCount = 9;
        level.SaveData();
        EXPECT_FALSE(commit.End());
    }
    EXPECT_TRUE(Log().Contains("LevelWin"));
    EXPECT_FALSE(Store().HasKey("PlayerSaveData0"));
    EXPECT_FALSE(Store().HasKey("LevelSaveData0"));
    EXPECT_EQ(OnDisk(), 0);
    EXPECT_EQ(PrefsDataService::Datas().size(), 2u);

    player.itemDic.clear();  // room again
    EXPECT_TRUE(PrefsDataService::UpdateAll());
    EXPECT_TRUE(Holds("LevelSaveData0", "\"reviveCount\": 9"));
    EXPECT_EQ(OnDisk(), 2);
}

// A refused commit waiting in the queue is still one: when room comes back, the next save of
// any of its records writes all of them, or a kill before the queue's flush would keep the
// grant without its mark.
TEST_F(SaveCommitTest, ALaterSaveOfOneRecordOfARefusedCommitWritesAllOfIt) {
    eng::storage::OpenDefaultInMemory();
    Open(64 * 1024);
    PlayerSaveData player;
    LevelSaveData level;
    {
        SaveCommit commit("LevelWin");
        for (int id = 0; id < 20000; ++id) player.itemDic[std::to_string(id)] = id;  // past the room left
        player.level = 6;
        player.SaveData();
        level.reviveCount = 9;
        level.SaveData();
        EXPECT_FALSE(commit.End());
    }
    player.itemDic.clear();  // room again
    EXPECT_TRUE(level.SaveData());
    EXPECT_EQ(OnDisk(), 2);
    EXPECT_TRUE(Holds("PlayerSaveData0", "\"level\": 6"));
    EXPECT_TRUE(PrefsDataService::UpdateAll());
}

// A record whose unreadable old text cannot be kept aside yet may not be written; a commit
// holding it waits whole, and no later save (of one of its records, the save-all, the
// queue's flush) writes the rest of it without it.
TEST_F(SaveCommitTest, ACommitHoldingARecordThatMayNotBeWrittenYetWritesNoneOfIt) {
    const std::string unreadable = "{\"level\": 12, \"uid\": \"" + std::string(60000, 'u');  // cut short
    ASSERT_TRUE(Store().SetString("PlayerSaveData0", unreadable));
    ASSERT_TRUE(Store().Save());
    eng::storage::OpenDefaultInMemory();
    Open(static_cast<std::int64_t>(std::filesystem::file_size(path_)) + 40 * 1024);  // no room for a copy
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    auto* player = manager.GetData<PlayerSaveData>();
    auto* level = manager.GetData<LevelSaveData>();
    {
        SaveCommit commit("LevelWin");
        player->level = 13;
        player->SaveData();
        level->reviveCount = 4;
        level->SaveData();
        EXPECT_FALSE(commit.End());
    }
    EXPECT_FALSE(Store().HasKey("LevelSaveData0"));
    EXPECT_FALSE(level->SaveData());
    EXPECT_FALSE(manager.SaveData());
    EXPECT_FALSE(PrefsDataService::UpdateAll());
    EXPECT_FALSE(Store().HasKey("LevelSaveData0"));
    EXPECT_EQ(Store().GetString("PlayerSaveData0"), unreadable);
    EXPECT_TRUE(Store().HasKey("ShopSaveData0"));  // the save-all wrote what is no part of it

    eng::storage::OpenDefaultInMemory();
    Open();  // room again: the old text is kept, then the commit is written whole
    EXPECT_TRUE(PrefsDataService::UpdateAll());
    EXPECT_EQ(Store().GetString("PlayerSaveData0.corrupt"), unreadable);
    EXPECT_TRUE(Holds("PlayerSaveData0", "\"level\": 13"));
    EXPECT_TRUE(Holds("LevelSaveData0", "\"reviveCount\": 4"));
}

TEST_F(SaveCommitTest, ARecordThatGoesOrIsClearedInsideACommitIsNotWritten) {
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    auto* home = manager.GetData<BuildHomeData>();
    {
        SaveCommit commit("reset");
        auto gone = std::make_unique<ChristmasData>();
        gone->SaveData();
        gone.reset();
        home->SaveData();
        EXPECT_TRUE(manager.ClearData(DataSaveManager::BuildHomeData));
        EXPECT_TRUE(commit.End());
    }
    EXPECT_FALSE(Store().HasKey("ChristmasData0"));
    EXPECT_FALSE(Store().HasKey("BuildHomeData0"));
}

}  // namespace
