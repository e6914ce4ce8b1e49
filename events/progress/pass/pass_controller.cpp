/*
 * Runs the season pass as a state machine over one saved record: none, booked, running. A
 * one-second tick starts a booked cycle with the next theme, and ends a running one and books its
 * successor. Points earned are staged first, then moved to the level rows by a coroutine that
 * works with the track page's animations; claims and the bank save their items in one commit with
 * their marks. Purchases arrive twice, first inside the shop's grant and then as a bus event that
 * queues the chest page. Init must come before the rest, because it loads the record.
 */
#include "events/progress/pass/pass_controller.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/core/log.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/pass_purchase_listeners.h"
#include "framework/widgets/red_point.h"
#include "framework/widgets/ui_tips_page.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr char kScene[] = "Pass";
constexpr int kClaimBoxId = 3;
constexpr int kBankBoxId = 5;

GameConfig::Game_PassCfgReader* PassTable() { return GameConfig::ConfigData::game_pass.get(); }

// Equal moments are not before each other, so !Before(now, t) reads as now having reached t.
bool Before(eng::DateTime a, eng::DateTime b) { return a.Seconds() < b.Seconds(); }

// Clears the running flag however the run ends, a cancelled page animation included.
struct CostingGuard {
    bool& flag;
    explicit CostingGuard(bool& f) : flag(f) { flag = true; }
    ~CostingGuard() { flag = false; }
    CostingGuard(const CostingGuard&) = delete;
    CostingGuard& operator=(const CostingGuard&) = delete;
};

}  // namespace

PassController::PassController() {
    openPage = [](const std::string& name, std::any data, std::function<void()> ac) {
        const int id = UIConfig::GetId(name);
        if (id == 0 || !UIManager::instance().IsInited()) {
            QuenraLogger::LogError("Pass", "no page " + name);
            return;
        }
        UIManager::instance().PushView(id, std::move(data), std::move(ac));
    };
}

PassController::~PassController() {
    // Both registrations lead back to this object, so they must go before it does. HasInstance is
    // asked first because at shutdown the other singletons may already be gone.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
}

eng::DateTime PassController::Now() {
    return eng::DateTime::FromUnixSeconds(EventCalendar::Now()).value_or(eng::DateTime::Min());
}

void PassController::Save() const {
    if (passData != nullptr) passData->SaveData();
}

void PassController::Init() {
    if (auto* table = PassTable()) {
        // The highest theme in the table is where ChangeTheme wraps back to 1. Without a table the
        // limit keeps its default of 1, so the theme stays at 1.
        for (const auto* row : table->GetAll()) MaxThemeId = std::max(MaxThemeId, row->ThemeId);
    }
    passData = DataSaveManager::instance().GetData<PassData>();
    PubSubManager::instance().Register(Ev::Shop_BuyCharge, *this, PayloadHandler([this](const std::any& p) {
                                           const auto* row = std::any_cast<GameConfig::Game_ShopCfg>(&p);
                                           if (const auto* ptr = std::any_cast<GameConfig::Game_ShopCfg*>(&p))
                                               row = *ptr;
                                           if (row == nullptr) return;
                                           // CheckBuyPass sees the row of any announced purchase
                                           // and acts on the three pass ids. The chest page
                                           // follows just for a row that CompletePassPurchase
                                           // listed in unshown_, and erasing the id keeps a
                                           // repeated event from queuing it twice.
                                           CheckBuyPass(*row);
                                           if (std::erase(unshown_, row->id) > 0) BuyFinishResult(*row);
                                       }, this, 1));
    IsInitialized = passData != nullptr;
    passShopCfgs.clear();
    if (auto& shop = GameConfig::ConfigData::game_passshop) {
        for (const auto* row : shop->GetAll()) passShopCfgs.push_back(row);
    }
    if (IsInitialized) {
        // One tick runs at once, so a booking that came due while the game was closed starts
        // without waiting for the first timer second.
        MonitorTick();
        TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &PassController::MonitorTick),
                                          true);
        passData->ToLog("初始化通行证数据");
    }
    UpdateRedPoint();
}

void PassController::MonitorTick() {
    if (!IsInitialized) return;
    PassData& d = Data();
    const eng::DateTime now = Now();
    // A clock that ran ahead left its marks: a booked start further off than one booking
    // gap, or a cycle that starts in the future. Both are pulled back to what now allows.
    if (d.PassState == ::PassState::InBooking && Before(now.AddSeconds(kDay), d.BookPassStartTime)) {
        // The comparison is strict, so an ordinary booking of exactly one day is left alone. One
        // that is three days off is moved to one day from now.
        QuenraLogger::LogWarning("Pass", "booked start " + d.BookPassStartTime.ToString() + " too far ahead");
        d.BookPassStartTime = now.AddSeconds(kDay);
        Save();
    }
    if (d.PassState == ::PassState::Activated && Before(now, d.PassStartTime)) {
        // IsInCurrentCycle counts a negative age as inside the cycle, so without this a start ten
        // days ahead would keep the cycle running for 40 days from now.
        QuenraLogger::LogWarning("Pass", "cycle start " + d.PassStartTime.ToString() + " ahead of now");
        d.PassStartTime = now;
        Save();
    }
    if (d.PassState == ::PassState::InBooking && !Before(now, d.BookPassStartTime)) {
        SaveCommit commit("PassActivate");
        // The theme must move on first, because ActivatePassEvent clears and builds the rows of
        // the theme it finds.
        ChangeTheme();
        ActivatePassEvent();
        commit.End();
    } else if (d.PassState == ::PassState::Activated && !IsInCurrentCycle() && TimerUtil::HasServerTime()) {
        // only a known server time ends a cycle: a device clock set ahead must not end a paid one
        SaveCommit commit("PassCycleEnd");
        // The reset goes first: it notes PassEndTime only while the state is still Activated, and
        // it leaves the state None, which the booking then turns into InBooking.
        ResetPassCycle();
        SchedulePassForNextDay();
        commit.End();
    }
    OnTimeChane.Fire();
}

// --- queries ---

int PassController::PassTheme() const { return passData ? passData->Theme : 1; }

bool PassController::IsCanActivatePass() const {
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::Pass) &&
           (passData == nullptr || passData->PassState == ::PassState::None);
}

::PassState PassController::GetCurrentPassState() const { return passData ? passData->PassState : ::PassState::None; }

// A purchase flag counts while a cycle runs. On the booking day the flag may still be set, for
// CheckBankReward to read, but this answers false.
bool PassController::Flagged(bool flag) const {
    return passData != nullptr && passData->PassState == ::PassState::Activated && flag;
}

bool PassController::IsByPassAndActivatePass() const { return passData && Flagged(passData->IsBuyPass); }

bool PassController::IsByPassHeightAndActivatePass() const {
    return passData && Flagged(passData->IsBuyHeightPass || passData->IsBuyUpgratePass);
}

bool PassController::IsBuyUpgratePass() const { return passData && Flagged(passData->IsBuyUpgratePass); }

bool PassController::IsHasNotBuyPass() const {
    return passData == nullptr || (!passData->IsBuyPass && !passData->IsBuyHeightPass);
}

bool PassController::IsPassOnSale() const {
    // The time is checked too, because a cycle past its length stays Activated until a tick has a
    // known server time to end it.
    return GetCurrentPassState() == ::PassState::Activated && GetRemainingPassTime() > 0;
}

int PassController::GetTotalProgress() const { return passData ? passData->Level : 0; }

const ::PassProgress* PassController::GetCurrentProgress() const {
    if (passData == nullptr) return nullptr;
    for (const auto& [key, entry] : passData->ProgressDic) {
        if (entry.ThemId == passData->Theme && entry.Level == passData->Level) return &entry;
    }
    return nullptr;
}

bool PassController::CheckIsMaxLevel() const {
    auto* table = PassTable();
    if (passData == nullptr || table == nullptr) return true;
    return passData->Level >= table->GetMaxLevelByTheme(passData->Theme);
}

bool PassController::IsShowPassBtnEnter() const {
    if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::Pass) || passData == nullptr) return false;
    return passData->PassState == ::PassState::Activated ||
           (passData->PassState == ::PassState::InBooking && !passData->IsResult);
}

bool PassController::IsHaveReward() const {
    if (!IsShowPassBtnEnter()) return false;
    if (GetAllCanGetRewardCount() > 0) return true;
    const ::PassProgress* current = GetCurrentProgress();
    if (current == nullptr || CheckIsMaxLevel()) return false;
    const auto* row = Row(passData->Theme, current->Level);
    if (row == nullptr || row->Rate <= 0) return false;
    // Staged points not yet applied count as well: a row at 30 of 100 with 70 staged gives 1.0 and
    // lights the badge, although the row is not finished until the track page runs
    // CostStagintProgress.
    const int staged = passData->StagingProgress();
    return static_cast<float>(current->RateProgress + staged) / static_cast<float>(row->Rate) >= 1.0f;
}

int PassController::GetAllCanGetRewardCount() const {
    if (passData == nullptr) return 0;
    // Rewards of the N side count in every state, those of the H side while a cycle runs and a
    // product is owned. A finished row with neither side claimed therefore adds 2 for an owner.
    const bool paid = passData->PassState == ::PassState::Activated &&
                      (passData->IsBuyPass || passData->IsBuyHeightPass || passData->IsBuyUpgratePass);
    int count = 0;
    for (const ::PassProgress* entry : GetAllProgressByTheme()) {
        if (!entry->IsFinish) continue;
        if (!entry->IsNGetReward) ++count;
        if (paid && !entry->IsHGetReward) ++count;
    }
    return count;
}

std::int64_t PassController::GetRemainingPassTime() const {
    if (GetCurrentPassState() != ::PassState::Activated) return 0;
    // Goes negative once the cycle is past its length. The state check above also covers a null
    // record, which reads as None.
    return cycleDuration - (Now().Seconds() - passData->PassStartTime.Seconds());
}

std::int64_t PassController::GetRemainingCooldownTime() const {
    if (passData == nullptr) return 0;
    return passData->BookPassStartTime.Seconds() - Now().Seconds();
}

bool PassController::IsInCurrentCycle() const {
    // The end is exclusive: with the default length, the cycle is over at exactly 2592000 seconds.
    return passData != nullptr && Now().Seconds() - passData->PassStartTime.Seconds() < cycleDuration;
}

bool PassController::IsInCooldown() const { return passData != nullptr && Before(Now(), passData->BookPassStartTime); }

std::vector<int> PassController::PassLastInfo() const {
    auto& consts = GameConfig::ConfigData::game_const;
    if (!consts) return {};
    const auto* row = consts->GetById(1, false);
    return row ? row->pass_last_info : std::vector<int>{};
}

int PassController::GetBankItemId() const {
    const auto info = PassLastInfo();
    return info.empty() ? 0 : info[0];
}

int PassController::GetBankCoin() const {
    const auto info = PassLastInfo();
    if (info.size() < 3 || info[1] <= 0 || passData == nullptr) return 0;
    // Whole steps pay and the rest does not: with a step of 100 worth 5, 250 points give 250 / 100
    // * 5 = 10. The division has to come first; multiplying first would give 12.
    return passData->BankProgress() / info[1] * info[2];
}

float PassController::GetBankProgress() const {
    const auto info = PassLastInfo();
    if (info.size() < 2 || info[1] <= 0 || passData == nullptr) return 0.0f;
    return static_cast<float>(passData->BankProgress() % info[1]) / static_cast<float>(info[1]);
}

std::string PassController::GetBankProgressText() const {
    const auto info = PassLastInfo();
    if (info.size() < 2 || info[1] <= 0 || passData == nullptr) return "0/0";
    return fmt::format("{0}/{1}", passData->BankProgress() % info[1], info[1]);
}

std::vector<RewardInfo> PassController::GetRewardInfoByCfg(const GameConfig::Game_ShopCfg& shopCfg) const {
    // With IsNotUseReawrd at 0 the shop row's own reward lists apply. Otherwise the same product
    // pays by theme, so both the shop id and the current theme must match.
    if (shopCfg.IsNotUseReawrd == 0)
        return Utils::GetRewardInfo(shopCfg.RewardType, shopCfg.RewardAmount).value_or(std::vector<RewardInfo>{});
    for (const auto* row : passShopCfgs) {
        if (row->ShopId == shopCfg.id && row->Theme == PassTheme())
            return Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{});
    }
    QuenraLogger::LogError("Pass", fmt::format("no pass rewards for shop row {} in theme {}", shopCfg.id, PassTheme()));
    return {};
}

bool PassController::IsPassShopId(int chekcId) const {
    return std::find(passShopId.begin(), passShopId.end(), chekcId) != passShopId.end();
}

bool PassController::HasUIActive(const std::string& uiName) const {
    // Page names carry the theme number, so callers pass the base name: UIPassPage in theme 2 is
    // looked up as UIPassPage2.
    const int id = UIConfig::GetId(uiName + std::to_string(PassTheme()));
    return id != 0 && UIManager::instance().IsInited() && UIManager::instance().HasUIActive(id);
}

std::string PassController::GetProgressKey(int theme, int level) { return fmt::format("{}_{}", theme, level); }

std::vector<::PassProgress*> PassController::GetAllProgressByTheme() const {
    std::vector<::PassProgress*> found;
    if (passData == nullptr) return found;
    for (auto& [key, entry] : passData->ProgressDic) {
        if (entry.ThemId == passData->Theme) found.push_back(&entry);
    }
    return found;
}

const GameConfig::Game_PassCfg* PassController::Row(int theme, int level) const {
    auto* table = PassTable();
    return table ? table->GetCfgByThemIdAndLevel(theme, level) : nullptr;
}

// --- cycles ---

eng::DateTime PassController::EndedCycleEnd() const {
    // a cycle still marked running ends at its full length; a reset one kept its end
    const PassData& d = Data();
    if (d.PassState == ::PassState::Activated) return d.PassStartTime.AddSeconds(cycleDuration);
    return d.PassEndTime;
}

// Runs when the next cycle starts, not when the old one ends, so that the flags can still prove
// the bank claim on the booking day. With an end on day 30, a purchase stamped on day 29 is
// cleared, and one stamped on day 30 or later carries over.
void PassController::ClearFlagsOfEndedCycle() {
    PassData& d = Data();
    const eng::DateTime end = EndedCycleEnd();
    if (Before(d.BuyPassTime, end)) d.IsBuyPass = false;
    if (Before(d.BuyHeightPassTime, end)) d.IsBuyHeightPass = false;
    if (Before(d.BuyUpgratePassTime, end)) d.IsBuyUpgratePass = false;
}

// Uses the same end moment as ClearFlagsOfEndedCycle, so the purchases that pay the bank are the
// ones the next activation clears.
bool PassController::BoughtInEndedCycle() const {
    const PassData& d = Data();
    const eng::DateTime end = EndedCycleEnd();
    return (d.IsBuyPass && Before(d.BuyPassTime, end)) || (d.IsBuyHeightPass && Before(d.BuyHeightPassTime, end)) ||
           (d.IsBuyUpgratePass && Before(d.BuyUpgratePassTime, end));
}

void PassController::ActivatePassEvent() {
    if (!IsInitialized) {
        eng::log::Warning("通行证数据未初始化，无法激活通行证！");
        return;
    }
    PassData& d = Data();
    if (d.PassState == ::PassState::Activated && IsInCurrentCycle()) {
        QuenraLogger::Log("通行证已经在激活状态中。");
        return;
    }
    SaveCommit commit("PassActivate");
    // a product bought after the ended cycle's end (booking day, a late order) is this cycle's
    ClearFlagsOfEndedCycle();
    // Must follow the clearing of the flags: for a state still Activated, EndedCycleEnd works from
    // the old PassStartTime.
    d.PassStartTime = Now();
    d.BookPassStartTime = eng::DateTime::Min();
    // Level has to be 0 and the old rows gone before the loop. GetProgressByStep returns an
    // existing row unchanged, with its claim marks, and it lifts the level from 0 to 1 when it
    // creates row 0.
    d.Level = 0;
    d.IsResult = false;
    ClearCurThemeProgress();
    if (auto* table = PassTable()) {
        for (const auto* row : table->FindAllCffByTheme(d.Theme)) GetProgressByStep(d.Theme, row->Level);
    }
    d.PassState = ::PassState::Activated;
    d.ToLog("通行证已激活，开始新一轮30天周期");
    Save();
    commit.End();
    OnPassActive.Fire();
    UpdateRedPoint();
}

void PassController::ClearCurThemeProgress() {
    // The underscore keeps themes apart: 1_ matches 1_0 and 1_12 but not 11_2.
    const std::string prefix = std::to_string(Data().Theme) + "_";
    std::erase_if(Data().ProgressDic, [&prefix](const auto& e) { return e.first.starts_with(prefix); });
}

::PassProgress& PassController::GetProgressByStep(int theme, int level) {
    PassData& d = Data();
    const std::string key = GetProgressKey(theme, level);
    if (auto it = d.ProgressDic.find(key); it != d.ProgressDic.end()) return it->second;
    ::PassProgress entry;
    entry.ThemId = theme;
    entry.Level = level;
    // Row 0 with a Rate of 0 costs nothing, so it is finished from the start and its rewards can
    // be claimed at once. Level then moves to 1, the row where staged points begin to land.
    if (level == 0) {
        const auto* row = Row(d.Theme, 0);
        if (row != nullptr && row->Rate == 0) entry.IsFinish = true;
        if (d.Level == 0) d.Level = 1;
    }
    ::PassProgress& stored = d.ProgressDic[key] = entry;
    Save();
    return stored;
}

void PassController::SchedulePassForNextDay() {
    const eng::DateTime time = Now().AddSeconds(kDay);
    SchedulePassActivation(time);
    QuenraLogger::Log(fmt::format("已预定在 {0} 激活通行证。", time.ToString()));
}

void PassController::SchedulePassActivation(eng::DateTime activationTime) {
    if (!IsInitialized) {
        eng::log::Warning("通行证数据未初始化，无法预定激活通行证！");
        return;
    }
    if (!Before(Now(), activationTime)) {
        eng::log::Warning("预定激活时间必须在当前时间之后！");
        return;
    }
    Data().BookPassStartTime = activationTime;
    Data().PassState = ::PassState::InBooking;
    QuenraLogger::Log(fmt::format("通行证已预定在 {0} 激活。", activationTime.ToString()));
    Save();
}

void PassController::ResetPassCycle() {
    if (passData == nullptr) return;
    const eng::DateTime now = Now();
    // PassEndTime is the earlier of now and the full length, and is worked out before
    // PassStartTime is overwritten. If the end is noticed on day 32, it is still recorded as day
    // 30, so a purchase first stamped on day 31 belongs to the next cycle.
    if (Data().PassState == ::PassState::Activated)
        Data().PassEndTime = Before(now, Data().PassStartTime.AddSeconds(cycleDuration)) ? now : Data().PassStartTime.AddSeconds(cycleDuration);
    Data().PassStartTime = now;
    Data().Level = 0;
    Data().PassState = ::PassState::None;
    QuenraLogger::Log("通行证周期已重置。");
    Save();
}

void PassController::ChangeTheme() {
    if (passData == nullptr) return;
    // Goes round from 1 to MaxThemeId: with 3 themes, 1, 2, 3, 1. A saved theme above the limit
    // also returns to 1.
    Data().Theme = Data().Theme + 1 > MaxThemeId ? 1 : Data().Theme + 1;
    Save();
}

void PassController::AddStagingProgress(int rate) {
    if (passData == nullptr) return;
    PassData& d = Data();
    if (d.PassState == ::PassState::Activated) {
        d.SetStagingProgress(d.StagingProgress() + rate);
        OnStatshProgressChange.Fire();
    }
    d.SetBankProgress(d.BankProgress() + rate);
    Save();
    if (d.PassState == ::PassState::Activated) UpdateRedPoint();
}

// --- applying staged points ---

eng::Task<> PassController::CostStagintProgress(PassTrackAnims& page) {
    // Nothing suspends between this check and the guard, so two calls cannot both get in. The page
    // is held by reference across the waits and has to outlive the task.
    if (isCosting_ || passData == nullptr || PassTable() == nullptr) co_return;
    CostingGuard guard(isCosting_);
    PassData& d = Data();
    const int theme = d.Theme;
    const std::string stagedKey = std::to_string(theme);
    page.OnAnimPlay(true);
    int level = d.Level;
    // every step below takes its points off the staged ones in the same write as the row,
    // so a kill mid-way applies each point once
    while (d.StagingProgressDic[stagedKey] > 0) {
        // Read afresh on each pass. With 200 staged, a row at 30 of 100 and a next row, not the
        // top one, at 0 of 150, the first pass takes 70 and finishes its row; the second adds the
        // other 130 and the loop ends.
        const int rate = d.StagingProgressDic[stagedKey];
        const auto* row = Row(theme, level);
        if (row == nullptr) {
            QuenraLogger::LogError("Pass", fmt::format("no pass row {} of theme {}", level, theme));
            break;
        }
        const std::string key = GetProgressKey(theme, level);
        const int max = PassTable()->GetMaxLevelByTheme(theme);
        // A row already at or over its Rate has 0 remaining and finishes without taking points.
        // Staged points equal to the remainder also finish the row, since the test below is
        // strict.
        const int remaining = std::max(0, row->Rate - GetProgressByStep(theme, level).RateProgress);
        if (level < max && rate < remaining) {
            co_await page.PlayAddProgressAnim(GetProgressByStep(theme, level), rate);
            if (d.Theme != theme || d.Level != level) break;  // a new cycle began meanwhile
            // The row is fetched again after the wait, since a reference from before it may point
            // to an erased row.
            GetProgressByStep(theme, level).RateProgress += rate;
            d.StagingProgressDic[stagedKey] -= rate;
            Save();
        } else if (level < max) {
            co_await page.PlayAddProgressAnim(GetProgressByStep(theme, level), remaining);
            co_await page.PlayUpgrateAnim(d.Level, max);
            // Checked after both animations and before the writes. Stopping here leaves the points
            // staged and the new cycle's rows untouched.
            if (d.Theme != theme || d.Level != level) break;
            ::PassProgress& entry = GetProgressByStep(theme, level);
            entry.IsFinish = true;
            entry.RateProgress = row->Rate;
            // Subtracting, rather than storing a total worked out before the wait, keeps points
            // that were added during the animation.
            d.StagingProgressDic[stagedKey] -= remaining;
            level += 1;
            d.Level = level;
            Save();
            PubSubManager::instance().Publish(Ev::EventID_Pass_Upgrate, level);
            eng::log::Warning(fmt::format("升级了当前等级是{0}", level));
            GameTrackEvent::TrackEvent("Passport", {{"rank_num", level}, {"theme_id", theme}});
            co_await page.ScrollDownOrUp();
        } else {
            // the top row: any staged point finishes it and the rest has nowhere to go
            ::PassProgress& entry = GetProgressByStep(theme, level);
            entry.IsFinish = true;
            entry.RateProgress = row->Rate;
            d.StagingProgressDic[stagedKey] = 0;
            Save();
            page.OnAnimPlay(false);
            OnRealProgressChange.Fire();
        }
    }
    page.OnAnimPlay(false);
    OnRealProgressChange.Fire();
    UpdateRedPoint();
}

// --- claims and the bank ---

void PassController::GetAllReward(std::function<void()> cb, bool isN) {
    if (passData == nullptr) return;
    std::vector<::PassProgress*> taken;
    std::vector<RewardInfo> infos;
    for (::PassProgress* entry : GetAllProgressByTheme()) {
        // Takes finished rows whose mark for this side is still unset, so a repeated claim finds
        // nothing and returns before a page opens.
        if (!entry->IsFinish || (isN ? entry->IsNGetReward : entry->IsHGetReward)) continue;
        const auto* row = Row(Data().Theme, entry->Level);
        if (row == nullptr) continue;
        taken.push_back(entry);
        const auto& ids = isN ? row->NRewardType : row->GRewardType;
        const auto& counts = isN ? row->NRewardAmount : row->GRewardAmount;
        // Stops at the shorter list, so an id without a count is left out. Equal ids are merged:
        // 10 and 5 of one item become a single entry of 15.
        for (std::size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
            auto it = std::find_if(infos.begin(), infos.end(), [&](const RewardInfo& r) { return r.id == ids[i]; });
            if (it == infos.end()) {
                infos.push_back(RewardInfo{ids[i], counts[i], 0});
            } else {
                it->count += counts[i];
            }
        }
    }
    if (infos.empty()) return;
    {
        // the claim marks land with the items, before the chest page can be killed on screen
        SaveCommit commit("PassClaim");
        RewardHelper::OnRewardSaveData(infos, kScene);
        for (::PassProgress* entry : taken) (isN ? entry->IsNGetReward : entry->IsHGetReward) = true;
        Save();
        commit.End();
    }
    UpdateRedPoint();
    RewardHelper::OnRewardShowView(infos, nullptr, [cb = std::move(cb)] {
        if (cb) cb();
        PubSubManager::instance().Publish(Ev::EventID_Pass_GetAllReward);
    }, kClaimBoxId, "");
}

void PassController::CheckBankReward(std::function<void()> cb) {
    // The bank is settled once per booking: IsResult is set on either path below and cleared by
    // the next activation.
    if (passData == nullptr || Data().PassState != ::PassState::InBooking || Data().IsResult) return;
    auto vo = std::make_shared<UITipsConfirmPageVo>();
    vo->title = LanguageManager::GetLanguageTxt(65);
    vo->desc = LanguageManager::GetLanguageTxt(66);
    // The decision is made when the page closes, on the record as it is then, not as it was when
    // the page opened.
    vo->OnClosed = [this, cb = std::move(cb)] {
        PassData& d = Data();
        const auto info = PassLastInfo();
        const int step = info.size() >= 3 ? info[1] : 0;
        if (step <= 0) QuenraLogger::LogError("Pass", "pass_last_info has no positive step");
        // only a product of the ended cycle pays its bank, not one bought on the booking day
        if (step > 0 && BoughtInEndedCycle() && step < d.BankProgress()) {
            // The amount must be read before SetBankProgress(0), which would make it 0. A positive
            // step implies at least three entries, so info[0] exists.
            const std::vector<RewardInfo> infos = {RewardInfo{info[0], GetBankCoin(), 0}};
            {
                SaveCommit commit("PassBank");
                d.SetBankProgress(0);
                d.IsResult = true;
                RewardHelper::OnRewardSaveData(infos, kScene);
                Save();
                commit.End();
            }
            RewardHelper::OnRewardShowView(infos, nullptr, [] {}, kBankBoxId, "");
        } else {
            d.IsResult = true;
            Save();
        }
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
        if (cb) cb();
    };
    openPage(UIConfig::UITipsConfirmPage, std::shared_ptr<UITipsConfirmPageVo>(vo), nullptr);
}

// --- purchases ---

void PassController::MarkBuy(bool PassData::*flag, eng::DateTime PassData::*time) {
    PassData& d = Data();
    if (!(d.*flag)) {
        d.*flag = true;
        d.*time = Now();
    }
    Save();
    OnBuyPass.Fire();
    PassPurchaseListeners::Raise();
    UpdateRedPoint();
}

void PassController::CheckBuyPass(const GameConfig::Game_ShopCfg& cfg) {
    if (passData == nullptr) return;
    if (cfg.id == kPassShopId) MarkBuy(&PassData::IsBuyPass, &PassData::BuyPassTime);
    if (cfg.id == kHeightPassShopId) MarkBuy(&PassData::IsBuyHeightPass, &PassData::BuyHeightPassTime);
    if (cfg.id == kUpgratePassShopId) MarkBuy(&PassData::IsBuyUpgratePass, &PassData::BuyUpgratePassTime);
}

// First half of a purchase: sets the flag, puts the theme's rewards into the save and lists the
// id. The second half, the chest page, waits for the Shop_BuyCharge handler in Init.
void PassController::CompletePassPurchase(const GameConfig::Game_ShopCfg& cfg) {
    if (passData == nullptr || !IsPassShopId(cfg.id)) return;
    CheckBuyPass(cfg);
    // a row that keeps its own rewards is granted and shown by the shop itself
    if (cfg.IsNotUseReawrd == 0) return;
    RewardHelper::OnRewardSaveData(GetRewardInfoByCfg(cfg), kScene);
    unshown_.push_back(cfg.id);
}

void PassController::BuyFinishResult(const GameConfig::Game_ShopCfg& cfg) {
    QuenraLogger::Log("通行证核销");
    // the completion granted the rewards and set the flag inside the purchase's commit
    if (cfg.IsNotUseReawrd != 0)
        RewardHelper::AddOnRewardQueue(GetRewardInfoByCfg(cfg), cfg.id, cfg.BoxId, kScene, "");
    PubSubManager::instance().Publish(Ev::EventID_Pass_UnlockUI);
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
}

// --- pages and badge ---

void PassController::ProcedureShopPassTips(std::function<void()> cb) {
    // Data() is reached only when the state is Activated, which a null record cannot report, so
    // the order of the two tests matters.
    if (GetCurrentPassState() != ::PassState::Activated || Data().IsShowTips) {
        if (cb) cb();
        return;
    }
    OpenPassPage(std::make_shared<UIPassPageVo>(), [this] {
        OpenPassTipsPage({}, [this] {
            // Set from the tips page's own callback, so if that callback does not run, the tips
            // are offered again.
            Data().IsShowTips = true;
            Save();
        });
    });
}

void PassController::OpenThemed(const char* baseName, std::any data, std::function<void()> ac) {
    openPage(std::string(baseName) + std::to_string(PassTheme()), std::move(data), std::move(ac));
}

void PassController::OpenPassPage(std::any data, std::function<void()> ac) {
    OpenThemed("UIPassPage", std::move(data), std::move(ac));
}

void PassController::OpenPassTipsPage(std::any data, std::function<void()> ac) {
    OpenThemed("UIPassTipsPage", std::move(data), std::move(ac));
}

void PassController::OpenPassShopPage(std::any data, std::function<void()> ac) {
    OpenThemed("UIPassShopPage", std::move(data), std::move(ac));
}

// Publishes false as well as true, which is how the badge goes out after the last claim.
void PassController::UpdateRedPoint() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::Pass_Btn;
    badge.has = IsHaveReward();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
