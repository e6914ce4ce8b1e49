/*
 * Sets up a world in which tests can open the real pages by name. SetUp adds the page world, the
 * component classes and the language table to PiggyWorld, then installs a desktop host; Open shows
 * a page through UIManager and steps until it is up. A test that wants other advertisement answers
 * calls UseSdk again.
 */
#pragma once

#include <any>
#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/language_texts.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/anim/registration.h"
#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/widget_registration.h"
#include "shop/piggy/piggy_registration.h"
#include "shop/piggy/piggy_test_world.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane::piggy_testing {

// The piggy and free-stars pages from their shipped templates and texts, over the page
// manager, with the desktop SDK answering advertisements as `ads` says.
class PiggyPageWorld : public PiggyWorld {
protected:
    using Ads = eng::host::DesktopHostOptions::Ads;

    void SetUp() override {
        PiggyWorld::SetUp();
        world.Build(true);
        // Components are registered by name, so every set a page's template draws on has to be in
        // before Open builds that page.
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        eng::anim::RegisterComponents();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterRewardComponents();
        RegisterPiggyComponents();
        std::string error;
        auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(
            eng::assets::LoadNow("Assets/Adr/Config/Game_LanguageCfg.json", &error));
        ASSERT_TRUE(text) << error;
        GameConfig::ConfigData::game_language =
            GameConfig::BuildReader<GameConfig::Game_LanguageCfgReader>(text->Text());
        GameConfig::InstallLanguageTexts();
        LanguageManager::SetLanguageId(2);
        UseSdk(Ads::Succeed);
    }
    void TearDown() override {
        // The language table is a global, so it is dropped here rather than left for the next
        // test.
        GameConfig::ConfigData::game_language.reset();
        PiggyWorld::TearDown();
    }
    static void UseSdk(Ads ads) {
        auto options = eng::host::DesktopHostOptions::FromEnvironment();
        // The options start from the environment; clearing the path keeps a store file named there
        // out of the tests.
        options.storePath.clear();
        options.ads = ads;
        eng::host::Install(eng::host::MakeDesktopHost(options));
        // Initialised after the host is installed, and again on each swap, so that both start on
        // the new host.
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
    }
    template <typename Page>
    Page* Open(const char* name, std::any vo = {}) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().ShowView(id, std::move(vo));
        // Looked up afresh on each step, because the page may not exist yet when ShowView returns.
        // If it does not appear within the 120 allowed, or is of another class, the expectation
        // fails without stopping the test and Open returns null.
        auto page = [id] { return dynamic_cast<Page*>(UIManager::instance().GetUI(id)); };
        EXPECT_TRUE(StepUntil([&] { return page() != nullptr && Shown(name); }, 120)) << name;
        return page();
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }

    testing::PageWorld world;
};

}  // namespace Orvane::piggy_testing
