/*
 * Boots the lobby's pages for tests on top of PagesFixture's small tables and recorders. SetUp
 * builds the page world, registers the component types and loads the shipped language table; after
 * that a test calls Open to get a page, drives it with Click and reads it back with Shown, Active
 * and TextOf. Open and Click step frames themselves, so a test sees the page some frames after the
 * action.
 */
#pragma once

#include <memory>
#include <string>

#include "data/config/language_texts.h"
#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "engine/ui/text.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/pages/lobby_pages_registration.h"
#include "lobby/pages/pages_test_world.h"

namespace Orvane::testing {

// The small lobby features' pages from their shipped templates, with the shipped texts,
// opened through the page manager.
class PagesPageFixture : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        world.Build(true);
        // The component types are registered before a page is opened, because the pages are built
        // from templates that use them.
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterLobbyPagesComponents();
        std::string error;
        auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(
            eng::assets::LoadNow("Assets/Adr/Config/Game_LanguageCfg.json", &error));
        // The cast gives null both for a failed load and for an asset that is no text; either way
        // setup stops here, before text is dereferenced.
        ASSERT_TRUE(text) << error;
        GameConfig::ConfigData::game_language =
            GameConfig::BuildReader<GameConfig::Game_LanguageCfgReader>(text->Text());
        GameConfig::InstallLanguageTexts();
        LanguageManager::SetLanguageId(2);
    }
    void TearDown() override {
        GameConfig::ConfigData::game_language.reset();
        PagesFixture::TearDown();
    }
    template <typename Page>
    Page* Open(const char* name, std::any vo = {}) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().ShowView(id, std::move(vo));
        // Looked up anew at each call, since the view may appear some frames after ShowView. It is
        // null while the view is absent and also when it is not a Page.
        auto page = [id] { return dynamic_cast<Page*>(UIManager::instance().GetUI(id)); };
        // A timeout records a failure but goes on, so Open can return null and the caller has to
        // check.
        EXPECT_TRUE(StepUntil([&page] { return page() != nullptr; }, 60)) << name << "\n" << LogText();
        StepFrames(3);
        return page();
    }
    std::string LogText() {
        std::string all;
        for (const auto& line : Log().Lines()) all += line.text + "\n";
        return all;
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    static bool Active(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root->FindChild(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    static std::string TextOf(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root->FindChild(path);
        auto* text = o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // A press as the player makes it, through the button's own click handling.
    void Click(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root->FindChild(path);
        auto* button = o ? o->GetComponent<AButton>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->TouchCallback();
        StepFrames(15);  // past the click's debounce
    }

    PageWorld world;
};

}  // namespace Orvane::testing
