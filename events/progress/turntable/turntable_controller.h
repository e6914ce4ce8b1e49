#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/save/progress_event_records.h"
#include "engine/core/object.h"
#include "events/progress/turntable/turntable_args.h"
#include "framework/core/singleton.h"

namespace Orvane {

// What a spin is paid with. Only a spin paid with the banked level-win points takes them: a
// card, an advertisement or a purchase leaves an almost-earned free spin where it was.
enum class SpinPrice { Points, Paid };

// The win turntable: level wins bank points, every five of them buy a free spin of the normal
// wheel; the paid wheel is spun by buying shop row 6002. A prize won does not come again on
// its wheel until a new cycle; every fifth spin of a wheel pays that wheel's chest.
class TurntableController : public Singleton<TurntableController>, public eng::Object {
public:
    static constexpr const char* TAG = "Turntable";
    static constexpr int kNormalWheel = 0;
    static constexpr int kPaidWheel = 1;
    static constexpr int kPaidSpinShopId = 6002;
    static constexpr int kChestEvery = 5;

    using WheelRow = GameConfig::Game_TurntableCfg;
    using ChestRow = GameConfig::Game_TurntableBoxCfg;
    // Takes a bought spin to turn it on screen (and show its reward page when it stops);
    // false when it cannot, and the reward page is shown at once instead.
    using PaidSpinView = std::function<bool(const TurntableCollectArgs&)>;

    TurntableController();
    ~TurntableController() override;

    void Init();

    void AddCurrentProgress(int num);
    void FillCurrentProgress();
    int GetCurrentProgress() const;
    int GetMaxProgress() const;
    int GetRemainProgress() const;
    bool IsFree() const;
    bool IsShowRedPoint() const { return IsFree(); }
    bool IsAutoPop() const;
    void SetAutoPop();
    void ClearCollectTurntableIdsDic();

    // Null for a wheel without rows.
    const std::vector<const WheelRow*>* GetTurntablCfgsByType(int type) const;
    const std::vector<const ChestRow*>* GetTurntablBoxCfgsByType(int type) const;
    std::vector<int> GetCollectTurntableIdList(int type) const;
    bool IsCollected(int type, int id) const;
    bool IsAllCollected(int type) const;

    // One spin; collectType 0 "Zhuanpan", 1 "Ad", 2 "Purchase".
    TurntableCollectArgs Collect(int type, int multi, int collectType, SpinPrice price);
    // One chest draw, when the wheel's chest is due.
    TurntableBoxCollectArgs CollectBox(int type);

    int GetProgressInt(int type) const;
    float GetProgress(int type) const;
    bool IsRewardBox(int type) const;
    void SetRewardBoxCollect(int type, int progress);

    // The shop's completion of row 6002: the paid spin itself, inside the purchase's commit,
    // whether or not the page is open; its turning or its reward page follow once the
    // purchase is booked.
    void CompletePaidSpin();
    // The paid wheel on screen sets its view; null when it leaves.
    void SetPaidSpinView(PaidSpinView view);

private:
    struct Spin {
        TurntableCollectArgs result;
        int collectType = 0;
    };

    TurntableSaveData& Record() const;
    // The records of one spin, no page or analytics: safe inside a purchase's commit.
    Spin SpinRecords(int type, int multi, int collectType, SpinPrice price);
    void Announce(const Spin& spin) const;
    void OnBuyCharge(const std::any& payload);
    void PublishBadge() const;
    bool CheckGuarante(int id, bool isBox);

    mutable TurntableSaveData* saveData = nullptr;
    std::map<int, std::vector<const WheelRow*>> turntableCfgDic;
    std::map<int, std::vector<const ChestRow*>> turntableBoxCfgDic;
    // bought spins done but not yet shown: shown when the shop announces the booking
    std::deque<TurntableCollectArgs> paidSpins_;
    PaidSpinView paidSpinView_;
};

}  // namespace Orvane
