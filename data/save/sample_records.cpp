#include "data/save/sample_records.h"

#include <string>

#include "data/save/data_save_manager.h"
#include "data/save/save_records.h"

void FillSampleRecords(DataSaveManager& manager) {
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kStart = 1764547200;  // a local midnight, two months back

    PlayerSaveData& player = *manager.GetData<PlayerSaveData>();
    player = PlayerSaveData{};
    player.level = 214;
    for (int id = 1; id <= 40; ++id) {
        player.itemDic[std::to_string(id)] = id * 37;
        player.itemUseDic[std::to_string(id)] = id * 5;
    }
    for (int id = 201; id <= 206; ++id) player.itemEndlessDic[std::to_string(id)] = kStart + 60 * kDay + id;
    for (int level = 1; level <= 120; level += 3) player.collectUnlockList.push_back(level);
    for (int day = 0; day < 60; ++day) player.dailyPassDic[std::to_string(kStart + day * kDay)] = 3 + day % 7;
    for (int guide = 1; guide <= 25; ++guide) player.guideDic[std::to_string(guide)] = 1;
    for (int system = 0; system < 22; ++system) player.systemUnlockDic[std::to_string(system)] = 1;
    player.skinUnlockList = {1, 2, 3, 5, 8, 13};
    player.first_login_time = std::to_string(kStart);
    player.last_login_time = std::to_string(kStart + 59 * kDay);
    player.uid = "4821";
    player.uname = "小明的花园";
    player.EngineVersion = "2026.1";
    player.total_login_day = 54;
    player.level_win_cnt = 213;
    player.level_play_cnt = 260;

    DailySiginSaveData& sign = *manager.GetData<DailySiginSaveData>();
    sign = DailySiginSaveData{};
    sign.day = 6;
    sign.siginTime = "2026-01-29";

    ShopSaveData& shop = *manager.GetData<ShopSaveData>();
    shop = ShopSaveData{};
    for (int row = 3001; row <= 3020; ++row) shop.orderList[std::to_string(row)] = row % 4;
    shop.subscribeList["3005"] = SubscribeItem{3005, kStart, kStart + 30 * kDay, "", 0};
    shop.total_pay_amount = 54.95f;
    shop.total_pay_num = 5;
    shop.firstPurchaseShopIds = {3001, 3002, 3007};

    BuildHomeData& home = *manager.GetData<BuildHomeData>();
    home = BuildHomeData{};
    for (int group = 1; group <= 8; ++group) {
        BuildHomeDataProess entry{group, group < 8 ? 9 : 4, group * 900,
                                  {},    group < 8 ? 1 : 0, group < 7 ? 1 : 0};
        for (int step = 1; step <= entry.BuildId; ++step) {
            entry.BuildIdCostMoneyDic[std::to_string(step)] = std::to_string(step * 100);
        }
        home._buildHomeDataProesses.push_back(entry);
    }
    home._buildTimeLimitHomeDataProesses.push_back({10001, 3, 300, {{"1", "100"}, {"2", "200"}}, 0, 0});
    home.timeLimitBuildUnlockSeq = {10001};
    home.CurSelectBuildId = 8;

    TurntableSaveData& turntable = *manager.GetData<TurntableSaveData>();
    turntable = TurntableSaveData{};
    for (int key = 1; key <= 4; ++key) {
        const std::string k = std::to_string(key);
        turntable.progressDic[k] = key * 3;
        turntable.boxCollectDic[k] = {1, 2, 3};
        turntable.guaranteDic[k] = TurntableGuaranteInfo{key, 10 * key};
        turntable.collectIdDic[k] = {101, 102, 105, 110};
    }

    PassData& pass = *manager.GetData<PassData>();
    pass = PassData{};
    pass.PassStartTime = *eng::DateTime::FromFields(2026, 1, 5, 0, 0, 0);
    pass.PassState = PassState::Activated;
    pass.Level = 17;
    for (int level = 1; level <= 30; ++level) {
        pass.ProgressDic["1_" + std::to_string(level)] =
            PassProgress{1, level, level <= 17 ? 10 : 0, level <= 17, level <= 15, level <= 12};
    }
    pass.BankDic = {{"1", 46}};
    pass.StagingProgressDic = {{"1", 3}};

    WeeklyTaskSaveData& weekly = *manager.GetData<WeeklyTaskSaveData>();
    weekly = WeeklyTaskSaveData{};
    for (int task = 1; task <= 12; ++task) {
        weekly.currentInfoList.push_back({task, "task_" + std::to_string(task), task % 5, 5, task % 3 == 0});
    }
    weekly.boxCollectList = {1, 2};

    RaceSaveData& race = *manager.GetData<RaceSaveData>();
    race = RaceSaveData{};
    race.isJoin = true;
    for (int user = 0; user < 20; ++user) {
        RaceUserInfo info{user == 0, 1000 + user,        false,    "player " + std::to_string(user),
                          user + 1,  user % 6,           user % 3, user * 2,
                          12 + user, kStart + 59 * kDay, {}};
        for (int step = 0; step < 10; ++step) info.randomPassLevels.push_back(step + user % 4);
        race.raceUserInfos.push_back(info);
    }

    LevelRoundSaveNewData& rounds = *manager.GetData<LevelRoundSaveNewData>();
    rounds = LevelRoundSaveNewData{};
    for (int id = 1; id <= 60; ++id) rounds.cacheLevelIds.push_back(1000 + id * 7 % 200);
    for (int level = 201; level <= 214; ++level)
        rounds.curLevelMapDic[std::to_string(level)] = 1000 + level % 200;

    CollectionRaceSaveData& collectionRace = *manager.GetData<CollectionRaceSaveData>();
    collectionRace = CollectionRaceSaveData{};
    for (int user = 0; user < 10; ++user) {
        collectionRace.userInfos.push_back(
            {user == 0, user, user * 4, user + 1, "rival " + std::to_string(user), 1, 0});
    }

    EasterActData& easter = *manager.GetData<EasterActData>();
    easter = EasterActData{};
    easter.getProgressAwardList = {1, 2, 3};
    for (int row = 1; row <= 8; ++row) easter.exchangeData[std::to_string(row)] = row % 3;
}
