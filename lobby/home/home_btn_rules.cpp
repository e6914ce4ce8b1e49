/*
 * Keeps the lobby's registry of rule-driven buttons together with the rules that decide whether
 * they show. RegisterHomeBtns appends rows through RegisteHomeBtn, and a row carries a callback
 * into IsHomeBtnValid. A button keeps its own copy of the row, so HomeBtn::Refresh can ask the
 * rule again at any later time and follow the current answers of the ports and SystemUnlock. A new
 * button therefore needs both a row here and a case in the switch.
 */
#include "data/startup/system_unlock.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {
namespace {

template <typename Port>
Port& P() {
    // The port is looked up at each call and not kept, so a rule asks whichever port is installed
    // when it runs.
    return LobbyPorts::Get<Port>();
}

bool Unlocked(SystemUnlockType type) { return SystemUnlock::IsSystemUnlock(type, false); }

}  // namespace

void UILobbyPage::RegisterHomeBtns() {
    using T = HomeBtnType;
    using C = HomeBtnPlaceType;
    // Equal sort values within a column keep the order of these calls: PigBtn and
    // WinningStreakChargeBtn both have 1 on the left, and PigBtn stands first because its row
    // comes first. Moving a line can therefore reorder a column. Rows are appended without
    // clearing the list, so this must run once per list.
    RegisteHomeBtn(T::Pig, C::Left, 1, "PigBtn");
    RegisteHomeBtn(T::GiftPackStarter, C::Left, 2, "GiftPackStarterBtn");
    RegisteHomeBtn(T::GiftPackUpgrade, C::Left, 2, "GiftPackUpgradeBtn");
    RegisteHomeBtn(T::NoAds, C::Left, 3, "NoAdsBtn");
    RegisteHomeBtn(T::UnlimitSupply, C::Left, 4, "UnlimitSupplyBtn");
    RegisteHomeBtn(T::RechargeRebage, C::Left, 4, "RechargeRebateBtn");
    RegisteHomeBtn(T::PassPack, C::Left, 5, "PassPackBtn");
    RegisteHomeBtn(T::WinningStreakCharge, C::Left, 1, "WinningStreakChargeBtn");
    RegisteHomeBtn(T::Turntable, C::Right, 1, "TurntableBtn");
    RegisteHomeBtn(T::Race, C::Right, 2, "RaceBtn");
    RegisteHomeBtn(T::Pass, C::Right, 3, "PassBtn");
    RegisteHomeBtn(T::CollectionPersonal, C::Right, 4, "CollectionPersonalBtn");
    RegisteHomeBtn(T::CollectionRace, C::Right, 4, "CollectionRaceBtn");
    RegisteHomeBtn(T::CollectionPersonalGift, C::Right, 5, "CollectionPersonalGiftBtn");
    RegisteHomeBtn(T::CollectionRaceGift, C::Right, 5, "CollectionRaceGiftBtn");
    RegisteHomeBtn(T::SweetKitchen, C::Right, 5, "SweetKitchenBtn");
    RegisteHomeBtn(T::Christmas, C::Right, 6, "ChristmasBtn");
    RegisteHomeBtn(T::StreakActivity, C::Right, 7, "StreakActivityBtn");
    RegisteHomeBtn(T::EasterActivity, C::Right, 7, "EasterActBtn");
}

void UILobbyPage::RegisteHomeBtn(HomeBtnType type, HomeBtnPlaceType placeType, int sort,
                                 const std::string& assetPath) {
    // The callback captures the type alone and not the page, so a copy of the row stays usable on
    // its own.
    homeBtnInfoList.push_back({type, placeType, sort, assetPath, [type] { return IsHomeBtnValid(type); }});
}

bool UILobbyPage::IsHomeBtnValid(HomeBtnType type) {
    switch (type) {
        case HomeBtnType::Pig: return P<DepositQueries>().IsValid() && Unlocked(SystemUnlockType::Pig);
        case HomeBtnType::GiftPackStarter: return P<ShopQueries>().IsShowStarterGiftPack();
        case HomeBtnType::GiftPackUpgrade: return P<ShopQueries>().IsShowUpgradeGiftPack();
        case HomeBtnType::NoAds: return !P<ShopQueries>().IsNotAD() && Unlocked(SystemUnlockType::NoAds);
        case HomeBtnType::UnlimitSupply: return P<UnlimitSupplyQueries>().IsShowUnlimitSupplyEnter();
        case HomeBtnType::RechargeRebage: return P<RechargeRebateQueries>().IsShowRechargeRebateEnter();
        case HomeBtnType::PassPack: {
            const auto& pass = P<PassQueries>();
            // One true answer from either ByPass query hides the button, even while the pass is
            // Activated.
            return Unlocked(SystemUnlockType::Pass) && pass.GetCurrentPassState() == PassState::Activated &&
                   !pass.IsByPassHeightAndActivatePass() && !pass.IsByPassAndActivatePass();
        }
        case HomeBtnType::WinningStreakCharge: return P<WinningStreakQueries>().IsShowChargeGiftEnter();
        case HomeBtnType::Turntable: return Unlocked(SystemUnlockType::Turntable);
        case HomeBtnType::Race: return P<RaceQueries>().IsShowUI();
        case HomeBtnType::Pass: return P<PassQueries>().IsShowPassBtnEnter();
        case HomeBtnType::CollectionPersonal: return P<CollectionPersonalQueries>().IsShowUI();
        case HomeBtnType::CollectionRace: return P<CollectionRaceQueries>().IsShowUI();
        case HomeBtnType::CollectionPersonalGift: return P<CollectionPersonalQueries>().IsShowGift();
        case HomeBtnType::CollectionRaceGift: return P<CollectionRaceQueries>().IsShowGift();
        case HomeBtnType::SweetKitchen: return P<SweetKitchenQueries>().IsShowSweetKitchenEnter();
        case HomeBtnType::Christmas: return P<FestivalQueries>().IsShow();
        case HomeBtnType::StreakActivity: return P<StreakActivityQueries>().IsShowStreakActivityEnter();
        case HomeBtnType::EasterActivity: return P<EasterActQueries>().IsShowEasterActEnter();
        // Types without a row, such as Start and Profile, end here. A row registered without its
        // own case would get false too, and Refresh would keep its button hidden.
        default: return false;
    }
}

}  // namespace Orvane
