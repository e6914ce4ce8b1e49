#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/save/data_save_manager.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_records.h"
#include "data/save/test_files.h"
#include "engine/core/teardown.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

using save_test::CommittedRows;
using save_test::RawExec;
using save_test::TempDir;

class DataSaveManagerTest : public eng::testing::AppFixture {
protected:
    eng::storage::Store& Store() { return eng::storage::Default(); }
    DataSaveManager& Manager() { return DataSaveManager::instance(); }

    void UseFile(const std::string& path, std::int64_t maxBytes = 0) {
        eng::storage::OpenOptions options;
        options.maxBytes = maxBytes;
        const eng::storage::Status status = eng::storage::OpenDefault(path, options);
        ASSERT_TRUE(status) << status.error;
    }
    // Closes the file so another connection sees only what was committed.
    void CloseFile() { eng::storage::OpenDefaultInMemory(); }

    TempDir dir_;
};

TEST_F(DataSaveManagerTest, FreshInstallCreatesEveryRecordInOrderAndWritesNothing) {
    const std::string path = dir_.File("fresh.db");
    UseFile(path);
    Manager().LoadData();
    EXPECT_TRUE(Manager().isinit());
    const auto& loaded = Manager().allDatas();
    ASSERT_EQ(loaded.size(), DataSaveManager::dataNames.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].first, DataSaveManager::dataNames[i]);
        EXPECT_EQ(loaded[i].second->TypeName(), DataSaveManager::dataNames[i]);
    }
    EXPECT_EQ(Manager().GetData<PlayerSaveData>()->level, 1);
    EXPECT_FALSE(Store().HasUnsavedWrites());
    CloseFile();
    EXPECT_EQ(CommittedRows(path), 0);
}

TEST_F(DataSaveManagerTest, StoredRecordsLoadAndKeepDefaultsForMembersTheyLack) {
    ASSERT_TRUE(Store().SetString("PlayerSaveData0", R"({"level": 31, "uid": "2048"})"));
    ASSERT_TRUE(Store().SetString("RaceSaveData0", R"({"isJoin": true})"));
    Manager().LoadData();
    const PlayerSaveData* player = Manager().GetData<PlayerSaveData>();
    EXPECT_EQ(player->level, 31);
    EXPECT_EQ(player->win_streak_for_act, 0);
    const RaceSaveData* race = Manager().GetData<RaceSaveData>();
    EXPECT_TRUE(race->isJoin);
    EXPECT_TRUE(race->isAutoPop);
    EXPECT_EQ(race->topic, 1);
    EXPECT_FALSE(Log().Contains("没找到对象"));
}

TEST_F(DataSaveManagerTest, UnreadableRecordIsKeptAsideLoggedAndReplacedByAFreshOne) {
    const std::vector<std::string> unreadable = {
        "{\"level\": 5,",         // cut short
        "{\"level\": \"five\"}",  // wrong kind
        "[1, 2, 3]",              // not an object
        "",
    };
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        eng::teardown::RunAll();
        Log().Clear();
        ASSERT_TRUE(Store().SetString("PlayerSaveData0", text));
        ASSERT_TRUE(Store().SetString("ShopSaveData0", R"({"total_pay_num": 2})"));
        ASSERT_TRUE(Store().Save());

        Manager().LoadData();
        EXPECT_TRUE(Log().Contains("没找到对象：PlayerSaveData,"));
        EXPECT_EQ(Manager().GetData<PlayerSaveData>()->level, 1);
        EXPECT_EQ(Manager().GetData<ShopSaveData>()->total_pay_num, 2.0f);  // the start-up went on
        EXPECT_EQ(Store().GetString("PlayerSaveData0.corrupt"), text);
        EXPECT_FALSE(Store().HasUnsavedWrites());  // the copy is already durable

        ASSERT_TRUE(Manager().SaveData());
        EXPECT_EQ(Store().GetString("PlayerSaveData0.corrupt"), text);
    }
}

// A record key holding no text at all: the copy keeps the value as it is stored.
TEST_F(DataSaveManagerTest, AnUnreadableValueOfAnyKindIsKeptAsItIs) {
    struct Case {
        const char* name;
        const char* plant;  // SQL run on the file
    };
    const Case cases[] = {
        {"an int", "INSERT INTO kv VALUES('PlayerSaveData0', 1, 5)"},
        {"a float", "INSERT INTO kv VALUES('PlayerSaveData0', 2, 2.5)"},
        {"a null", "INSERT INTO kv VALUES('PlayerSaveData0', 0, NULL)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::teardown::RunAll();
        Log().Clear();
        TempDir dir;
        const std::string path = dir.File("kinds.db");
        UseFile(path);
        CloseFile();
        ASSERT_TRUE(RawExec(path, c.plant));
        UseFile(path);

        Manager().LoadData();
        EXPECT_TRUE(Log().Contains("没找到对象：PlayerSaveData,PlayerSaveData0 holds no text"));
        EXPECT_TRUE(Log().Contains("unreadable PlayerSaveData0 kept under PlayerSaveData0.corrupt"));
        // kind and value alike
        EXPECT_TRUE(Store().SameValue("PlayerSaveData0.corrupt", "PlayerSaveData0"));
        EXPECT_FALSE(Store().HasUnsavedWrites());
        ASSERT_TRUE(Manager().SaveData());
        EXPECT_EQ(Manager().GetData<PlayerSaveData>()->level, 1);
        EXPECT_FALSE(Store().HasString("PlayerSaveData0.corrupt"));
    }
}

TEST_F(DataSaveManagerTest, AnUnreadableTextThatCannotBeKeptYetIsNeverWrittenOver) {
    const std::string path = dir_.File("full_at_start.db");
    const std::string unreadable = "{\"level\": 12, \"uid\": \"" + std::string(60000, 'u');  // cut short
    UseFile(path);
    ASSERT_TRUE(Store().SetString("PlayerSaveData0", unreadable));
    ASSERT_TRUE(Store().Save());
    CloseFile();
    UseFile(path, static_cast<std::int64_t>(std::filesystem::file_size(path)));

    Manager().LoadData();
    EXPECT_TRUE(Log().Contains("unreadable PlayerSaveData0 could not be kept under PlayerSaveData0.corrupt"));
    PlayerSaveData* player = Manager().GetData<PlayerSaveData>();
    player->level = 7;
    EXPECT_FALSE(player->SaveData());
    EXPECT_FALSE(Manager().SaveData());
    EXPECT_TRUE(Log().Contains("not writing PlayerSaveData0: its unreadable value is not kept aside yet"));
    EXPECT_FALSE(PrefsDataService::UpdateAll());
    EXPECT_EQ(Store().GetString("PlayerSaveData0"), unreadable);
    EXPECT_TRUE(player->IsModify());

    // room again: the next flush keeps the text, then writes the record
    UseFile(path);
    EXPECT_TRUE(PrefsDataService::UpdateAll());
    EXPECT_EQ(Store().GetString("PlayerSaveData0.corrupt"), unreadable);
    EXPECT_NE(Store().GetString("PlayerSaveData0").find("\"level\": 7"), std::string::npos);
    EXPECT_TRUE(Manager().SaveData());
}

TEST_F(DataSaveManagerTest, EachDistinctUnreadableTextGetsItsOwnCopy) {
    ASSERT_TRUE(Store().SetString("PassData0", "{broken"));
    Manager().LoadData();
    Manager().LoadData();  // a second start over the same text adds no copy
    EXPECT_FALSE(Store().HasKey("PassData0.corrupt2"));
    ASSERT_TRUE(Store().SetString("PassData0", "{broken again"));
    Manager().LoadData();
    EXPECT_EQ(Store().GetString("PassData0.corrupt"), "{broken");
    EXPECT_EQ(Store().GetString("PassData0.corrupt2"), "{broken again");
}

TEST_F(DataSaveManagerTest, UnknownNameGivesOnePlainRecordThatSaveAllPassesOver) {
    BaseData* first = Manager().GetData("NoSuchData");
    EXPECT_TRUE(Log().Contains("无对应类型：NoSuchData,"));
    EXPECT_EQ(Manager().GetData("NoSuchData"), first);
    EXPECT_EQ(first->TypeName(), "BaseData");

    Manager().GetData<GetCoinCdData>()->AdTimeStamp = 1767225600;
    EXPECT_TRUE(Manager().SaveData());
    EXPECT_TRUE(Log().Contains("BaseData-No PrimaryKey in Class"));
    EXPECT_NE(Store().GetString("GetCoinCdData0").find("1767225600"), std::string::npos);
}

TEST_F(DataSaveManagerTest, TypedAndNamedLookupsShareOneRecord) {
    EasterActData* byType = Manager().GetData<EasterActData>();
    EXPECT_EQ(Manager().GetData(DataSaveManager::EasterActData), byType);
    BaseData* byName = Manager().GetData(DataSaveManager::RaceSaveData);
    EXPECT_EQ(Manager().GetData<RaceSaveData>(), byName);
    EXPECT_EQ(Manager().allDatas().size(), 2u);
    EXPECT_FALSE(eng::storage::Default().HasUnsavedWrites());  // made, not written
}

TEST_F(DataSaveManagerTest, SaveAllMessageWritesEveryLoadedRecord) {
    Manager().LoadData();
    Manager().GetData<PiggyBankData>()->CurProcess = 480;
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::EventId_SaveAllData);
    EXPECT_FALSE(Store().HasKey("PiggyBankData0"));  // delivered with the bus pass
    Orvane::PubSubManager::instance().Update();
    for (const std::string_view name : DataSaveManager::dataNames) {
        EXPECT_TRUE(Store().HasKey(std::string(name) + "0")) << name;
    }
    EXPECT_NE(Store().GetString("PiggyBankData0").find("480"), std::string::npos);
    EXPECT_FALSE(Store().HasUnsavedWrites());
}

// A store that takes the small records but not a big one: the save-all must leave the
// committed records as they were, not the small ones new and the big one old.
TEST_F(DataSaveManagerTest, FailedSaveAllChangesNothingStoredAndQueuesEveryRecord) {
    const std::string path = dir_.File("full.db");
    UseFile(path, 64 * 1024);
    Manager().LoadData();
    Manager().GetData<PlayerSaveData>()->level = 3;
    Manager().GetData<EasterActData>()->easterLevel = 4;
    ASSERT_TRUE(Manager().SaveData());
    const std::string playerBefore = Store().GetString("PlayerSaveData0");
    const std::string easterBefore = Store().GetString("EasterActData0");

    Manager().GetData<EasterActData>()->easterLevel = 5;
    PlayerSaveData* player = Manager().GetData<PlayerSaveData>();
    player->level = 4;
    for (int id = 0; id < 20000; ++id) player->itemDic[std::to_string(id)] = id;
    EXPECT_FALSE(Manager().SaveData());
    EXPECT_TRUE(Log().Contains("saving PlayerSaveData, DailySiginSaveData"));
    EXPECT_EQ(PrefsDataService::Datas().size(), DataSaveManager::dataNames.size());
    EXPECT_TRUE(player->IsModify());

    EXPECT_EQ(Store().GetString("PlayerSaveData0"), playerBefore);
    EXPECT_EQ(Store().GetString("EasterActData0"), easterBefore);
    CloseFile();
    UseFile(path);
    EXPECT_EQ(Store().GetString("PlayerSaveData0"), playerBefore);
    EXPECT_EQ(Store().GetString("EasterActData0"), easterBefore);

    // with room again, the next flush writes what the failed save-all could not
    EXPECT_TRUE(PrefsDataService::UpdateAll());
    EXPECT_FALSE(player->IsModify());
    CloseFile();
    UseFile(path);
    EXPECT_NE(Store().GetString("EasterActData0").find("\"easterLevel\": 5"), std::string::npos);
    EXPECT_NE(Store().GetString("PlayerSaveData0").find("\"19999\": 19999"), std::string::npos);
}

TEST_F(DataSaveManagerTest, SavingOneNameWritesOnlyALoadedRecord) {
    Manager().LoadData();
    EXPECT_TRUE(Manager().SaveData(DataSaveManager::LevelSaveData));
    EXPECT_TRUE(Store().HasKey("LevelSaveData0"));
    EXPECT_FALSE(Store().HasKey("PassData0"));
    EXPECT_FALSE(Manager().SaveData("NoSuchData"));
    EXPECT_FALSE(Store().HasKey("NoSuchData0"));
}

TEST_F(DataSaveManagerTest, WipeRemovesRecordsAndPlainSettingsButKeepsHeldRecordsAlive) {
    const std::string path = dir_.File("wipe.db");
    UseFile(path);
    Manager().LoadData();
    PlayerSaveData* held = Manager().GetData<PlayerSaveData>();
    held->level = 9;
    ASSERT_TRUE(Manager().SaveData());
    const std::vector<std::string> settings = {"device_active", "language_id",   "Music",
                                               "Sound",         "PreferenceSet", "today_daily_ranking",
                                               "pig_auto_exit"};
    for (const std::string& key : settings) ASSERT_TRUE(PrefsDataService::SetInt(key, 1));
    ASSERT_TRUE(PrefsDataService::SetString("PlayerSaveData0.corrupt", "{old"));
    ASSERT_TRUE(PrefsDataService::SaveDatas());

    held->AutoSave();
    EXPECT_TRUE(Manager().ClearData());
    PrefsDataService::Update(1.5f);  // what was queued before the wipe stays wiped
    for (const std::string& key : settings) EXPECT_FALSE(PrefsDataService::HasSetting(key)) << key;
    for (const std::string_view name : DataSaveManager::dataNames) {
        EXPECT_FALSE(PrefsDataService::IsDataExit(std::string(name) + "0")) << name;
    }
    EXPECT_TRUE(Manager().allDatas().empty());
    EXPECT_EQ(held->level, 9);
    EXPECT_FALSE(held->IsModify());
    EXPECT_NE(Manager().GetData<PlayerSaveData>(), held);  // a fresh registry

    ASSERT_TRUE(PrefsDataService::SaveDatas());
    CloseFile();
    EXPECT_EQ(CommittedRows(path), 0);
}

// The wipe page asks the player to restart, and a phone restart is a kill: the save-all
// of the focus loss before it must make the wipe durable although no record is left.
TEST_F(DataSaveManagerTest, SaveAllAfterTheWipeMakesTheWipeDurable) {
    const std::string path = dir_.File("wipe_then_leave.db");
    UseFile(path);
    Manager().LoadData();
    ASSERT_TRUE(PrefsDataService::SetInt("language_id", 2));
    ASSERT_TRUE(Manager().SaveData());
    ASSERT_GT(CommittedRows(path), 0);

    ASSERT_TRUE(Manager().ClearData());
    EXPECT_TRUE(Manager().SaveData());  // focus loss
    EXPECT_FALSE(Store().HasUnsavedWrites());
    EXPECT_EQ(CommittedRows(path), 0);
}

TEST_F(DataSaveManagerTest, ClearingOneRecordDeletesItsKeyDurably) {
    const std::string path = dir_.File("one.db");
    UseFile(path);
    Manager().LoadData();
    ASSERT_TRUE(Manager().SaveData());
    BuildHomeData* home = Manager().GetData<BuildHomeData>();
    home->AutoSave();  // queued before the reset
    Manager().GetData<PassData>()->AutoSave();
    EXPECT_TRUE(Manager().ClearData(DataSaveManager::BuildHomeData));
    EXPECT_FALSE(Store().HasUnsavedWrites());
    EXPECT_FALSE(home->IsModify());
    PrefsDataService::Update(1.5f);  // the queue tick does not write it back
    EXPECT_FALSE(Store().HasKey("BuildHomeData0"));
    ASSERT_EQ(PrefsDataService::Datas().size(), 0u);  // the other queued record was written
    CloseFile();
    EXPECT_EQ(CommittedRows(path), static_cast<int>(DataSaveManager::dataNames.size()) - 1);
}

}  // namespace
