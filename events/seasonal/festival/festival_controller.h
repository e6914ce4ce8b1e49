#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config/seasonal_event_rows.h"
#include "data/config/shop_rows.h"
#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "events/seasonal/festival/festival_offers.h"
#include "events/seasonal/festival/festival_window.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"
#include "framework/ui/ui_config.h"

namespace Orvane {

// The Christmas and Valentine shops and the always-on offers shown between festivals: the
// window, the offer list, the badge and the daily pop-up.
class FestivalController : public Singleton<FestivalController>, public eng::Object {
public:
    static constexpr char TAG[] = "Festival";

    FestivalController();
    ~FestivalController() override;

    void Init();

    bool IsOpen() const { return isOpen_; }
    bool IsActive() const { return isActive_; }
    bool IsInit() const { return isInit_; }
    ::Orvane::FestivalType Type() const { return festivalType_; }
    std::int64_t startTimeStamp() const { return startTimeStamp_; }
    std::int64_t endTimeStamp() const { return endTimeStamp_; }

    bool IsSystemUnlock() const;
    bool IsPopup() const;
    void SetIsPopup(bool value);
    bool isInActTime() const { return isOpen_; }
    bool IsFestivalOpen(::Orvane::FestivalType type) const { return isOpen_ && festivalType_ == type; }
    bool isInLimitTime(int groupId) const;

    bool IsShow();
    void UpdateFestivalShopList();
    std::vector<FestivalItemData> GetScollList();

    std::vector<RewardInfo> GetRewardInfoByCfg(const FestivalRow& row) const;
    static float GetPrice(int shopId);

    // The festival row an unfinished store order of `shopRow` pays for: the pending row when it
    // is sold by that shop row, else the one row of the current offers sold by it; none when
    // no row (or more than one) fits.
    const FestivalRow* PackForOrder(const GameConfig::Game_ShopCfg& shopRow, int pendingId);

    // The buy button of a festival cell.
    void Buy(const FestivalRow* row, const GameConfig::Game_ShopCfg* shopRow);

    void PurchaseShowEvent(const std::vector<FestivalItemData>& cells) const;
    void FestivalTaEvent(const std::string& path) const;
    void SetTrachEventScene(const std::string& scene) { tempSceneVal = scene; }
    std::string GetTrachEventScene(const std::string& fallback) const;

    void UpdateShopCnt();
    void UpdateRedPoint() const;

    // The once-a-second look at the clock.
    void CheckWindow();

    // The rows of the open festival, once taken (empty until the window first opens).
    const std::vector<const FestivalRow*>& OpenRows() const { return openRows_; }

private:
    ChristmasData& Record() const;
    void ReadWindow();
    void TakeOpenRows();
    void OnNewDaily();
    FestivalOwnership Ownership() const;

    mutable ChristmasData* data_ = nullptr;
    ::Orvane::FestivalType festivalType_ = ::Orvane::FestivalType::None;
    std::int64_t startTimeStamp_ = 0;
    std::int64_t endTimeStamp_ = 0;
    bool isInit_ = false;
    bool isOpen_ = true;
    bool isActive_ = false;
    bool openRowsTaken_ = false;
    std::vector<const FestivalRow*> openRows_;
    FestivalGroups openGroups_;
    FestivalGroups unTimeLimitShopDir_;
    FestivalOfferLists lists_;
    std::string tempSceneVal;
};

}  // namespace Orvane
