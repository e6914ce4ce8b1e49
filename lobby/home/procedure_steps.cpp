/*
 * Builds the ordered lists of pop-up steps for a lobby opening, chosen by how the last level
 * ended. Building a list evaluates no rule: each step asks its feature port when the chain reaches
 * it, and answers Next when nothing is due, Page after requesting a page, or HandedOver after
 * giving the feature a callback. Many rules use up a flag or counter when they hold, so the order
 * of tests inside a step decides what is spent. Steps that take the context keep a reference to
 * it, so the context must outlive the chain that runs them.
 */
#include "lobby/home/procedure_steps.h"

#include <memory>
#include <utility>

#include "data/items/item_controller.h"
#include "data/items/item_id.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "framework/core/quenra_logger.h"
#include "lobby/home/lobby_page_vo.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/procedure_counters.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
using namespace AutoPopExit;
constexpr const char* kTag = "UILobbyPage";

template <typename Port>
Port& P() {
    return LobbyPorts::Get<Port>();
}

void Done(const char* text) { QuenraLogger::Log(kTag, text); }

using Run = std::function<StepOutcome(ProcedureChain&)>;

ProcedureStep Step(std::string name, Run run) { return {std::move(name), std::move(run)}; }

// A step that opens a page on a rule and logs "<name> Done..." on every path.
ProcedureStep Logged(const char* name, const char* done, std::function<StepOutcome()> body) {
    // The done text is kept as a bare pointer, so it has to be a string literal or something that
    // lives as long.
    return Step(name, [body = std::move(body), done](ProcedureChain&) {
        const StepOutcome outcome = body();
        Done(done);
        return outcome;
    });
}

// Hands the chain's callback to the feature; the log follows the feature's procedure.
ProcedureStep HandOver(const char* name, const char* done,
                       std::function<void(ProcedureCallback)> procedure) {
    return Step(name, [procedure = std::move(procedure), done](ProcedureChain& chain) {
        // Must be requested inside the step, since the callback is tied to the current turn. The
        // feature may call it at once: the chain then sees that the turn has moved and ignores the
        // HandedOver result.
        procedure(chain.GoOnCallback());
        Done(done);
        return StepOutcome::HandedOver;
    });
}

ProcedureStep ShopPassTips() {
    return HandOver("ProcedureShopPassTips", "ProcedureShopPassTips Done...",
                    [](ProcedureCallback cb) { P<PassQueries>().ProcedureShopPassTips(std::move(cb)); });
}
ProcedureStep StreakActPage() {
    return HandOver("ProcedureStreakActPage", "ProcedureStreakActPage Done...",
                    [](ProcedureCallback cb) { P<StreakActivityQueries>().ProcedureStreakActPage(std::move(cb)); });
}
ProcedureStep StreakActJoin() {
    return HandOver("ProcedureStreakActJoin", "ProcedureStreakActJoin Done...",
                    [](ProcedureCallback cb) { P<StreakActivityQueries>().ProcedureStreakActJoin(std::move(cb)); });
}
ProcedureStep EasterActLogin() {
    // The logged name differs from the step name; the chain's list of run steps holds the step
    // name.
    return HandOver("ProcedureEasterActLogin", "ProcedureEasterLogin Done...",
                    [](ProcedureCallback cb) { P<EasterActQueries>().ProcedureEasterLogin(std::move(cb)); });
}

ProcedureStep UnlockSkin(const ProcedureContext& c) {
    return Logged("ProcedureUnlockSkin", "ProcedureUnlockSkin Done...", [&c] {
        auto& skin = P<SkinQueries>();
        const int id = skin.GetCacheSkinId();
        if (id <= 0) return StepOutcome::Next;
        // Cleared before the page opens, so one cached skin is shown once; an id of 0 or less
        // means none is waiting.
        skin.ClearCacheSkinId();
        auto vo = std::make_shared<UIRewardSkinPageVo>();
        vo->skinId = id;
        c.openPage("UIRewardSkinPage", std::move(vo));
        return StepOutcome::Page;
    });
}

ProcedureStep Turntable(const ProcedureContext& c) {
    return Logged("ProcedureTurntable", "ProcedureTurntable Done...", [&c] {
        auto& t = P<TurntableQueries>();
        if (!t.IsAutoPop()) return StepOutcome::Next;
        t.ClearCollectTurntableIdsDic();
        // The collected ids and the auto-pop flag are dealt with before the page request, so they
        // are spent even if no page appears.
        t.SetAutoPop();
        c.openPage("UIGameWinTurnTablePage", std::make_shared<UIVo>());
        return StepOutcome::Page;
    });
}

ProcedureStep DailySign(const ProcedureContext& c) {
    return Step("ProcedureDailySign", [&c](ProcedureChain&) {
        const auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
        // True when the player comes back from a level or has logged in more than once today. On
        // the first login of the day with no level played, the step passes. Missing player data
        // counts as not logged in again.
        const bool launched = c.exitType != LevelExitType::None || (player && player->today_login_time > 1);
        auto& sign = P<DailySignQueries>();
        if (!(launched && sign.IsShowDailySign() && sign.IsCanGetAward())) return StepOutcome::Next;
        c.openPage("UIDailySignPage", {});
        return StepOutcome::Page;
    });
}

ProcedureStep Christmas(const ProcedureContext& c) {
    return Step("ProcedureChristmas", [&c](ProcedureChain&) {
        auto& f = P<FestivalQueries>();
        if (!(f.IsPopup() && f.IsShow())) return StepOutcome::Next;
        f.SetIsPopup(true);
        f.FestivalTaEvent("2");
        c.openPage("FestivalPage", {});
        return StepOutcome::Page;
    });
}

ProcedureStep ChristmasCleanmode(const ProcedureContext& c) {
    return Step("ProcedureChristmas_Cleanmode", [&c](ProcedureChain&) {
        auto& f = P<FestivalQueries>();
        // The counter is asked last on purpose: the && stops earlier when the festival is closed
        // or hidden, so only qualifying returns count. The page opens at the 1st, 6th, 11th and so
        // on.
        if (!(f.IsOpen() && f.IsShow() && CheckAutoPopExit("christmas_auto_exit", 5))) return StepOutcome::Next;
        f.FestivalTaEvent("3");
        c.openPage("FestivalPage", {});
        return StepOutcome::Page;
    });
}

ProcedureStep Race(const ProcedureContext& c) {
    return Logged("ProcedureRace", "ProcedureRace Done...", [&c] {
        auto& r = P<RaceQueries>();
        // after midnight a race that ended in time still shows its result
        if (!r.IsShowUI() && !r.IsResultPending()) return StepOutcome::Next;
        // A joined race gets its rank refreshed before the completion check below.
        if (r.IsJoin()) r.UpdateRank();
        // the page plays the result it is opened for: only a race that has ended has one
        if (!r.CheckRaceComplete()) return StepOutcome::Next;
        GameTrackEvent::TrackEvent("Event_Enter01", {{"path", 2}, {"theme_id", r.TopicId()}});
        auto vo = std::make_shared<UIRacePageVo>();
        vo->state = 2;
        c.openPage(r.TopicId() == 2 ? "UIBoatRacePage" : "UIRacePage", std::move(vo));
        return StepOutcome::Page;
    });
}

ProcedureStep CollectionPersonal() {
    return Logged("ProcedureCollectionPersonal", "ProcedureCollectionPersonal Done...", [] {
        auto& e = P<CollectionPersonalQueries>();
        if (!e.IsOpen()) return StepOutcome::Next;
        // The flags are tried in order and only the first that holds is acted on, so when both
        // hold the win case is left for a later opening.
        if (e.IsAutoPop()) {
            e.SetAutoPop();
        } else if (e.IsAutoPopWin()) {
            // Restarts the count that CollectionPersonalExit uses, so after this page its reminder
            // comes at the fifth qualifying exit from now.
            SetAutoPopExit("cp_reward_auto_exit", 0);
        } else {
            return StepOutcome::Next;
        }
        e.OpenPageUI();
        return StepOutcome::Page;
    });
}

ProcedureStep CollectionPersonalExit() {
    return Logged("ProcedureCollectionPersonalExit", "ProcedureCollectionPersonalExit Done...", [] {
        auto& e = P<CollectionPersonalQueries>();
        // Shares its key with CollectionPersonal. The first qualifying call only counts 1, and the
        // page opens when the count reaches 5.
        if (!(e.IsOpen() && e.HasReward() && CheckAutoPopExitNoFirst("cp_reward_auto_exit", 5)))
            return StepOutcome::Next;
        e.OpenPageUI();
        return StepOutcome::Page;
    });
}

ProcedureStep CollectionPersonalGiftExit() {
    return Logged("ProcedureCollectionPersonalGiftExit", "ProcedureCollectionPersonalGiftExit Done...", [] {
        auto& e = P<CollectionPersonalQueries>();
        // Has its own key, so the gift page and the reward page count separately. Unlike the
        // reward page, it opens at the very first qualifying return.
        if (!(e.IsOpen() && e.IsShowGift() && CheckAutoPopExit("collection_personal_auto_exit", 5)))
            return StepOutcome::Next;
        e.OpenGiftPageUI(0);
        return StepOutcome::Page;
    });
}

ProcedureStep CollectionRace() {
    return Logged("ProcedureCollectionRace", "ProcedureCollectionRace Done...", [] {
        auto& e = P<CollectionRaceQueries>();
        if (!e.IsOpen()) return StepOutcome::Next;
        // Each pop flag is spent alone: with both set, this opening uses the first and a later one
        // the second. A finished result opens the page as well, but no flag is set for it here.
        if (e.IsAutoPop1()) {
            e.SetAutoPop1();
        } else if (e.IsAutoPop2()) {
            e.SetAutoPop2();
        } else if (!e.IsShowFinishResult()) {
            return StepOutcome::Next;
        }
        e.OpenPageUI(2);
        return StepOutcome::Page;
    });
}

ProcedureStep CollectionRaceGiftExit() {
    return Logged("ProcedureCollectionRaceGiftExit", "ProcedureCollectionRaceGiftExit Done...", [] {
        auto& e = P<CollectionRaceQueries>();
        // Counts only while the event is open and its gift is on show; a return without the gift
        // neither advances nor resets the counter.
        if (!(e.IsOpen() && e.IsShowGift() && CheckAutoPopExit("collection_race_auto_exit", 5)))
            return StepOutcome::Next;
        e.OpenGiftPageUI(0);
        return StepOutcome::Page;
    });
}

ProcedureStep GiftWinningStreakCharge() {
    return Logged("ProcedureGiftWinningStreakCharge", "ProcedureGiftWinningStreakCharge Done...", [] {
        auto& w = P<WinningStreakQueries>();
        if (!w.IsCanPopUp()) return StepOutcome::Next;
        w.OpenChargeGiftPage();
        // Recorded after the open request, whether or not a page really appeared.
        w.SetChargeGiftIsHadPop(true);
        return StepOutcome::Page;
    });
}

ProcedureStep UnlimitSupplyExit() {
    return Logged("ProcedureUnlimitSupplyExit", "ProcedureUnlimitSupplyExit Done...", [] {
        auto& u = P<UnlimitSupplyQueries>();
        // The same rhythm as the gift pages: the first qualifying return, then every fifth after
        // it.
        if (!(u.IsShowUnlimitSupplyEnter() && CheckAutoPopExit("unlimit_supply_auto_exit", 5)))
            return StepOutcome::Next;
        u.OpenUnlimitSupplyPage();
        return StepOutcome::Page;
    });
}

ProcedureStep RechargeRebateWin() {
    return Logged("ProcedureRechargeRebateWin", "ProcedureRechargeRebateWin Done...", [] {
        auto& r = P<RechargeRebateQueries>();
        // Creates the key on its first qualifying win, which also stops RechargeRebateExit from
        // opening. From a stored 0 the page comes at the fifth qualifying win.
        if (!(r.IsOpen() && CheckAutoPopExitNoFirst("recharge_rebate_auto_exit", 5))) return StepOutcome::Next;
        r.OpenRechargeRebatePage();
        return StepOutcome::Page;
    });
}

ProcedureStep RechargeRebateExit() {
    return Logged("ProcedureRechargeRebateExit", "ProcedureRechargeRebateExit Done...", [] {
        auto& r = P<RechargeRebateQueries>();
        // Here the key's mere existence is the mark, whatever its value, so this opens once at
        // most while the key stays stored. Writing 0 below both sets that mark and starts the
        // count for RechargeRebateWin.
        if (!(r.IsOpen() && !HasAutoPopExit("recharge_rebate_auto_exit"))) return StepOutcome::Next;
        SetAutoPopExit("recharge_rebate_auto_exit", 0);
        r.OpenRechargeRebatePage();
        return StepOutcome::Page;
    });
}

ProcedureStep Pig(const ProcedureContext& c) {
    return Logged("ProcedurePig", "ProcedurePig Done...", [&c] {
        auto& d = P<DepositQueries>();
        // The first opening after the unlock wins over the auto-pop flag. That flag is not touched
        // in this branch, so it can still open the page on a later return.
        if (SystemUnlock::IsSystemUnlock(SystemUnlockType::Pig) &&
            !SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Pig)) {
            SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Pig);
        } else if (d.IsAutoPop()) {
            d.SetAutoPop();
        } else {
            return StepOutcome::Next;
        }
        auto vo = std::make_shared<UIDepositPageVo>();
        vo->openTrackEvent = 1;
        c.openPage("UIDepositPage", std::move(vo));
        return StepOutcome::Page;
    });
}

ProcedureStep PigExit(const ProcedureContext& c) {
    return Logged("ProcedurePigExit", "ProcedurePigExit Done...", [&c] {
        // Tested before counting, so returns with too little in the piggy bank do not count
        // towards the third.
        if (!P<DepositQueries>().IsFillToShow()) return StepOutcome::Next;
        AddAutoPopExit("pig_auto_exit", 1);
        // Reaching 3 also resets the count to 0, so the next page needs three more qualifying
        // returns.
        if (!IsAutoPopExit("pig_auto_exit", 3)) return StepOutcome::Next;
        auto vo = std::make_shared<UIDepositPageVo>();
        vo->openTrackEvent = 1;
        c.openPage("UIDepositPage", std::move(vo));
        return StepOutcome::Page;
    });
}

// The level rule with the step's unlock kind and offset; sets the mark when it uses it.
// A build level's win leaves the player's level where it was: it is no new level for the rule,
// which would otherwise hold again at every build win on a level that was due.
bool OfferLevelDue(SystemUnlockType kind, int offset) {
    if (LevelController::instance().CurLevelType() != LevelType::Normal) return false;
    // With unlock level 10 and offset 1 the rule holds at level 11 while unmarked, then at 19, 27
    // and so on.
    const OfferLevelRule rule =
        EvaluateOfferLevelRule(LevelController::instance().LevelId(), SystemUnlock::GetSystemUnlockLevel(kind),
                               offset, SystemUnlock::IsSystemUnlockCache(kind));
    // The mark is set before the caller knows whether it has a page to open.
    if (rule.setMark) SystemUnlock::SetSystemUnlockCache(kind);
    return rule.holds;
}

ProcedureStep StartPack(const ProcedureContext& c) {
    return Logged("ProcedureStartPack", "ProcedureStartPack Done...", [&c] {
        // This may set the mark even when neither pack is available below; the next chance is then
        // eight levels later.
        if (!OfferLevelDue(SystemUnlockType::GiftPackStarter, 1)) return StepOutcome::Next;
        auto& shop = P<ShopQueries>();
        // The starter pack takes precedence; the upgrade pack is offered only when the starter is
        // not on show.
        if (shop.IsShowStarterGiftPack()) {
            c.openPage("UIGiftPackStarterPage", {});
        } else if (shop.IsShowUpgradeGiftPack()) {
            c.openPage("UIGiftPackUpgradePage", {});
        } else {
            return StepOutcome::Next;
        }
        return StepOutcome::Page;
    });
}

ProcedureStep NoAds(const ProcedureContext& c) {
    return Logged("ProcedureNoAds", "ProcedureNoAds Done...", [&c] {
        // The order matters: when IsNotAD holds, OfferLevelDue is not called and the unlock mark
        // stays as it is. Offset 2 puts this page one level after the starter pack's wherever both
        // share an unlock level.
        if (P<ShopQueries>().IsNotAD() || !OfferLevelDue(SystemUnlockType::NoAds, 2)) return StepOutcome::Next;
        c.openPage("UINoAdPackPage", std::make_shared<UIVo>());
        return StepOutcome::Page;
    });
}

ProcedureStep SwitchAdsCard(const ProcedureContext& c) {
    return Logged("ProcedureSwitchAdsCard", "ProcedureSwitchAdsCard Done...", [&c] {
        auto& items = ItemController::instance();
        const int coins = items.GetItemCount(static_cast<int>(ItemId::Coin));
        // Whole cards only: 95 coins give 3 cards, and fewer than 30 coins give none and end the
        // step.
        const int cards = coins / 30;
        if (cards <= 0) return StepOutcome::Next;
        // Takes the full coin count, not just the multiple of 30, so with 95 coins all 95 go and 3
        // cards arrive.
        items.UseItem(static_cast<int>(ItemId::Coin), coins, "Transform");
        items.AddItem(static_cast<int>(ItemId::UniversalCard), cards, "Transform");
        auto vo = std::make_shared<UIRewardSwitchAdCardPageVo>();
        // The page gets the amounts computed before the exchange, since the inventory no longer
        // holds them.
        vo->num1 = coins;
        vo->num2 = cards;
        vo->itemId1 = static_cast<int>(ItemId::Coin);
        vo->itemId2 = static_cast<int>(ItemId::UniversalCard);
        c.openPage("UIRewardSwitchAdCardPage", std::move(vo));
        return StepOutcome::Page;
    });
}

// Never holds.
ProcedureStep SweetKitchen() {
    return Step("ProcedureSweetKitchen", [](ProcedureChain&) { return StepOutcome::Next; });
}

}  // namespace

std::vector<ProcedureStep> NoneChain(const ProcedureContext& c) {
    // List order is running order, and a step that opens a page holds back all later ones until
    // the panels are closed. The card exchange comes last, after every offer and event has had its
    // turn.
    return {ShopPassTips(),          StreakActPage(),          StreakActJoin(),      DailySign(c),
            Christmas(c),            Race(c),                  CollectionPersonal(), CollectionRace(),
            GiftWinningStreakCharge(), Pig(c),                 SweetKitchen(),       EasterActLogin(),
            UnlimitSupplyExit(),     CollectionPersonalGiftExit(), CollectionRaceGiftExit(), RechargeRebateExit(),
            SwitchAdsCard(c)};
}

std::vector<ProcedureStep> WinChain(const ProcedureContext& c) {
    // Starts with what the win itself earned, the skin and the turntable. StartPack and NoAds
    // appear only in this chain, as their rule depends on the level reached.
    return {UnlockSkin(c),     Turntable(c),     ShopPassTips(), StreakActPage(),   StreakActJoin(),
            DailySign(c),      Race(c),          CollectionPersonal(), CollectionRace(), StartPack(c),
            NoAds(c),          Pig(c),           SweetKitchen(), EasterActLogin(),  RechargeRebateWin()};
}

std::vector<ProcedureStep> ExitChain(const ProcedureContext& c) {
    // Leads with the counted piggy and reward reminders. The race and the uncounted Pig step are
    // left out, so their flags wait for another kind of opening.
    return {PigExit(c),          CollectionPersonalExit(),    GiftWinningStreakCharge(), SweetKitchen(),
            EasterActLogin(),    StreakActPage(),             DailySign(c),              UnlimitSupplyExit(),
            CollectionPersonalGiftExit(), CollectionRaceGiftExit(), RechargeRebateExit()};
}

// ChainFor never picks this one; a caller has to ask for it directly.
std::vector<ProcedureStep> OutCleanChain(const ProcedureContext& c) { return {ChristmasCleanmode(c)}; }

// Belongs to none of the chains above. It opens the weekly task page once after the unlock: the
// unlock cache is the mark, and it is set right after the page request.
ProcedureStep ProcedureWeeklyTask(const ProcedureContext& c) {
    return Logged("ProcedureWeeklyTask", "ProcedureWeeklyTask Done...", [&c] {
        if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::WeeklyTask) ||
            SystemUnlock::IsSystemUnlockCache(SystemUnlockType::WeeklyTask))
            return StepOutcome::Next;
        c.openPage("UIWeeklyTaskPage", std::make_shared<UIVo>());
        SystemUnlock::SetSystemUnlockCache(SystemUnlockType::WeeklyTask);
        return StepOutcome::Page;
    });
}

std::vector<ProcedureStep> ChainFor(LevelExitType exitType, const ProcedureContext& context) {
    switch (exitType) {
        case LevelExitType::Win: return WinChain(context);
        // A failed level and an abandoned one get the same steps.
        case LevelExitType::Fail:
        case LevelExitType::Exit: return ExitChain(context);
        // Leaves the switch for the NoneChain below, which also catches a value outside the enum.
        // With no default label, compilers can warn when a new exit type is not handled.
        case LevelExitType::None: break;
    }
    return NoneChain(context);
}

}  // namespace Orvane
