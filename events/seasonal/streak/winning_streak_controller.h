#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "data/config/shop_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "framework/core/singleton.h"

namespace Orvane {

struct UIVo;

// Consecutive won normal levels raise the streak (0 to 3); a fail, a restart, an abandoned
// level or an app that died inside a level drops it to 0. The streak level is the number of
// props handed out free at the next level start. The first fail of a local day opens the
// one-hour charge gift (shop row 1001).
class WinningStreakController : public Singleton<WinningStreakController>, public eng::Object {
public:
    static constexpr const char* TAG = "WinningStreak";
    static constexpr int chargeGiftId = 1001;
    static constexpr std::int64_t kChargeGiftSeconds = 3600;

    WinningStreakController();
    ~WinningStreakController() override;

    void Init();

    int Lv() const { return Record().lv; }
    static constexpr int MaxLv() { return 3; }
    float Progress() const { return static_cast<float>(Lv()) / static_cast<float>(MaxLv()); }
    bool IsLevelEnter() const { return Record().isLevelEnter; }
    bool IsOpen() const;
    bool IsInit() const { return isInit; }

    // The level flow, once per won normal level (after it has read Lv).
    void AddLv(int num);
    // A grant of the streak item: straight to 3.
    void AddMax();

    const GameConfig::Game_ShopCfg* ChargeShopCfg() const { return chargeShopCfg; }
    std::int64_t ChargeGiftEndTimeStamp() const { return Record().chargeGfitEndTimeStamp; }
    bool ChargeGiftIsHadPop() const;
    void SetChargeGiftIsHadPop(bool popped);
    bool ChargeGiftIsHadShow() const;
    bool IsTimeEnd() const;
    bool IsShowChargeGiftEnter() const;
    bool IsCanPopUp() const;
    void OpenChargeGiftPage(std::shared_ptr<UIVo> vo);

private:
    WinningStreakSaveData& Record() const;
    void ResetLv();
    void OnLevelStart();
    void OnLevelFail();
    void OnLevelExit();
    void OnLevelWon();
    void UpdateChargeGiftData();
    void OnSecondDay();
    void OnOpenChargePage(const std::any& payload);
    void SendEvent() const;
    void PublishBadge() const;

    mutable WinningStreakSaveData* data = nullptr;
    const GameConfig::Game_ShopCfg* chargeShopCfg = nullptr;
    bool isInit = false;
};

}  // namespace Orvane
