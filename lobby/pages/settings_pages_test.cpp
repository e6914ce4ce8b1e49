/*
 * Drives the settings, rating and language pages through their templates by clicking widgets at
 * their paths, then checks both what the player would see and what was stored or announced. The
 * fixture opens pages and steps frames, and the tests read results back from the shared player
 * record, preferences, audio manager, frame settings and language manager. Several tests first set
 * a value opposite to the expected one, so a pass proves that the page made the change.
 */
#include "lobby/pages/settings_pages.h"

#include <algorithm>
#include <any>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/global_config.h"
#include "data/save/prefs_data_service.h"
#include "engine/loop/time.h"
#include "framework/audio/audio_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/pages/pages_page_world.h"
#include "lobby/pages/preference.h"

namespace Orvane::testing {
namespace {

using Ev = GameGlobalEventConfig;

class SettingsPageTest : public PagesPageFixture {
protected:
    // Looks for the record by address among those waiting to be written, which tells a deferred
    // save from one that never happened.
    static bool Queued() {
        const auto& queue = PrefsDataService::Datas();
        return std::find(queue.begin(), queue.end(), &Player()) != queue.end();
    }
};

TEST_F(SettingsPageTest, EachSwitchFlipsItsSettingItsLookAndIsSavedDeferred) {
    struct Case {
        const char* row;
        bool PlayerSaveData::*field;
    };
    // Member pointers let one loop check four different fields; each row name is also part of the
    // path to its button.
    const Case cases[] = {
        {"Music", &PlayerSaveData::openMusic},
        {"Sound", &PlayerSaveData::openSound},
        {"Vibrate", &PlayerSaveData::openVibrate},
        {"AutoRotate", &PlayerSaveData::openAutoRotate},
    };
    auto* page = Open<UISettingPage>(UIConfig::UISettingPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string base = std::string("Panel/Switches/") + c.row + "/Btn";
        // Off comes first because the settings start on; the second click proves that the switch
        // also goes back.
        for (bool expected : {false, true}) {
            // Flushes what earlier clicks queued, so finding the record in the queue afterwards
            // must come from this click.
            PrefsDataService::UpdateAll();
            Click(root, base.c_str());
            EXPECT_EQ(Player().*c.field, expected);
            EXPECT_EQ(Active(root, (base + "/On").c_str()), expected);
            EXPECT_EQ(Active(root, (base + "/Off").c_str()), !expected);
            EXPECT_TRUE(Queued());  // written with the next flush, not at once
        }
    }
}

TEST_F(SettingsPageTest, MusicAnnouncesItsNewStateAndAutoRotateReachesTheLevelDriver) {
    std::vector<bool> heard;
    eng::Object listener;
    PubSubManager::instance().Register(Ev::EventId_ChangeBGMState, listener, PayloadHandler([&](const std::any& p) {
                                           heard.push_back(std::any_cast<bool>(p));
                                       }, &listener, 1));
    auto* page = Open<UISettingPage>(UIConfig::UISettingPage);
    ASSERT_NE(page, nullptr);
    Click(page->GetGameObject(), "Panel/Switches/Music/Btn");
    // Music starts on, so one click announces false, and exactly once: a second event would make
    // the list longer.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(AudioManager::instance().Music());
    // Set to true beforehand, so the false read below can only have been written by the click.
    GlobalConfig::IsAutoRotate() = true;
    Click(page->GetGameObject(), "Panel/Switches/AutoRotate/Btn");
    EXPECT_FALSE(GlobalConfig::IsAutoRotate());
}

TEST_F(SettingsPageTest, ThePreferenceTogglesPickOneModeThatIsStoredAtOnce) {
    struct Case {
        const char* name;
        const char* toggle;
        int fps, quality, stored;
    };
    // The cases alternate so that each one turns on the toggle that is off; turning on one already
    // on would raise no change. The third goes back to the first mode to show that the switch
    // works both ways.
    const Case cases[] = {
        {"performance first", "Panel/Preference/Performance", 30, 1, 2},
        {"quality first", "Panel/Preference/Quality", 60, 3, 1},
        {"performance again", "Panel/Preference/Performance", 30, 1, 2},
    };
    auto* page = Open<UISettingPage>(UIConfig::UISettingPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* toggle = root->FindChild(c.toggle)->GetComponent<eng::ui::Toggle>();
        // Set with notification, unlike the page's own set-up, so the change runs through the
        // group and ToggleChange as a tap would.
        toggle->SetIsOn(true);
        StepFrames(1);
        EXPECT_EQ(eng::Time::TargetFrameRate(), c.fps);
        EXPECT_EQ(eng::Time::QualityLevel(), c.quality);
        EXPECT_EQ(PrefsDataService::GetInt("PreferenceSet"), c.stored);
        // exactly one of the two is on: the one the stored mode names
        EXPECT_TRUE(toggle->IsOn());
        // Names the toggle that must have gone off: stored 1 is quality, so the other is
        // performance, and stored 2 the reverse.
        const char* other = c.stored == 1 ? "Panel/Preference/Performance" : "Panel/Preference/Quality";
        EXPECT_FALSE(root->FindChild(other)->GetComponent<eng::ui::Toggle>()->IsOn());
    }
}

TEST_F(SettingsPageTest, TheStoredPreferenceIsAppliedAtLaunchAndShownByTheWidget) {
    PrefsDataService::SetInt("PreferenceSet", 2);
    // Starts from the quality-first values, 60 and 3, so the 30 and 1 checked below show that the
    // stored mode 2 was really applied.
    eng::Time::SetTargetFrameRate(60);
    eng::Time::SetQualityLevel(3);
    Preference::ApplyStored();  // what start-up runs
    EXPECT_EQ(eng::Time::TargetFrameRate(), 30);
    EXPECT_EQ(eng::Time::QualityLevel(), 1);
    auto* page = Open<UISettingPage>(UIConfig::UISettingPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    EXPECT_TRUE(root->FindChild("Panel/Preference/Performance")->GetComponent<eng::ui::Toggle>()->IsOn());
    EXPECT_FALSE(root->FindChild("Panel/Preference/Quality")->GetComponent<eng::ui::Toggle>()->IsOn());
    // Opening the page applies the stored mode again, which must change neither the frame rate nor
    // the stored value.
    EXPECT_EQ(eng::Time::TargetFrameRate(), 30);
    EXPECT_EQ(PrefsDataService::GetInt("PreferenceSet"), 2);
}

TEST_F(SettingsPageTest, TheRatingPageLightsTheStarsUpToTheLastTapAndAsksForTheReviewOnce) {
    auto* page = Open<UIReviewPage>(UIConfig::UIReviewPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    // Counts the stars whose lit image is active, walking the template anew on each call, so it
    // reports the current state.
    auto lit = [root] {
        int n = 0;
        eng::GameObject* stars = root->FindChild("Panel/Image");
        for (int i = 0; i < stars->ChildCount(); ++i)
            if (Active(stars->GetChild(i), "Image (1)")) ++n;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    // Star2 has index 2, so stars 0 to 2 light and the count is 3.
    Click(root, "Panel/Image/Star2");
    EXPECT_EQ(lit(), 3);
    // A lower tap has to put out stars 1 and 2, which a handler that only lights stars would miss.
    Click(root, "Panel/Image/Star0");
    EXPECT_EQ(lit(), 1);
    EXPECT_EQ(page->StarIndex(), 0);
    Click(root, "Panel/Btn");
    EXPECT_EQ(tasks->added, (std::vector<std::pair<int, int>>{{4, 1}}));
    // Gives the page time to finish closing before it is looked for.
    StepFrames(30);
    EXPECT_FALSE(Shown(UIConfig::UIReviewPage));
}

TEST_F(SettingsPageTest, TheLanguagePageMarksTheLanguageAndEveryLabelFollowsLive) {
    auto* settings = Open<UISettingPage>(UIConfig::UISettingPage);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(TextOf(settings->GetGameObject(), "Panel/Title"), "Settings");
    Click(settings->GetGameObject(), "Panel/Language");
    StepFrames(30);
    // The click opened this page, not the fixture's Open, so it is fetched from the UI manager
    // after some frames; the cast gives null if another page type sits under that id.
    auto* page = dynamic_cast<UILanguagePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UILanguagePage)));
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    const char* content = "Panel/Bg/Scroll View/Viewport/Content/Lang";
    // Reads the four On marks in button order, so the position of the single true is the id of the
    // marked language.
    auto marks = [&] {
        std::vector<bool> on;
        for (int i = 0; i < 4; ++i) on.push_back(Active(root, (content + std::to_string(i) + "/On").c_str()));
        return on;
    };
    // The starting language has id 2, the one in which the title above reads "Settings".
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false}));
    Click(root, "Panel/Bg/Scroll View/Viewport/Content/Lang3");
    StepFrames(2);
    EXPECT_EQ(LanguageManager::LanguageId(), 3);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(TextOf(root, "Panel/Title"), "言語");
    // The settings page is still open underneath, and its label must change as well without being
    // opened again.
    EXPECT_EQ(TextOf(settings->GetGameObject(), "Panel/Title"), "設定");
    for (int i = 0; i < 4; ++i) {
        // Off must be the exact opposite of On: hidden for language 3 and shown for the other
        // three.
        EXPECT_EQ(Active(root, (content + std::to_string(i) + "/Off").c_str()), i != 3) << i;
    }
}

}  // namespace
}  // namespace Orvane::testing
