#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/local_storage_util.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_records.h"
#include "data/save/test_files.h"
#include "engine/core/teardown.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"

namespace {

class PrefsDataServiceTest : public eng::testing::AppFixture {
protected:
    eng::storage::Store& Store() { return eng::storage::Default(); }
    static bool Stored(const char* key, const char* fragment) {
        return eng::storage::Default().GetString(key).find(fragment) != std::string::npos;
    }
};

TEST_F(PrefsDataServiceTest, RecordQueuedTwiceIsQueuedOnceAndWrittenOnce) {
    LevelSaveData record;
    record.reviveCount = 1;
    record.AutoSave();
    record.reviveCount = 2;
    record.AutoSave();
    EXPECT_EQ(PrefsDataService::Datas(), std::vector<BaseData*>{&record});
    EXPECT_TRUE(record.IsModify());
    EXPECT_FALSE(Store().HasKey("LevelSaveData0"));

    PrefsDataService::Update(1.01f);
    EXPECT_TRUE(PrefsDataService::Datas().empty());
    EXPECT_FALSE(record.IsModify());
    EXPECT_TRUE(Stored("LevelSaveData0", "\"reviveCount\": 2"));
    EXPECT_TRUE(Stored("LevelSaveData0", "\"IsModify\": true"));  // written while still queued
    EXPECT_FALSE(Store().HasUnsavedWrites());
}

// The queue is written once more than a second of scaled time has gathered, and the
// remainder carries over.
TEST_F(PrefsDataServiceTest, QueueIsWrittenAfterMoreThanOneSecondOfFrameTime) {
    struct Case {
        std::vector<float> frames;
        bool written;
        float timerAfter;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, false, 1.0f},
        {{0.5f, 0.5f, 0.25f}, true, 0.25f},
        {{1.75f}, true, 0.75f},
        {{0, 0, 0, 0}, false, 0},  // time standing still
    };
    for (const Case& c : cases) {
        eng::teardown::RunAll();
        GetCoinCdData record;
        record.AutoSave();
        for (const float dt : c.frames) PrefsDataService::Update(dt);
        EXPECT_EQ(Store().HasKey("GetCoinCdData0"), c.written) << ::testing::PrintToString(c.frames);
        EXPECT_FLOAT_EQ(PrefsDataService::Timer(), c.timerAfter) << ::testing::PrintToString(c.frames);
    }
}

TEST_F(PrefsDataServiceTest, ImmediateSaveLeavesAQueuedRecordQueued) {
    ChristmasData record;
    record.AutoSave();
    EXPECT_TRUE(record.SaveData());
    EXPECT_TRUE(Store().HasKey("ChristmasData0"));
    EXPECT_FALSE(Store().HasUnsavedWrites());
    EXPECT_TRUE(record.IsModify());
    EXPECT_EQ(PrefsDataService::Datas().size(), 1u);
}

TEST_F(PrefsDataServiceTest, RecordThatGoesAwayLeavesTheQueue) {
    {
        WinningStreakSaveData gone;
        gone.AutoSave();
    }
    WinningStreakSaveData kept;
    kept.AutoSave();
    EXPECT_EQ(PrefsDataService::Datas(), std::vector<BaseData*>{&kept});
    EXPECT_TRUE(PrefsDataService::UpdateAll());
}

TEST_F(PrefsDataServiceTest, FailedImmediateSaveIsLoggedQueuedAndRetriedByTheNextFlush) {
    save_test::TempDir dir;
    ASSERT_TRUE(Store().Close());
    PlayerSaveData player;
    player.level = 8;
    EXPECT_FALSE(player.SaveData());
    EXPECT_TRUE(Log().Contains("saving PlayerSaveData failed"));
    EXPECT_TRUE(player.IsModify());
    EXPECT_EQ(PrefsDataService::Datas(), std::vector<BaseData*>{&player});

    ASSERT_TRUE(eng::storage::OpenDefault(dir.File("back.db")));
    PrefsDataService::Update(1.5f);
    EXPECT_TRUE(PrefsDataService::Datas().empty());
    EXPECT_TRUE(Stored("PlayerSaveData0", "\"level\": 8"));
}

TEST_F(PrefsDataServiceTest, FailedDeferredWriteStaysQueuedForTheNextFlush) {
    ASSERT_TRUE(Store().Close());
    SweetKitchenSaveData kitchen;
    kitchen.AutoSave();
    PrefsDataService::Update(1.5f);
    EXPECT_TRUE(Log().Contains("saving SweetKitchenSaveData failed"));
    EXPECT_EQ(PrefsDataService::Datas(), std::vector<BaseData*>{&kitchen});
    EXPECT_TRUE(kitchen.IsModify());

    eng::storage::OpenDefaultInMemory();
    PrefsDataService::Update(1.5f);
    EXPECT_TRUE(PrefsDataService::Datas().empty());
    EXPECT_TRUE(Store().HasKey("SweetKitchenSaveData0"));
}

TEST_F(PrefsDataServiceTest, PlainWritesReportTheirFailureWithTheKey) {
    ASSERT_TRUE(Store().Close());
    EXPECT_FALSE(PrefsDataService::SetInt("weekly_task_first_open", 1));
    EXPECT_FALSE(LocalStorageUtil::SetCacheStr("language_id", "2"));
    EXPECT_FALSE(PrefsDataService::SaveDatas());
    EXPECT_TRUE(Log().Contains("writing weekly_task_first_open failed"));
    EXPECT_TRUE(Log().Contains("writing language_id failed"));
}

TEST_F(PrefsDataServiceTest, CacheSettingsFallBackForMissingKeysAndDoNotFlush) {
    EXPECT_EQ(LocalStorageUtil::GetCacheInt("Music"), 0);
    EXPECT_EQ(LocalStorageUtil::GetCacheFloat("volume"), 0.0f);
    EXPECT_EQ(LocalStorageUtil::GetCacheStr("name"), "");
    EXPECT_TRUE(LocalStorageUtil::DeleteCache("missing"));

    ASSERT_TRUE(LocalStorageUtil::SetCacheInt("Music", 1));
    ASSERT_TRUE(LocalStorageUtil::SetCacheFloat("volume", 0.5f));
    ASSERT_TRUE(LocalStorageUtil::SetCacheStr("name", "晴"));
    EXPECT_TRUE(Store().HasUnsavedWrites());
    EXPECT_EQ(LocalStorageUtil::GetCacheInt("Music"), 1);
    EXPECT_EQ(LocalStorageUtil::GetCacheFloat("volume"), 0.5f);
    EXPECT_EQ(PrefsDataService::GetString("name"), "晴");
    EXPECT_TRUE(LocalStorageUtil::DeleteCache("name"));
    EXPECT_FALSE(PrefsDataService::HasSetting("name"));
}

TEST_F(PrefsDataServiceTest, RecordsReadBackByKeyIntoANewObject) {
    ASSERT_TRUE(Store().SetString("UnlimitSupplySaveData0", R"({"curScore": 40})"));
    std::string error;
    const auto read = PrefsDataService::GetDataRefl<UnlimitSupplySaveData>("UnlimitSupplySaveData0", &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->curScore, 40);
    EXPECT_EQ(read->curSupplyId, 1);
    EXPECT_EQ(PrefsDataService::GetData(*read, "0")->curScore, 40);
    EXPECT_EQ(PrefsDataService::GetDataRefl<UnlimitSupplySaveData>("UnlimitSupplySaveData1", &error),
              nullptr);
    EXPECT_NE(error.find("UnlimitSupplySaveData1"), std::string::npos);

    EXPECT_TRUE(PrefsDataService::RemoveData(*read));
    EXPECT_FALSE(PrefsDataService::IsDataExit("UnlimitSupplySaveData0"));
}

}  // namespace

namespace {

TEST_F(PrefsDataServiceTest, RecordWithoutAKeyIsRefusedOnceInsteadOfRetriedForever) {
    BaseData plain;
    EXPECT_FALSE(plain.SaveData());
    EXPECT_TRUE(PrefsDataService::Datas().empty());
    plain.AutoSave();
    PrefsDataService::Update(1.5f);
    PrefsDataService::Update(1.5f);
    EXPECT_TRUE(PrefsDataService::Datas().empty());
    EXPECT_EQ(Log().Count("BaseData-No PrimaryKey in Class"), 2);  // the direct save and the one flush
}

TEST_F(PrefsDataServiceTest, RecordLogsItselfAfterTheDescription) {
    GetCoinCdData record;
    record.CardTimeStamp = 1767225600;
    record.ToLog("金币冷却");
    EXPECT_TRUE(Log().Contains("金币冷却：{\n    \"AdTimeStamp\": 0,\n    \"CardTimeStamp\": 1767225600"));
}

}  // namespace
