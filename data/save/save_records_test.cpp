#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/data_save_manager.h"
#include "data/save/save_data_factory.h"
#include "data/save/save_records.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "framework/time/timer_util.h"

namespace {

using eng::json::Json;

class SaveRecords : public eng::testing::AppFixture {};

Json Parsed(const BaseData& record) {
    Json parsed;
    EXPECT_TRUE(eng::json::Parse(record.ToJsonText(), parsed));
    return parsed;
}

TEST_F(SaveRecords, EveryNameMakesItsOwnTypeAndWritesTheKeyAndModifyFlag) {
    for (const std::string_view name : DataSaveManager::dataNames) {
        SCOPED_TRACE(std::string(name));
        const auto record = SaveDataFactory::Create(name);
        EXPECT_EQ(record->TypeName(), name);
        EXPECT_EQ(record->TableKey(), std::string(name) + "0");
        const Json text = Parsed(*record);
        EXPECT_EQ(text.value("ID", -1), 0);
        EXPECT_EQ(text.value("IsModify", true), false);
    }
    EXPECT_FALSE(Log().Contains("无对应类型"));
}

// The constructor defaults that differ from zero are part of the save format.
TEST_F(SaveRecords, FreshRecordsCarryTheirDefaults) {
    struct Case {
        std::string_view record;
        const char* member;
        Json expected;
    };
    const std::vector<Case> cases = {
        {"PlayerSaveData", "level", 1},
        {"PlayerSaveData", "openMusic", true},
        {"PlayerSaveData", "openSound", true},
        {"PlayerSaveData", "openVibrate", true},
        {"PlayerSaveData", "openAutoRotate", true},
        {"PlayerSaveData", "noAd", false},
        {"PlayerSaveData", "areaId", -1},
        {"PlayerSaveData", "skinUnlockList", Json::array({1})},
        {"PlayerSaveData", "cacheSkinId", -1},
        {"PlayerSaveData", "currentSkinId", 1},
        {"PlayerSaveData", "first_login_time", "0"},
        {"PlayerSaveData", "last_login_time", "0"},
        {"PlayerSaveData", "uid", ""},
        {"PlayerSaveData", "EngineVersion", ""},
        {"PlayerSaveData", "cur_round", 1},
        {"PlayerSaveData", "itemEndlessDic", Json::object()},
        {"PlayerSaveData", "dailyRankingData", Json{{"baseChallengeNum", 0}, {"totalRankingPassNum", 0}}},
        {"DailySiginSaveData", "day", 1},
        {"ShopSaveData", "total_pay_amount", 0.0},
        {"BuildHomeData", "_buildHomeDataProesses", Json::array()},
        {"BuildHomeData", "_buildTimeLimitHomeDataProesses", Json::array()},
        {"BuildHomeData", "CurSelectBuildId", 1},
        {"BuildHomeData", "FestivalShopCfgId", -1},
        {"TurntableSaveData", "maxProgress", 5},
        {"PassData", "Theme", 1},
        {"PassData", "PassState", 0},
        {"PassData", "PassStartTime", "0001-01-01T00:00:00"},
        {"PassData", "BookPassStartTime", "0001-01-01T00:00:00"},
        {"PassData", "BankDic", Json::object()},
        {"WeeklyTaskSaveData", "group", 1},
        {"RaceSaveData", "isAutoPop", true},
        {"RaceSaveData", "topic", 1},
        {"CollectionPersonalSaveData", "id", 1},
        {"CollectionPersonalSaveData", "lastCollectRewardBoxIndex", -1},
        {"CollectionRaceSaveData", "id", 1},
        {"UnlimitSupplySaveData", "curSupplyId", 1},
        {"RechargeRebateSaveData", "round", 1},
        {"SweetKitchenSaveData", "id", 1},
        {"EasterActData", "easterLevel", 1},
        {"EasterActData", "easterUnlockLevel", 1},
        {"EasterActData", "isPopupExchangeTip", true},
        {"EasterActData", "isCanBuyDaily", true},
        {"EasterActData", "isAutoPop", false},
    };
    for (const Case& c : cases) {
        const Json text = Parsed(*SaveDataFactory::Create(c.record));
        ASSERT_TRUE(text.contains(c.member)) << c.record << "." << c.member;
        EXPECT_EQ(text[c.member], c.expected) << c.record << "." << c.member;
    }
}

TEST_F(SaveRecords, PlayerDayStampStartsAtTheServerDatesMidnight) {
    eng::clock::SetFake(std::int64_t{1767225600} * 1000000);  // 2026-01-01 00:00 UTC
    Quenra::UI::Util::TimerUtil::SetServerTimeStamp(1767225600 + 3 * 86400);
    const std::int64_t serverDay = Quenra::UI::Util::TimerUtil::GetServerDateZeroStamp();
    ASSERT_GT(serverDay, Quenra::UI::Util::TimerUtil::GetCurrentDateStamp());
    EXPECT_EQ(PlayerSaveData().dailyZeroTimeStamp, serverDay);
    eng::clock::ClearFake();
}

template <class T>
void ExpectRoundTrip(const T& filled) {
    T back;
    const std::string text = filled.ToJsonText();
    ASSERT_TRUE(back.ReadJsonText(text)) << text;
    EXPECT_EQ(back.ToJsonText(), text);
}

TEST_F(SaveRecords, FilledRecordsReadBackAsWritten) {
    PlayerSaveData player;
    player.level = 57;
    player.itemDic = {{"1", 1200}, {"101", 3}};
    player.itemEndlessDic = {{"201", 4102444800}};  // beyond 32 bits
    player.dailyPassDic = {{"1767225600", 4}};
    player.dailyRankingData.totalRankingPassNum = 9;
    player.skinUnlockList = {1, 4, 7};
    player.uid = "4821";
    player.uname = "小明";
    ExpectRoundTrip(player);

    ShopSaveData shop;
    shop.orderList = {{"3001", 2}};
    shop.subscribeList["3005"] = SubscribeItem{3005, 1767225600, 1769817600, "", 0};
    shop.total_pay_amount = 19.99f;
    shop.total_pay_num = 3;
    ExpectRoundTrip(shop);

    BuildHomeData home;
    home._buildHomeDataProesses.push_back({1, 4, 350, {{"1", "100"}, {"2", "250"}}, 0, 0});
    home._buildTimeLimitHomeDataProesses.push_back({10001, 7, 0, {}, 1, 1});
    home.timeLimitBuildUnlockSeq = {10001};
    ExpectRoundTrip(home);

    PassData pass;
    pass.PassStartTime = *eng::DateTime::FromFields(2026, 1, 5, 8, 30, 0);
    pass.PassState = PassState::Activated;
    pass.ProgressDic["1_3"] = PassProgress{1, 3, 40, true, true, false};
    pass.BankDic = {{"1", 12}};
    ExpectRoundTrip(pass);

    RaceSaveData race;
    race.raceUserInfos.push_back({true, 0, false, "me", 2, 1, 0, 5, 0, 1767225600, {}});
    race.raceUserInfos.push_back({false, 17, true, "Ann", 1, 3, 2, 9, 12, 1767225000, {1, 1, 2, 3}});
    ExpectRoundTrip(race);
}

TEST_F(SaveRecords, TextFromAnEarlierVersionKeepsDefaultsForNewMembersAndSkipsOldOnes) {
    PlayerSaveData player;
    ASSERT_TRUE(player.ReadJsonText(R"({"level": 12, "uid": "1234", "retiredMember": [1, 2], "ID": 0,
                                        "IsModify": true})"));
    EXPECT_EQ(player.level, 12);
    EXPECT_EQ(player.uid, "1234");
    EXPECT_EQ(player.win_streak_for_act, 0);
    EXPECT_EQ(player.currentSkinId, 1);
    EXPECT_EQ(player.skinUnlockList, std::vector<int>{1});
    EXPECT_FALSE(player.IsModify());  // never read back

    EasterActData easter;
    ASSERT_TRUE(easter.ReadJsonText(R"({"state": 1})"));
    EXPECT_EQ(easter.easterLevel, 1);
    EXPECT_TRUE(easter.isPopupExchangeTip);
}

TEST_F(SaveRecords, PassPropertiesCreateTheCurrentThemesEntryOnRead) {
    PassData pass;
    EXPECT_EQ(pass.BankProgress(), 0);
    EXPECT_EQ(pass.BankDic, (std::map<std::string, int>{{"1", 0}}));
    pass.Theme = 2;
    pass.SetStagingProgress(6);
    EXPECT_EQ(pass.StagingProgressDic, (std::map<std::string, int>{{"2", 6}}));
    const Json text = Parsed(pass);
    EXPECT_EQ(text["StagingProgress"], 6);
    EXPECT_EQ(text["BankProgress"], 0);
}

// The properties come before the theme here, as another writer may put them: reading
// them would land on the default theme and overwrite its entry.
TEST_F(SaveRecords, PassPropertiesInStoredTextNeverOverwriteTheMaps) {
    PassData pass;
    ASSERT_TRUE(pass.ReadJsonText(R"({"BankProgress": 99, "StagingProgress": 77, "Theme": 2,
                                      "BankDic": {"1": 5, "2": 8}, "StagingProgressDic": {"1": 3}})"));
    EXPECT_EQ(pass.Theme, 2);
    EXPECT_EQ(pass.BankDic, (std::map<std::string, int>{{"1", 5}, {"2", 8}}));
    EXPECT_EQ(pass.StagingProgressDic, (std::map<std::string, int>{{"1", 3}}));
}

}  // namespace
