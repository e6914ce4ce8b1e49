/*
 * Registers the home screen's event buttons with the component registry under string names and
 * declares which of their members a template may fill. RegisterEventButtonComponents has to run
 * before a template that uses these names is instantiated. The registered string is the same as
 * the class name in each case, and the field lines that follow a class belong to it or to its
 * base.
 */
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "lobby/home/event_buttons.h"

namespace Orvane {

void RegisterEventButtonComponents() {
    using eng::ComponentRegistry;
    // The name is a plain string, while the field lines name real members. Renaming a member
    // therefore fails to compile until its line is changed, but renaming a class leaves the string
    // as it was.
    ComponentRegistry::Register<HomePigBtn>("HomePigBtn");
    ENG_TEMPLATE_FIELD(HomePigBtn, progressImg);
    ENG_TEMPLATE_FIELD(HomePigBtn, countDownText);
    ComponentRegistry::Register<HomeWinningStreakChargeBtn>("HomeWinningStreakChargeBtn");
    ENG_TEMPLATE_FIELD(HomeWinningStreakChargeBtn, countDownText);
    ComponentRegistry::Register<HomeGiftPackStarterBtn>("HomeGiftPackStarterBtn");
    ENG_TEMPLATE_FIELD(HomeGiftPackStarterBtn, shopId);
    ENG_TEMPLATE_FIELD(HomeGiftPackStarterBtn, countDownText);
    ComponentRegistry::Register<HomeGiftPackUpgradeBtn>("HomeGiftPackUpgradeBtn");
    ENG_TEMPLATE_FIELD(HomeGiftPackUpgradeBtn, text);
    ComponentRegistry::Register<HomeNoAdsBtn>("HomeNoAdsBtn");
    ENG_TEMPLATE_FIELD(HomeNoAdsBtn, text);
    ComponentRegistry::Register<HomeUnlimitSuppleBtn>("HomeUnlimitSuppleBtn");
    ENG_TEMPLATE_FIELD(HomeUnlimitSuppleBtn, countDownText);
    // Has no field lines of its own, so nothing further is declared for it here.
    ComponentRegistry::Register<HomeRechargeRebateBtn>("HomeRechargeRebateBtn");
    ComponentRegistry::Register<HomePassPackBtn>("HomePassPackBtn");
    ENG_TEMPLATE_FIELD(HomePassPackBtn, countDownText);
    ENG_TEMPLATE_FIELD(HomePassPackBtn, themeObj);
    ComponentRegistry::Register<HomeTurntableBtn>("HomeTurntableBtn");
    ENG_TEMPLATE_FIELD(HomeTurntableBtn, progressImg);
    ENG_TEMPLATE_FIELD(HomeTurntableBtn, progressText);
    ENG_TEMPLATE_FIELD(HomeTurntableBtn, tipTran);
    ENG_TEMPLATE_FIELD(HomeTurntableBtn, tipBubbleRect);
    ENG_TEMPLATE_FIELD(HomeTurntableBtn, tipText);
    ComponentRegistry::Register<HomeRaceBtn>("HomeRaceBtn");
    ENG_TEMPLATE_FIELD(HomeRaceBtn, countDownText);
    ENG_TEMPLATE_FIELD(HomeRaceBtn, rankTran);
    // Order matters in these two lists: entry 0 of rankObjs is shown for rank 1, and entry 0 of
    // topicUI for topic 1.
    ENG_TEMPLATE_FIELD(HomeRaceBtn, rankObjs);
    ENG_TEMPLATE_FIELD(HomeRaceBtn, topicUI);
    ComponentRegistry::Register<HomePassBtn>("HomePassBtn");
    ENG_TEMPLATE_FIELD(HomePassBtn, time_text);
    ENG_TEMPLATE_FIELD(HomePassBtn, progressImg);
    ENG_TEMPLATE_FIELD(HomePassBtn, A_Text);
    ENG_TEMPLATE_FIELD(HomePassBtn, openTran);
    ENG_TEMPLATE_FIELD(HomePassBtn, themeTrans);
    // The base has field lines but no Register call. Its fields serve the personal and race
    // buttons registered below, which add none of their own.
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, themeTrans);
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, countDownText);
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, tipsTran);
    // Entry 0 is the background shown when a reward is waiting, entry 1 the one shown when there
    // is none; swapping them swaps the two looks.
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, tipsBgs);
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, tipsText);
    ENG_TEMPLATE_FIELD(HomeCollectionBtnBase, collectText);
    ComponentRegistry::Register<HomeCollectionPersonalBtn>("HomeCollectionPersonalBtn");
    ComponentRegistry::Register<HomeCollectionRaceBtn>("HomeCollectionRaceBtn");
    // The gift buttons do not share the collection base's fields, so they declare their own
    // countdown text beside the icon.
    ComponentRegistry::Register<HomeCollectionPersonalGiftBtn>("HomeCollectionPersonalGiftBtn");
    ENG_TEMPLATE_FIELD(HomeCollectionPersonalGiftBtn, iconImg);
    ENG_TEMPLATE_FIELD(HomeCollectionPersonalGiftBtn, countDownText);
    ComponentRegistry::Register<HomeCollectionRaceGiftBtn>("HomeCollectionRaceGiftBtn");
    ENG_TEMPLATE_FIELD(HomeCollectionRaceGiftBtn, iconImg);
    ENG_TEMPLATE_FIELD(HomeCollectionRaceGiftBtn, countDownText);
    ComponentRegistry::Register<HomeSweetKitchenBtn>("HomeSweetKitchenBtn");
    ENG_TEMPLATE_FIELD(HomeSweetKitchenBtn, countDownText);
    ENG_TEMPLATE_FIELD(HomeSweetKitchenBtn, openTran);
    ENG_TEMPLATE_FIELD(HomeSweetKitchenBtn, themeTrans);
    ComponentRegistry::Register<HomeChristmasBtn>("HomeChristmasBtn");
    // The two are alternatives: UpdateUI shows festival during the activity and normal outside it.
    // Init loads the decoration under festival if it has no children yet.
    ENG_TEMPLATE_FIELD(HomeChristmasBtn, festival);
    ENG_TEMPLATE_FIELD(HomeChristmasBtn, normal);
    ComponentRegistry::Register<HomeStreakActivityBtn>("HomeStreakActivityBtn");
    ENG_TEMPLATE_FIELD(HomeStreakActivityBtn, time_text);
    ENG_TEMPLATE_FIELD(HomeStreakActivityBtn, progressImg);
    // Spelled with a capital C, unlike the countdown fields of the other buttons; the line has to
    // follow the member's spelling.
    ENG_TEMPLATE_FIELD(HomeStreakActivityBtn, CountDownText);
    ENG_TEMPLATE_FIELD(HomeStreakActivityBtn, A_Text);
    ComponentRegistry::Register<HomeEasterActBtn>("HomeEasterActBtn");
    ENG_TEMPLATE_FIELD(HomeEasterActBtn, countDownText);
    ENG_TEMPLATE_FIELD(HomeEasterActBtn, tipsText);
    ENG_TEMPLATE_FIELD(HomeEasterActBtn, timeText);
}

}  // namespace Orvane
