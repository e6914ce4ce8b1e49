#pragma once

#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/language_texts.h"
#include "engine/anim/registration.h"
#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane::testing {

// The event pages as the game shows them: the page manager over the shipped templates, the
// widget, list, clip and reward-page classes, and the shipped texts in English. Call after
// the world booted; false (error set) when the texts do not load.
inline bool BuildShippedPages(PageWorld& world, std::string* error) {
    world.Build(true);
    eng::ui::RegisterListComponents();
    eng::anim::RegisterComponents();
    RegisterWidgetComponents();
    RegisterSharedWidgetComponents();
    RegisterLanguageComponents();
    RegisterRewardComponents();
    auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(
        eng::assets::LoadNow("Assets/Adr/Config/Game_LanguageCfg.json", error));
    if (!text) return false;
    GameConfig::ConfigData::game_language = GameConfig::BuildReader<GameConfig::Game_LanguageCfgReader>(text->Text());
    GameConfig::InstallLanguageTexts();
    LanguageManager::SetLanguageId(2);
    return true;
}

}  // namespace Orvane::testing
