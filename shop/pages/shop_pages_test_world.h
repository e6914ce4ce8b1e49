/*
 * Builds the surroundings in which the shop's templates can be loaded and run against the game's
 * own tables. SetUp fills the shop, item and language tables, builds the pages, registers the
 * component classes and then adds a tracker that writes purchase showings into a vector shared
 * with the tests. Place turns a template address into a live object under the page frame, so it
 * belongs after SetUp.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/language_texts.h"
#include "data/sdk/game_track_event.h"
#include "engine/anim/registration.h"
#include "engine/assets/assets.h"
#include "engine/render/sprites.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/widgets/widget_registration.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/purchase/purchase_test_world.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane::shop_pages_testing {

// "Purchase_show" as the analytics transport receives it: the ids as JSON text, the scene.
struct Shown {
    std::string ids;
    std::string scene;
};

class ShowRecorder final : public ITracker {
public:
    explicit ShowRecorder(std::shared_ptr<std::vector<Shown>> out) : out_(std::move(out)) {}
    void Init() override {}
    void CallEvent(const std::string& /*eventName*/) override {}
    // Keeps "Purchase_show" and drops other events. A missing property leaves its string empty,
    // while one that is present must hold a std::string, because std::get throws on another
    // alternative.
    void CallEvent(const std::string& eventName, const TrackProperties& properties) override {
        if (eventName != "Purchase_show") return;
        Shown s;
        if (const auto* v = properties.Get("pack_id3")) s.ids = std::get<std::string>(*v);
        if (const auto* v = properties.Get("scene")) s.scene = std::get<std::string>(*v);
        out_->push_back(std::move(s));
    }
    void SetSuperProperties(const TrackProperties& /*properties*/) override {}
    void UserEventAdd(const TrackProperties& /*properties*/) override {}
    void UserEventUnSet(const TrackProperties& /*properties*/) override {}
    void UserEventSetOnce(const TrackProperties& /*properties*/) override {}
    void UserEventSet(const TrackProperties& /*properties*/) override {}
    void OnAppStart() override {}
    void OnAppPause() override {}

private:
    // Shared with the fixture, so the showings stay readable after the recorder has been moved
    // into GameTrackEvent.
    std::shared_ptr<std::vector<Shown>> out_;
};

// GAME_ASSET_ROOT wins when it is set; otherwise the relative folder depends on the directory the
// tests are started from.
inline std::filesystem::path AssetRoot() {
    const char* root = std::getenv("GAME_ASSET_ROOT");
    return root != nullptr ? root : "assets";
}

// A file that can't be opened gives an empty string and no error here, so the trouble first
// appears when the table is built from it.
inline std::string ShippedText(const std::string& file) {
    std::ifstream in(AssetRoot() / "Adr" / "Config" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shop over the shipped shop, item and language tables, its store on the desktop host,
// the page manager over the real templates and atlases.
class ShopPagesWorld : public shop_testing::PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        // The section tests repeat this value as kNow and offset it for subscription ends, so the
        // two must change together.
        At(1710054000);
        using namespace GameConfig;
        ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(ShippedText("Game_ShopCfg.json"));
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(ShippedText("Game_ItemPropCfg.json"));
        ConfigData::game_language = BuildReader<Game_LanguageCfgReader>(ShippedText("Game_LanguageCfg.json"));
        InstallLanguageTexts();
        LanguageManager::SetLanguageId(2);
        shop_testing::WriteCatalogue(catalogue_, {});
        pages.Build(true);
        eng::ui::RegisterListComponents();
        eng::ui::RegisterEffectComponents();
        eng::render::sprites::InstallResolver();
        eng::anim::RegisterComponents();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterRewardComponents();
        RegisterShopPageComponents();
        GameTrackEvent::AddTracker(std::make_unique<ShowRecorder>(shown));
    }
    void TearDown() override {
        // ConfigData is static, so the language reader would otherwise outlive this test.
        GameConfig::ConfigData::game_language.reset();
        PurchaseWorld::TearDown();
    }

    // A copy of a shipped template under the page frame, woken and enabled.
    eng::GameObject* Place(const std::string& address) {
        std::string error;
        auto t = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
        EXPECT_NE(t, nullptr) << address << ": " << error;
        // EXPECT_NE records a failure but does not leave the function, so this check keeps
        // Instantiate from running on null. The cast also gives null for an asset of another type,
        // and callers must be ready for a null object.
        if (t == nullptr) return nullptr;
        eng::GameObject* go = t->Instantiate(pages.frame, &error);
        EXPECT_NE(go, nullptr) << address << ": " << error;
        return go;
    }

    testing::PageWorld pages;
    std::shared_ptr<std::vector<Shown>> shown = std::make_shared<std::vector<Shown>>();
};

}  // namespace Orvane::shop_pages_testing
