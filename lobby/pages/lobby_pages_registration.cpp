/*
 * Registers the component classes of the lobby pages by name, together with those of their members
 * that are template fields. Registration has to be done before a template using one of these names
 * is built. InstallLobbyPages puts the call into a start-up claim, ahead of the album controller's
 * Init.
 */
#include "lobby/pages/lobby_pages_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "lobby/pages/change_area_page.h"
#include "lobby/pages/collect_page.h"
#include "lobby/pages/daily_sign_page.h"
#include "lobby/pages/rank_tab.h"
#include "lobby/pages/settings_pages.h"
#include "lobby/pages/skin_page.h"

namespace Orvane {

// Each class is registered first and its fields follow directly, either listed here or through the
// class's own RegisterFields. A new component needs the same two steps if it has fields.
void RegisterLobbyPagesComponents() {
    using eng::ComponentRegistry;
    // No fields are listed for this page, because its InitEvent finds the buttons and cells by
    // their path.
    ComponentRegistry::Register<UIDailySignPage>("UIDailySignPage");
    ComponentRegistry::Register<UISettingPage>("UISettingPage");
    ComponentRegistry::Register<UIReviewPage>("UIReviewPage");
    ComponentRegistry::Register<UILanguagePage>("UILanguagePage");
    ComponentRegistry::Register<UISetting>("UISetting");
    // Each of the four settings has two members, a button and its on/off part, so another setting
    // would need a line in both groups.
    ENG_TEMPLATE_FIELD(UISetting, musicBtn);
    ENG_TEMPLATE_FIELD(UISetting, soundBtn);
    ENG_TEMPLATE_FIELD(UISetting, vibrateBtn);
    ENG_TEMPLATE_FIELD(UISetting, autoRotateBtn);
    ENG_TEMPLATE_FIELD(UISetting, musicOnOff);
    ENG_TEMPLATE_FIELD(UISetting, soundOnOff);
    ENG_TEMPLATE_FIELD(UISetting, vibrateOnOff);
    ENG_TEMPLATE_FIELD(UISetting, autoRotateOnOff);
    ComponentRegistry::Register<UIPreference>("UIPreference");
    ENG_TEMPLATE_FIELD(UIPreference, togglelist);
    ComponentRegistry::Register<UISkinPage>("UISkinPage");
    // The list widgets come as a scroller, its item and the item's child, each a component of its
    // own. Registering the scroller does not cover the other two, so each has its own line.
    ComponentRegistry::Register<SkinScroller>("SkinScroller");
    SkinScroller::RegisterFields();
    ComponentRegistry::Register<SkinItem>("SkinItem");
    ComponentRegistry::Register<SkinItemChild>("SkinItemChild");
    ComponentRegistry::Register<UICollectPage>("UICollectPage");
    ComponentRegistry::Register<CollectScroller>("CollectScroller");
    CollectScroller::RegisterFields();
    ComponentRegistry::Register<CollectItem>("CollectItem");
    ComponentRegistry::Register<CollectItemChild>("CollectItemChild");
    ComponentRegistry::Register<TabPageRank>("TabPageRank");
    ComponentRegistry::Register<HomeRankingScroller>("HomeRankingScroller");
    // Both the scroller and its item have fields here, so each needs its own RegisterFields call.
    HomeRankingScroller::RegisterFields();
    ComponentRegistry::Register<HomeRankingItem>("HomeRankingItem");
    HomeRankingItem::RegisterFields();
    ComponentRegistry::Register<UIHomeChangeAreaPage>("UIHomeChangeAreaPage");
    ComponentRegistry::Register<ChangeAreaItem>("ChangeAreaItem");
    ChangeAreaItem::RegisterFields();
    ComponentRegistry::Register<ProfileView>("ProfileView");
    // The fields are given by their exact member names, in whatever style those are written, so
    // renaming a member in ProfileView means changing its line here as well.
    ENG_TEMPLATE_FIELD(ProfileView, icon);
    ENG_TEMPLATE_FIELD(ProfileView, userid);
    ENG_TEMPLATE_FIELD(ProfileView, country);
    ENG_TEMPLATE_FIELD(ProfileView, registerT);
    ENG_TEMPLATE_FIELD(ProfileView, curLev);
    ENG_TEMPLATE_FIELD(ProfileView, txt_tips);
    ENG_TEMPLATE_FIELD(ProfileView, editNode);
    ENG_TEMPLATE_FIELD(ProfileView, editName);
    ENG_TEMPLATE_FIELD(ProfileView, btnConfirm);
    ENG_TEMPLATE_FIELD(ProfileView, btnEdit);
    ENG_TEMPLATE_FIELD(ProfileView, editClose);
}

}  // namespace Orvane
