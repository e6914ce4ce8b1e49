/*
 * Turns level messages from the bus into a saved win streak and a one-hour gift offer that a loss
 * can start. Handlers and queries share one saved record; nearly every change is written at once,
 * so a killed app resumes from the last step. The isLevelEnter mark links two runs: a level start
 * sets it, an exit or win clears it, and Init reads a leftover mark as a lost level. Init must run
 * before messages can arrive, and it also finds the shop row the offer depends on.
 */
#include "events/seasonal/streak/winning_streak_controller.h"

#include <utility>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/red_point.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

}  // namespace

WinningStreakController::WinningStreakController() = default;

WinningStreakController::~WinningStreakController() {
    // At shutdown the bus may already be gone, so its existence is checked before asking for the
    // instance.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

// Fetches the record on first use and keeps the pointer; data is mutable so that const queries can
// do this too. Init fetches it again regardless, replacing a pointer kept from earlier.
WinningStreakSaveData& WinningStreakController::Record() const {
    if (data == nullptr) data = DataSaveManager::instance().GetData<WinningStreakSaveData>();
    return *data;
}

void WinningStreakController::Init() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Game_LevelStart, *this, PlainHandler(this, &WinningStreakController::OnLevelStart));
    bus.Register(Ev::EventId_Game_LevelFail, *this, PlainHandler(this, &WinningStreakController::OnLevelFail));
    bus.Register(Ev::EventId_Game_LevelExit, *this, PlainHandler(this, &WinningStreakController::OnLevelExit));
    // every kind of win ends the level's "inside a level" mark: the app may die on the win page
    bus.Register(Ev::EventId_Game_LevelWin, *this, PlainHandler(this, &WinningStreakController::OnLevelWon));
    bus.Register(Ev::EventId_Game_BuildLevelWin, *this, PlainHandler(this, &WinningStreakController::OnLevelWon));
    bus.Register(Ev::EventId_Game_EasterLevelWin, *this, PlainHandler(this, &WinningStreakController::OnLevelWon));
    bus.Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &WinningStreakController::OnSecondDay));
    bus.Register(Ev::WinningStreakCharge_Openpage, *this,
                 PayloadHandler(this, &WinningStreakController::OnOpenChargePage));
    const auto& shop = GameConfig::ConfigData::game_shop;
    // Stays null when the shop table is not loaded, and IsShowChargeGiftEnter then keeps the offer
    // hidden.
    chargeShopCfg = shop ? shop->GetById(chargeGiftId, false) : nullptr;
    data = DataSaveManager::instance().GetData<WinningStreakSaveData>();
    // Calls ResetLv rather than OnLevelFail, so a streak lost to a killed app starts no gift.
    if (Record().isLevelEnter) ResetLv();
    isInit = true;
    eng::tween::DelayedCall(1.5f, [this] { PublishBadge(); }, true, this);
}

bool WinningStreakController::IsOpen() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::WinningStreak); }

// The argument is ignored: each call adds one level. A win at 3 sends no event and saves only if
// the mark was still set.
void WinningStreakController::AddLv(int /*num*/) {
    WinningStreakSaveData& record = Record();
    // the win is booked in this commit: the level is no longer "open" if the app dies on the win page
    const bool wasEntered = record.isLevelEnter;
    record.isLevelEnter = false;
    if (record.lv >= MaxLv()) {
        if (wasEntered) record.SaveData();
        return;
    }
    record.lv += 1;
    record.SaveData();
    SendEvent();
    QuenraLogger::Log(TAG, "连胜等级添加++");
}

void WinningStreakController::AddMax() {
    Record().lv = MaxLv();
    Record().SaveData();
    SendEvent();
    QuenraLogger::Log(TAG, "连胜等级补满");
}

// Does nothing at 0, so a loss without a streak sends no tracking event.
void WinningStreakController::ResetLv() {
    WinningStreakSaveData& record = Record();
    if (record.lv <= 0) return;
    record.lv = 0;
    record.isLevelEnter = false;
    record.SaveData();
    SendEvent();
    QuenraLogger::Log(TAG, "连胜等级重置");
}

void WinningStreakController::OnLevelStart() {
    Record().isLevelEnter = true;
    Record().SaveData();
}

void WinningStreakController::OnLevelExit() {
    Record().isLevelEnter = false;
    Record().SaveData();
}

// Leaves the streak alone; AddLv raises it separately. If the mark is already cleared, nothing is
// written.
void WinningStreakController::OnLevelWon() {
    if (!Record().isLevelEnter) return;
    Record().isLevelEnter = false;
    Record().SaveData();
}

void WinningStreakController::OnLevelFail() {
    // The reset must come first, because UpdateChargeGiftData refuses while the level is above 0:
    // a loss at 2 would otherwise start no gift.
    ResetLv();
    UpdateChargeGiftData();
}

// The day's gift is the one started on today's local date; a mark of an earlier day (or of a
// later one, written while the clock ran ahead) is no start today, whether or not the new-day
// message was heard.
bool WinningStreakController::ChargeGiftIsHadShow() const {
    const WinningStreakSaveData& record = Record();
    if (!record.chargeGiftIsHadShow) return false;
    const std::int64_t now = EventCalendar::Now();
    // The start is derived from the stored end. A gift begun at 23:10 ends at 00:10; at 00:05 the
    // start's midnight is yesterday's, so the gift no longer counts although five minutes remain.
    const std::int64_t started = record.chargeGfitEndTimeStamp - kChargeGiftSeconds;
    return EventCalendar::LocalMidnight(started) == EventCalendar::LocalMidnight(now);
}

bool WinningStreakController::ChargeGiftIsHadPop() const { return ChargeGiftIsHadShow() && Record().chargeGiftIsHadPop; }

void WinningStreakController::SetChargeGiftIsHadPop(bool popped) {
    Record().chargeGiftIsHadPop = popped;
    Record().SaveData();
}

void WinningStreakController::UpdateChargeGiftData() {
    // A second loss on the same day stops here, so the first loss's end time stands.
    if (!IsOpen() || ChargeGiftIsHadShow() || Lv() != 0) return;
    WinningStreakSaveData& record = Record();
    record.chargeGiftIsHadPop = false;
    record.chargeGiftIsHadShow = true;
    record.chargeGfitEndTimeStamp = EventCalendar::Now() + kChargeGiftSeconds;
    record.SaveData();
}

bool WinningStreakController::IsTimeEnd() const {
    // The comparison is strict, so the offer still holds in the second equal to the end stamp.
    return ChargeGiftIsHadShow() && Record().chargeGfitEndTimeStamp < EventCalendar::Now();
}

bool WinningStreakController::IsShowChargeGiftEnter() const {
    // The null check has to precede the dereference in CheckCanBuy below.
    if (IsTimeEnd() || chargeShopCfg == nullptr) return false;
    return ChargeGiftIsHadShow() && ShopController::instance().CheckCanBuy(*chargeShopCfg) && IsOpen();
}

bool WinningStreakController::IsCanPopUp() const { return IsShowChargeGiftEnter() && !ChargeGiftIsHadPop(); }

// The old end stamp may stay, since ChargeGiftIsHadShow tests the flag before using it. isOpenView
// is kept too, so the badge does not return with a new day.
void WinningStreakController::OnSecondDay() {
    QuenraLogger::Log("重置数据 连胜充能");
    WinningStreakSaveData& record = Record();
    record.chargeGiftIsHadPop = false;
    record.chargeGiftIsHadShow = false;
    record.SaveData();
}

void WinningStreakController::OpenChargeGiftPage(std::shared_ptr<UIVo> vo) {
    OpenPageByName(UIConfig::UIGiftWinningStreakChargePage, std::move(vo));
    // Set before PublishBadge, which reads this flag to turn the badge off.
    Record().isOpenView = true;
    Record().SaveData();
    PublishBadge();
}

void WinningStreakController::OnOpenChargePage(const std::any& payload) {
    // The pointer form of any_cast gives null on a payload of another type instead of throwing,
    // and the page then opens with no data.
    const auto* vo = std::any_cast<std::shared_ptr<UIVo>>(&payload);
    OpenChargeGiftPage(vo ? *vo : nullptr);
}

// Reports the level as it stands now, so callers change the record first.
void WinningStreakController::SendEvent() const { GameTrackEvent::TrackEvent("Winning", {{"Rank", Lv()}}); }

void WinningStreakController::PublishBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::WinningstreakBtn;
    badge.has = !Record().isOpenView;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
