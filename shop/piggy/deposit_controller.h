#pragma once

#include <any>
#include <cstdint>

#include "engine/core/object.h"
#include "framework/core/singleton.h"

class PiggyBankData;

namespace Orvane {

// The piggy bank: piggy coins (item 10) from level wins and spent universal cards fill it
// over a rolling 7-day cycle; once it holds `FullVal` the player may break it by buying
// shop row 8001 or 8002. A broken bank starts its next cycle at the local midnight after
// the purchase. Coins earned wait in `CacheProcess` until the bank page has animated them
// into `CurProcess`.
class DepositController : public Singleton<DepositController>, public eng::Object {
public:
    static constexpr int kPiggyCoin = 10;
    static constexpr int kUniversalCard = 3;
    static constexpr std::int64_t kCycleSeconds = 604800;
    static constexpr int kCollectId = 8001;
    static constexpr int kCollectDoubleId = 8002;

    DepositController();
    ~DepositController() override;

    void Init();
    // Starts a new cycle when the broken bank's midnight or the cycle's end has come.
    void CheckDate();
    void OnItemConsume(const std::any& obj);
    // The coins the page has animated become the shown total.
    void Sync();
    // What buying row 8001 or 8002 applies; runs inside the purchase's commit.
    void BreakIt();
    // After the page's purchase: tells the lobby once the offer's reward page has gone.
    void AfterCollect();

    bool CanCollect() const;
    bool IsValid() const;
    int CacheProcess() const;
    int Process() const;
    std::int64_t EndResetTime() const;
    bool IsFillToShow() const;
    bool IsAutoPop() const;
    void SetAutoPop();
    bool IsBuy() const;

    int FullVal = 50;

private:
    PiggyBankData& Data() const;
    void WaitForRewardPage();

    mutable PiggyBankData* data = nullptr;
};

}  // namespace Orvane
