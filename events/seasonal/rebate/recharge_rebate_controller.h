#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/config/seasonal_event_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"

namespace Orvane {

// Store purchases open reward boxes: every booked purchase or subscription counts one in the
// current round, and a box opens for claiming once the count reaches its PayTime. A round
// wholly claimed gives way to the next on the next new day, while the table has one.
class RechargeRebateController : public Singleton<RechargeRebateController>, public eng::Object {
public:
    static constexpr const char* TAG = "RechargeRebate";
    static constexpr const char* kScene = "ChargeRewards";

    enum class AwardBoxState { Claimed = 1, Claimable = 2, Locked = 3 };

    RechargeRebateController();
    ~RechargeRebateController() override;

    void Init();

    bool IsUnlock() const;
    bool IsOpen() const { return IsUnlock(); }
    bool IsShowRechargeRebateEnter() const;
    int RechargeCount() const { return Record().payCnt; }
    int RechargeRound() const { return Record().round; }
    // The round's rows in file order; empty when the round has none.
    std::vector<const GameConfig::Game_RechargeRebateCfg*> GetCurRoundInfo() const;
    bool IsGetAllRoundAward() const;
    bool IsHaveNextRound() const;
    AwardBoxState GetBoxState(int id) const;
    bool IsCanGetAward() const;
    bool IsShowRedPoint() const { return IsCanGetAward() || !Record().isOpenView; }
    int GetNextAwardVal() const;

    void UpdatePayCnt();
    // Claims every claimable box of the round: the rewards and the claim in one commit, then
    // one reward page; `cb` runs when it closes.
    void ReceiveAward(std::function<void()> cb);
    void OpenRechargeRebatePage();
    void OnSecondDay();

private:
    RechargeRebateSaveData& Record() const;
    void PublishBadge() const;

    mutable RechargeRebateSaveData* data = nullptr;
};

}  // namespace Orvane
