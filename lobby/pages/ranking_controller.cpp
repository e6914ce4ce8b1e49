/*
 * Turns the clock, a random base kept for the day and the configured area rows into a ranked list.
 * InitData is the hub: it renews the base on a new day, computes the total, lets Rank share it
 * out, stores the results and re-arms the timer that calls it again. A newly chosen area is stored
 * and announced at once, but its passes move only with the next InitData.
 */
#include "lobby/pages/ranking_controller.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/system/random.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::TimerUtil;
constexpr const char* kDailyFlag = "daily_ranking";
// Kept in single precision because the product is floored: near a whole number, a different
// rounding would change the count.
constexpr float kPassRate = 0.02f;

}  // namespace

// Works before Init too, by fetching the save data on each call.
PlayerSaveData& RankingController::Player() const {
    if (playerSaveData != nullptr) return *playerSaveData;
    return *DataSaveManager::instance().GetData<PlayerSaveData>();
}

void RankingController::Init() {
    playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    dailyRankingData = &playerSaveData->dailyRankingData;
    InitData();
}

// The integer divisions make the total move in steps of 600 s. At 05:00, t = 18000 with base 12000
// and r 1200 gives x = 30 + 12000 + 1200 x 24 = 40830, and 816.6 is floored to 816.
int RankingController::TotalPasses(std::int64_t t, int base, int r) {
    if (t - 3600 < 1) return 0;
    const std::int64_t x = (t / 600 + base) + static_cast<std::int64_t>(r) * ((t - 3600) / 600);
    const float product = kPassRate * static_cast<float>(x);
    return static_cast<int>(std::floor(product));
}

std::vector<RankingAreaInfo> RankingController::Rank(const std::vector<const GameConfig::Game_RankingCfg*>& rows,
                                                     int total, int ownAreaId, int ownPasses) {
    std::vector<RankingAreaInfo> list;
    for (const auto* row : rows) {
        RankingAreaInfo info;
        info.id = row->id;
        info.name = row->name;
        info.languageId = row->language_id;
        // The rate counts ten-thousandths: 2500 of a total of 1825 is 456.25, kept as 456.
        const float share = static_cast<float>(row->rate) / 10000.0f * static_cast<float>(total);
        info.passNum = static_cast<int>(std::floor(share));
        if (row->id == ownAreaId) info.passNum += ownPasses;
        list.push_back(std::move(info));
    }
    // challengeNum stays 0 here, so areas with equal passes keep the order of the rows passed in.
    std::stable_sort(list.begin(), list.end(), [](const RankingAreaInfo& a, const RankingAreaInfo& b) {
        if (a.passNum != b.passNum) return a.passNum > b.passNum;
        return a.challengeNum < b.challengeNum;
    });
    for (std::size_t i = 0; i < list.size(); ++i) list[i].rank = static_cast<int>(i) + 1;
    return list;
}

// The pointers lead into the config table and last only as long as it does; without a table the
// result is empty.
std::vector<const GameConfig::Game_RankingCfg*> RankingController::AreaRows() {
    std::vector<const GameConfig::Game_RankingCfg*> rows;
    if (const auto& table = GameConfig::ConfigData::game_ranking)
        for (const auto& row : table->Rows()) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    return rows;
}

void RankingController::InitData() {
    auto& player = Player();
    auto& daily = dailyRankingData != nullptr ? *dailyRankingData : player.dailyRankingData;
    auto& random = eng::random::Shared();
    if (!TimerUtil::IsToday(kDailyFlag)) {
        TimerUtil::SetToday(kDailyFlag);
        daily.baseChallengeNum = random.Range(kBaseMin, kBaseMaxExclusive);
    }
    const std::int64_t zero = TimerUtil::GetCurrentDateStamp();
    const std::int64_t now = TimerUtil::GetTimeStamp(true);
    const std::int64_t t = now - zero;
    // The step is drawn anew for each computation and not stored, unlike the base.
    const int total = t - 3600 < 1 ? 0 : TotalPasses(t, daily.baseChallengeNum, random.Range(kStepMin, kStepMaxExclusive));
    int own = 0;
    if (const auto it = player.dailyPassDic.find(std::to_string(zero)); it != player.dailyPassDic.end()) own = it->second;

    rankingAreaInfoList = Rank(AreaRows(), total, player.areaId, own);
    daily.totalRankingPassNum = total;
    eng::log::Info("排行榜数据：" + eng::json::ToText(rankingAreaInfoList, -1));

    // Removing the old timer first keeps a single one, however often this runs.
    TimerManager::instance().UnRegister(GetInstanceId());
    TimerManager::instance().Register(kRecomputeSeconds, GetInstanceId(), TimerCallback(this, &RankingController::OnTimer),
                                      false);
}

void RankingController::OnTimer() { InitData(); }

int RankingController::GetOwnerAreaId() const { return Player().areaId; }

// Stored before publishing, so that listeners already read the new area.
void RankingController::SetOWnerAreaId(int id) {
    Player().areaId = id;
    Player().SaveData();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Home_ChangeArea, std::any(id));
}

}  // namespace Orvane
