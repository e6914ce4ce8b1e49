/*
 * Drives the start-up page and the two loading pages by stepping frames and time by hand, then
 * reads the outcome from the built objects: label text, sprite names, marker position and whether
 * the page still exists. The first fixture builds the start-up page alone from the launcher's
 * template, so each test plays the part of the code that reports progress. The second boots with
 * the UI frame in place and goes through UIManager, which counts openings against close requests.
 * One test needs no page and checks how a constants row is copied into GlobalConfig.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/save/prefs_data_service.h"
#include "data/startup/app_enter_page.h"
#include "data/startup/game_manager.h"
#include "data/startup/startup_registration.h"
#include "framework/lang/language_manager.h"
#include "data/startup/ui_loading_page.h"
#include "engine/assets/assets.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/system/language.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_registration.h"

namespace Orvane {
namespace {

class PagesTest : public eng::testing::AppFixture {
protected:
    // Registration comes before any Boot or template load, since building a template needs its
    // component classes known by name.
    void SetUp() override {
        AppFixture::SetUp();
        RegisterGame();
    }
    // The start-up page alone, from the launcher's template, with nothing starting the game.
    AppEnterPage* BuildEnterPage() {
        std::string error;
        auto t = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(kLauncherTemplate, &error));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT;
        // callers check for null themselves.
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        eng::GameObject* page = nullptr;
        // The template holds several roots. The others are destroyed at once, before a frame can
        // run them, so nothing but the test moves the bar.
        for (eng::GameObject* root : t->InstantiateAll(nullptr, &error)) {
            if (root->Name() == "AppEnterPage") page = root;
            else eng::DestroyImmediate(root);
        }
        return page != nullptr ? page->GetComponent<AppEnterPage>() : nullptr;
    }
    static std::string Percent(AppEnterPage* page) {
        return page->GetGameObject()->FindChild("Bar/Percent")->GetComponent<eng::ui::Text>()->GetText();
    }
    static std::string Logo(AppEnterPage* page) {
        return page->GetGameObject()->FindChild("Logo")->GetComponent<eng::ui::Image>()->SpriteName();
    }
};

TEST_F(PagesTest, TheBarEasesTowardsEachNewValueFromWhereItIs) {
    ASSERT_TRUE(Boot([] {}));
    AppEnterPage* page = BuildEnterPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Percent(page), "0%");
    page->SetProgress(0.4f);
    StepFrames(30);
    // Thirty frames leave the bar on its way, under half of the 0.4 asked for, so the next value
    // arrives in the middle of an ease.
    const float reached = page->Progress();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 0.2f);
    page->SetProgress(0.45f);
    StepFrames(1);
    // The new ease must start at the reached value: a restart from 0 would fall below it, and a
    // jump to 0.45 would overshoot the 0.05 margin.
    EXPECT_GE(page->Progress(), reached);
    EXPECT_LT(page->Progress(), reached + 0.05f);
    auto* marker = eng::ui::AsRect(page->GetGameObject()->FindChild("Bar/Track/Marker")->GetTransform());
    // The marker runs along a 540 wide track measured from its centre: progress 0 puts it at -270,
    // 0.5 at 0 and 1 at 270.
    EXPECT_NEAR(marker->AnchoredPosition().x, page->Progress() * 540.0f - 270.0f, 0.01f);
    EXPECT_FLOAT_EQ(marker->AnchoredPosition().y, 222.0f);
}

TEST_F(PagesTest, AtOneTheBarFillsAtOnceAndThePageGoes) {
    ASSERT_TRUE(Boot([] {}));
    AppEnterPage* page = BuildEnterPage();
    ASSERT_NE(page, nullptr);
    // The page destroys its own object, so a weak handle is kept; it turns null where a plain
    // pointer would dangle.
    eng::Weak<eng::GameObject> object(page->GetGameObject());
    page->SetProgress(1.0f);
    AdvanceTime(0.12f);
    // At 0.12 s the full bar is still on screen; by 0.37 s in total the page must be gone, even
    // though 1.0 was sent again in between.
    ASSERT_TRUE(object.Get() != nullptr);
    EXPECT_EQ(Percent(page), "100%");
    page->SetProgress(1.0f);  // a second 1.0 changes nothing
    AdvanceTime(0.25f);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(PagesTest, APageLeftWithoutProgressGoesAfterItsStallTime) {
    ASSERT_TRUE(Boot([] {}));
    AppEnterPage* page = BuildEnterPage();
    ASSERT_NE(page, nullptr);
    eng::Weak<eng::GameObject> object(page->GetGameObject());
    page->SetProgress(0.5f);
    // One second short of the limit the page is still there; two more seconds carry it one second
    // past.
    AdvanceTime(AppEnterPage::kStallSeconds - 1.0f);
    EXPECT_NE(object.Get(), nullptr);
    AdvanceTime(2.0f);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_TRUE(Log().Contains("no progress"));
}

TEST_F(PagesTest, TheLogoFollowsTheChosenLanguageElseTheDevicesElseEnglish) {
    struct Case {
        int chosen;  // -1 none
        eng::SystemLanguage device;
        const char* logo;
    };
    // A chosen id wins over the device: 3 shows the Japanese logo on an English device, and 9
    // shows the same logo as 3. With -1 the device decides, and a language such as Other falls
    // back to English.
    const Case cases[] = {
        {-1, eng::SystemLanguage::Other, "Common/logo_eng"},
        {-1, eng::SystemLanguage::Chinese, "Common/logo_chs"},
        {-1, eng::SystemLanguage::ChineseTraditional, "Common/logo_chs_t"},
        {-1, eng::SystemLanguage::Japanese, "Common/logo_jpn"},
        {3, eng::SystemLanguage::English, "Common/logo_jpn"},
        {0, eng::SystemLanguage::English, "Common/logo_chs"},
        {9, eng::SystemLanguage::English, "Common/logo_jpn"},
    };
    ASSERT_TRUE(Boot([] {}));
    for (const Case& c : cases) {
        eng::language::SetOverride(c.device);
        // The choice lives in both the stored preference and LanguageManager, and both outlast a
        // case, so each is set or cleared before the page is built.
        if (c.chosen >= 0) PrefsDataService::SetInt("language_id", c.chosen);
        else PrefsDataService::DeleteData("language_id");
        LanguageManager::SetLanguageId(c.chosen);
        AppEnterPage* page = BuildEnterPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Logo(page), c.logo) << "chosen " << c.chosen;
        // Removed at once so that the next case starts without an old page.
        eng::DestroyImmediate(page->GetGameObject());
    }
    // The override is global and would otherwise reach later tests.
    eng::language::ClearOverride();
}

TEST_F(PagesTest, AShortOrMissingConstantRowKeepsTheBuiltInTuning) {
    // These are copies taken before any change, so the later checks compare against the built-in
    // values.
    const int slots = GlobalConfig::DefaultSpareSlotNum();
    const int maxSlots = GlobalConfig::MaxSpareSlotNum();
    const std::vector<float> rotate = GlobalConfig::Rotate_Info();
    const std::vector<float> scale = GlobalConfig::Scale_Info();
    // The checks below read the first entry and everything after it.
    ASSERT_GE(rotate.size(), 2u);

    GameManager::CopyConstRow(nullptr);
    EXPECT_EQ(GlobalConfig::DefaultSpareSlotNum(), slots);
    EXPECT_TRUE(Log().Contains("no row 1"));

    GameConfig::Game_ConstCfg row;
    // The two short lists are treated differently: a spare-slot list needs both numbers, so {9} is
    // ignored as a whole, while a one-entry rotate list replaces entry 0 and leaves the rest. The
    // scale list stays empty and changes nothing.
    row.spareSlot_info = {9};
    row.rotate_info = {0.25f};
    GameManager::CopyConstRow(&row);
    EXPECT_EQ(GlobalConfig::DefaultSpareSlotNum(), slots);
    EXPECT_EQ(GlobalConfig::MaxSpareSlotNum(), maxSlots);
    EXPECT_FLOAT_EQ(GlobalConfig::Rotate_Info()[0], 0.25f);
    EXPECT_EQ(std::vector<float>(GlobalConfig::Rotate_Info().begin() + 1, GlobalConfig::Rotate_Info().end()),
              std::vector<float>(rotate.begin() + 1, rotate.end()));
    EXPECT_EQ(GlobalConfig::Scale_Info(), scale);

    // With both numbers present, the first becomes the default slot count and the second the
    // maximum.
    row.spareSlot_info = {4, 6};
    GameManager::CopyConstRow(&row);
    EXPECT_EQ(GlobalConfig::DefaultSpareSlotNum(), 4);
    EXPECT_EQ(GlobalConfig::MaxSpareSlotNum(), 6);
}

// Adds a booted app whose opening scene is just the UI frame, handed to UIManager so that pages
// can open in it.
class LoadingPagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        ASSERT_TRUE(Boot([] {
            std::string error;
            auto t = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(kUIFrameTemplate, &error));
            eng::GameObject* frame = t ? t->Instantiate(nullptr, &error) : nullptr;
            // Keeps the frame, and the pages inside it, through the scene load in the overlay
            // test.
            eng::DontDestroyOnLoad(frame);
            UIManager::instance().Init(eng::ui::AsRect(frame->GetTransform()));
        }));
    }
    static bool Shown(const char* page) { return UIManager::instance().IsShowView(UIConfig::GetId(page)); }
};

TEST_F(LoadingPagesTest, OpeningsAndCloseRequestsBalance) {
    auto& ui = UIManager::instance();
    ui.OpenLoading();
    // The first opening may take several frames to show, so it is waited for, up to 30.
    ASSERT_TRUE(StepUntil([] { return Shown(UIConfig::UILoadingPage); }, 30));
    // The count goes to 2, so the first close leaves 1 and the page stays; the second brings it to
    // 0 and hides it.
    ui.OpenLoading();
    StepFrames(1);
    ui.CloseLoading();
    StepFrames(1);
    EXPECT_TRUE(Shown(UIConfig::UILoadingPage));
    ui.CloseLoading();
    StepFrames(1);
    EXPECT_FALSE(Shown(UIConfig::UILoadingPage));
    // counted afresh at the next opening
    ui.OpenLoading();
    StepFrames(1);
    ui.CloseLoading();
    StepFrames(1);
    EXPECT_FALSE(Shown(UIConfig::UILoadingPage));
}

TEST_F(LoadingPagesTest, AnUnmatchedOpeningClosesItselfAfterFiveSeconds) {
    UIManager::instance().OpenLoading();
    ASSERT_TRUE(StepUntil([] { return Shown(UIConfig::UILoadingPage); }, 30));
    // 4.8 s and then 0.3 s straddle the five-second limit, at 5.1 s in total.
    AdvanceTime(4.8f);
    EXPECT_TRUE(Shown(UIConfig::UILoadingPage));
    AdvanceTime(0.3f);
    EXPECT_FALSE(Shown(UIConfig::UILoadingPage));
}

TEST_F(LoadingPagesTest, TheSceneOverlayCoversASceneLoadAndStepsItsDots) {
    eng::scene::RegisterScene("Next", [] { eng::GameObject::Create("NextRoot"); });
    auto& ui = UIManager::instance();
    ui.OpenLoadingScene();
    ASSERT_TRUE(StepUntil([] { return Shown(UIConfig::UILoadingScenePage); }, 30));
    auto* page = dynamic_cast<UILoadingScenePage*>(ui.GetUI(UIConfig::GetId(UIConfig::UILoadingScenePage)));
    ASSERT_NE(page, nullptr);
    auto* text = page->GetGameObject()->FindChild("Panel/LoadingTxt")->GetComponent<eng::ui::Text>();
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        // Each advance is just over half a second and moves the text by one step; after four dots
        // it wraps back to one.
        AdvanceTime(0.51f);
        seen.push_back(text->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading..", "Loading...", "Loading....", "Loading.", "Loading.."}));
    eng::scene::LoadScene("Next");
    StepFrames(2);
    ASSERT_NE(eng::GameObject::Find("NextRoot"), nullptr);
    // The new scene being up does not hide the overlay; it waits for the explicit close.
    EXPECT_TRUE(Shown(UIConfig::UILoadingScenePage));
    ui.CloseLoadingScene();
    StepFrames(1);
    EXPECT_FALSE(Shown(UIConfig::UILoadingScenePage));
}

}  // namespace
}  // namespace Orvane
