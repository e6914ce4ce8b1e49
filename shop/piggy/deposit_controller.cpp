/*
 * Runs the piggy bank: universal cards that are used up turn into piggy coins, a full bank can be
 * broken, and a check each second resets it when its time comes. The state lives in one
 * PiggyBankData record, where CacheProcess holds progress that Sync has yet to move into
 * CurProcess. Init starts the timer and the card listener, while the getters load the record by
 * themselves if needed.
 */
#include "shop/piggy/deposit_controller.h"

#include <algorithm>

#include "data/items/item_controller.h"
#include "data/items/item_id.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/save/shop_home_records.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;
using Quenra::Utils::QuenraLogger;

constexpr EventPeriod kCycle = EventPeriod::Span(DepositController::kCycleSeconds);
constexpr float kCollectDelaySeconds = 0.5f;
constexpr float kRewardPagePollSeconds = 0.1f;

bool RewardPageShown() {
    auto& ui = UIManager::instance();
    // Before the UI manager is set up, the page counts as not shown.
    return ui.IsInited() && ui.IsShowView(UIConfig::GetId(UIConfig::UIRewardPage));
}

}  // namespace

DepositController::DepositController() = default;

DepositController::~DepositController() {
    // The timer and the bus hold callbacks into this object, so both are dropped by its id. The
    // checks cover a shutdown in which either manager went first.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

PiggyBankData& DepositController::Data() const {
    if (data == nullptr) data = DataSaveManager::instance().GetData<PiggyBankData>();
    return *data;
}

void DepositController::Init() {
    data = DataSaveManager::instance().GetData<PiggyBankData>();
    // Zero marks a record that has not started a cycle. Despite its name, the field holds the end
    // of the current cycle, not the time of the last reset.
    if (Data().LastResetTime == 0) {
        Data().LastResetTime = EventCalendar::PeriodEnd(kCycle, EventCalendar::Now());
        Data().AutoSave();
    }
    // Run once right away, so a cycle that ended while the game was closed is reset before the
    // first timer tick.
    CheckDate();
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &DepositController::CheckDate),
                                      true);
    PubSubManager::instance().Register(Ev::EventID_Item_Consume, *this,
                                       PayloadHandler(this, &DepositController::OnItemConsume));
}

// Resets the bank for either of two reasons: the midnight stamped by BreakIt has come, or the
// cycle has ended, broken or not. A bank broken at 22:00 thus opens again at the first check after
// midnight.
void DepositController::CheckDate() {
    PiggyBankData& d = Data();
    const std::int64_t now = EventCalendar::Now();
    // a stamp written while the clock ran ahead counts as reached, or the bank would stay
    // broken (or the cycle run on) for as long as the clock was ahead
    const bool brokenDayOver = d.IsBuy && d.LastTime > 0 && EventCalendar::IsDue(d.LastTime, EventPeriod::Daily(), now);
    const bool cycleOver = EventCalendar::IsDue(d.LastResetTime, kCycle, now);
    if (!brokenDayOver && !cycleOver) return;
    d.CacheProcess = 0;
    d.CurProcess = 0;
    d.IsBuy = false;
    d.LastTime = 0;
    d.LastResetTime = EventCalendar::PeriodEnd(kCycle, now);
    d.IsAutoPop = false;
    d.SaveData();
    // Published after the fields are reset and saved, so a listener that reads the bank sees the
    // new state.
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    QuenraLogger::LogWarning("猪猪刷新！");
}

void DepositController::OnItemConsume(const std::any& obj) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    // One card makes one coin, so using 3 cards adds 3.
    const auto* args = std::any_cast<Module::Race::ItemConsumeArgs>(&obj);
    if (args == nullptr || args->id != kUniversalCard || args->num <= 0) return;
    ItemController::instance().AddItem(kPiggyCoin, args->num, "AdCard");
}

void DepositController::Sync() {
    PiggyBankData& d = Data();
    // Pending progress is added and then cleared, so a second call adds nothing: 40 with 15
    // pending becomes 55 with 0.
    d.CurProcess += d.CacheProcess;
    d.CacheProcess = 0;
    d.SaveData();
}

// CanCollect is not asked here, so the caller has to ask before breaking the bank.
void DepositController::BreakIt() {
    PiggyBankData& d = Data();
    // the coins spent and the broken bank reach the store together
    SaveCommit commit("PiggyBankBreak");
    d.IsBuy = true;
    if (ItemController::instance().GetItemCount(kPiggyCoin) >= FullVal) {
        ItemController::instance().UseItem(kPiggyCoin, FullVal, "PiggyBank");
    }
    // Progress above FullVal is kept, so FullVal + 30 leaves 30, and the lower bound stops it from
    // going negative.
    d.CurProcess = std::max(0, d.CurProcess - FullVal);
    // CheckDate compares this stamp with the clock to end the broken day.
    d.LastTime = EventCalendar::NextLocalMidnight(EventCalendar::Now());
    d.SaveData();
    commit.End();
}

void DepositController::AfterCollect() {
    TimerManager::instance().Register(kCollectDelaySeconds, GetInstanceId(),
                                      TimerCallback(this, &DepositController::WaitForRewardPage), false);
}

// Looks again every 0.1 seconds while the reward page is open, each time through a new one-shot
// timer. Both home events are held back until the page has closed.
void DepositController::WaitForRewardPage() {
    if (RewardPageShown()) {
        TimerManager::instance().Register(kRewardPagePollSeconds, GetInstanceId(),
                                          TimerCallback(this, &DepositController::WaitForRewardPage), false);
        return;
    }
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    PubSubManager::instance().Publish(Ev::EventId_Home_PlayCoinCellect);
}

bool DepositController::CanCollect() const { return !Data().IsBuy && Data().CurProcess >= FullVal; }
bool DepositController::IsValid() const { return !Data().IsBuy; }
bool DepositController::IsBuy() const { return Data().IsBuy; }
int DepositController::CacheProcess() const { return Data().CacheProcess; }
int DepositController::Process() const { return Data().CurProcess; }
std::int64_t DepositController::EndResetTime() const { return Data().LastResetTime; }

bool DepositController::IsFillToShow() const {
    // Pending progress counts here but not in CanCollect: at FullVal - 10 with 10 pending this is
    // already true, while CanCollect stays false until Sync.
    return Data().CacheProcess + Data().CurProcess >= FullVal && !Data().IsBuy;
}

// True until SetAutoPop marks the pop-up as shown; the reset in CheckDate clears the mark.
bool DepositController::IsAutoPop() const { return IsFillToShow() && !Data().IsAutoPop; }

void DepositController::SetAutoPop() {
    // Repeated calls end here and cost no further save.
    if (Data().IsAutoPop) return;
    Data().IsAutoPop = true;
    Data().SaveData();
}

}  // namespace Orvane
