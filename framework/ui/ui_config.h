/*
 * Gives callers fixed constants for page names and one lookup that turns them into ids. A caller
 * passes a constant to GetId and hands the id to the page manager; in between, the festival
 * callbacks installed by SetFestivalState can change which id comes back. The class has only
 * static members, so it is used without an object, and the callbacks are shared by the whole
 * program. Ids of festival-dependent pages should be asked for at each opening, since a stored one
 * can outlive the festival it was chosen for.
 */
#pragma once

#include <functional>
#include <string_view>

namespace Orvane {

// The kind of festival event on (filled by the festival controller through the seam below).
enum class FestivalType { None = 0, Christmas = 1, Valentine = 2 };

// Page names and their ids. Features open pages by name: GetId turns the name into
// the id the page manager opens.
class UIConfig {
public:
    // Each array's name and text match. Being constexpr static members they are implicitly inline,
    // so many sources can include the header without a separate definition. A mistyped constant
    // fails to compile, while a mistyped literal passed to GetId just gives 0.
    static constexpr char UILobbyPage[] = "UILobbyPage";
    static constexpr char UIGamePage[] = "UIGamePage";
    static constexpr char UIGMPage[] = "UIGMPage";
    static constexpr char UISettingPage[] = "UISettingPage";
    static constexpr char UIReviewPage[] = "UIReviewPage";
    static constexpr char UITipsPage[] = "UITipsPage";
    // GetId compares whole names, so this one is looked up apart from UITipsPage and needs its own
    // id.
    static constexpr char UITipsPage2[] = "UITipsPage2";
    static constexpr char UITipsCollectionPage[] = "UITipsCollectionPage";
    static constexpr char UIGuidePage[] = "UIGuidePage";
    static constexpr char UILanguagePage[] = "UILanguagePage";
    static constexpr char UIColorPage[] = "UIColorPage";
    // UILayer compares a page's class name with this same text, as its own literal, to give the
    // page the fixed order 599.
    static constexpr char UILoadingPage[] = "UILoadingPage";
    // In the Christmas pairs: 10101 while Christmas is open, 1010 otherwise.
    static constexpr char UILoadingScenePage[] = "UILoadingScenePage";
    static constexpr char UITipsConfirmPage[] = "UITipsConfirmPage";
    static constexpr char UIGamePausePage[] = "UIGamePausePage";
    static constexpr char UIGameWinPage[] = "UIGameWinPage";
    // Unlike the pause and win pages, the fail page has no Christmas pair, so its id does not
    // follow the festival.
    static constexpr char UIGameFailPage[] = "UIGameFailPage";
    static constexpr char UIGameRevivePage[] = "UIGameRevivePage";
    static constexpr char UIGameWinTurnTablePage[] = "UIGameWinTurnTablePage";
    static constexpr char UIGetCoinPage[] = "UIGetCoinPage";
    static constexpr char UIGamePropPage[] = "UIGamePropPage";
    static constexpr char UIGameStartPage[] = "UIGameStartPage";
    static constexpr char UIGameFailPage_WinningStreak[] = "UIGameFailPage_WinningStreak";
    static constexpr char UIGameBackTipsPage[] = "UIGameBackTipsPage";
    static constexpr char UIRewardPage[] = "UIRewardPage";
    static constexpr char UIRewardUnlockGetPage[] = "UIRewardUnlockGetPage";
    static constexpr char UIRewardSkinPage[] = "UIRewardSkinPage";
    static constexpr char UIRewardSwitchAdCardPage[] = "UIRewardSwitchAdCardPage";
    // Gives 3004 with no festival open, 30041 at Christmas and 30042 at Valentine, unless the
    // fixed table holds the name, as that is searched first.
    static constexpr char FestivalPage[] = "FestivalPage";
    static constexpr char UISkinPage[] = "UISkinPage";
    static constexpr char UICollectPage[] = "UICollectPage";
    static constexpr char UIHomeChangeAreaPage[] = "UIHomeChangeAreaPage";
    static constexpr char UIHomeShowPage[] = "UIHomeShowPage";
    static constexpr char UIShopPage[] = "UIShopPage";
    static constexpr char UIGiftPackStarterPage[] = "UIGiftPackStarterPage";
    static constexpr char UIGiftPackNoAdPage[] = "UIGiftPackNoAdPage";
    static constexpr char UIDepositPage[] = "UIDepositPage";
    static constexpr char UIDailyBonusPage[] = "UIDailyBonusPage";
    static constexpr char UINoAdPackPage[] = "UINoAdPackPage";
    static constexpr char UIGiftWinningStreakChargePage[] = "UIGiftWinningStreakChargePage";
    static constexpr char UIGiftUnlimitSupplyPage[] = "UIGiftUnlimitSupplyPage";
    static constexpr char UIGiftPackUpgradePage[] = "UIGiftPackUpgradePage";
    static constexpr char UIGiftRechargeRebatePage[] = "UIGiftRechargeRebatePage";
    static constexpr char UIGiftSweetKitchenPage1[] = "UIGiftSweetKitchenPage1";
    static constexpr char UIGiftSweetKitchenPage2[] = "UIGiftSweetKitchenPage2";
    static constexpr char UIDailySignPage[] = "UIDailySignPage";
    static constexpr char UIWeeklyTaskPage[] = "UIWeeklyTaskPage";
    static constexpr char UIWeeklyTaskTipsPage[] = "UIWeeklyTaskTipsPage";
    // The names ending in 1 and 2 are independent entries; GetId does not choose between them, so
    // the caller picks the one it means.
    static constexpr char UIPassPage1[] = "UIPassPage1";
    static constexpr char UIPassShopPage1[] = "UIPassShopPage1";
    static constexpr char UIPassTipsPage1[] = "UIPassTipsPage1";
    static constexpr char UIPassPage2[] = "UIPassPage2";
    static constexpr char UIPassShopPage2[] = "UIPassShopPage2";
    static constexpr char UIPassTipsPage2[] = "UIPassTipsPage2";
    static constexpr char UICollectionPersonalPage1[] = "UICollectionPersonalPage1";
    static constexpr char UICollectionPersonalPage2[] = "UICollectionPersonalPage2";
    static constexpr char UICollectionPersonalGiftPackPage[] = "UICollectionPersonalGiftPackPage";
    static constexpr char UICollectionRaceTipsPage1[] = "UICollectionRaceTipsPage1";
    static constexpr char UICollectionRaceTipsPage2[] = "UICollectionRaceTipsPage2";
    static constexpr char UICollectionRacePage1[] = "UICollectionRacePage1";
    static constexpr char UICollectionRacePage2[] = "UICollectionRacePage2";
    static constexpr char UICollectionRaceGiftPackPage1[] = "UICollectionRaceGiftPackPage1";
    static constexpr char UICollectionRaceGiftPackPage2[] = "UICollectionRaceGiftPackPage2";
    static constexpr char UIRacePage[] = "UIRacePage";
    static constexpr char UIRaceTipsPage[] = "UIRaceTipsPage";
    static constexpr char UIRaceJoinPage[] = "UIRaceJoinPage";
    static constexpr char UIBoatRacePage[] = "UIBoatRacePage";
    static constexpr char UIBoatRaceTipsPage[] = "UIBoatRaceTipsPage";
    static constexpr char UIBoatRaceJoinPage[] = "UIBoatRaceJoinPage";
    static constexpr char UIStreakActivityPage[] = "UIStreakActivityPage";
    static constexpr char UIStreakActivityTipPage[] = "UIStreakActivityTipPage";
    static constexpr char UIStreakActivityJoinPage[] = "UIStreakActivityJoinPage";
    // FestivalType has no Easter value and these names are in no Christmas pair, so opening or
    // closing a festival leaves their ids as they are.
    static constexpr char UIEasterLoginPage[] = "UIEasterLoginPage";
    static constexpr char UIEasterRulePage[] = "UIEasterRulePage";
    static constexpr char UIEasterGiftPage[] = "UIEasterGiftPage";
    static constexpr char UIEasterExchangePage[] = "UIEasterExchangePage";
    static constexpr char UIEasterLevelPage[] = "UIEasterLevelPage";
    static constexpr char UIEasterExchangeTip[] = "UIEasterExchangeTip";
    static constexpr char UIEasterEndTip[] = "UIEasterEndTip";
    static constexpr char UIEasterChallengeView[] = "UIEasterChallengeView";
    static constexpr char UIHeartPage[] = "UIHeartPage";
    static constexpr char UIByteLeftBarPage[] = "UIByteLeftBarPage";

    static constexpr int LayerTop = 3;
    static constexpr int LayerMiddle = 1;

    // The id of a page name (exact, case-sensitive); 0 for a name without a page.
    // Five pages and the festival shop read the festival state at every call.
    static int GetId(std::string_view uiName);

    // The festival controller installs its state here; until then no festival is open.
    // Cleared by the teardown.
    static void SetFestivalState(std::function<bool()> isOpen, std::function<FestivalType()> festivalType);
    // True only when the open callback says so and the kind equals the argument: with Valentine
    // open, asking for Christmas gives false. With no callbacks installed it is false for every
    // kind, None included.
    static bool IsFestivalOpen(FestivalType type);
};

}  // namespace Orvane
