#include "lobby/pages/lobby_pages_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "lobby/pages/daily_sign_page.h"
#include "lobby/pages/settings_pages.h"

namespace Orvane {

void RegisterLobbyPagesComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIDailySignPage>("UIDailySignPage");
    ComponentRegistry::Register<UISettingPage>("UISettingPage");
    ComponentRegistry::Register<UIReviewPage>("UIReviewPage");
    ComponentRegistry::Register<UILanguagePage>("UILanguagePage");
    ComponentRegistry::Register<UISetting>("UISetting");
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
}

}  // namespace Orvane
