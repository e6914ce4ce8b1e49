#include "lobby/build/tab_page_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/ui/registration.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/build/build_home_test_world.h"

namespace {

using Orvane::GameGlobalEventConfig;
using Orvane::PubSubManager;
using Orvane::TabPageHome;

// Home 1 of the shared table: steps of 100, 30 and 19 stars, a reward of 2 cards.
class TabPageHomeTest : public Orvane::testing::BuildHomeFixture {
protected:
    void SetUp() override {
        BuildHomeFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        eng::ui::RegisterComponents();
        Orvane::RegisterWidgetComponents();
        Orvane::RegisterHomeBuildComponents();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 50;
        for (const char* msg : {GameGlobalEventConfig::EventId_Out_CleanMode, GameGlobalEventConfig::EventId_Home_GetReward})
            PubSubManager::instance().Register(msg, 11, Orvane::PayloadHandler([this, msg](const std::any&) {
                heard.push_back(msg);
                if (std::string(msg) == GameGlobalEventConfig::EventId_Out_CleanMode && tab) tab->OutCleanMode();
            }, this, msg[8]));
    }
    TabPageHome* Open(int stars) {
        Start();
        SetStars(stars);
        std::shared_ptr<eng::tmpl::Template> tmpl;
        ResLoader::LoadTabPage(1, [&tmpl](std::shared_ptr<eng::tmpl::Template> t) { tmpl = std::move(t); });
        EXPECT_TRUE(StepUntil([&tmpl] { return tmpl != nullptr; }, 60));
        std::string error;
        eng::GameObject* go = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
        EXPECT_NE(go, nullptr) << error;
        tab = go ? go->GetComponent<TabPageHome>() : nullptr;
        EXPECT_NE(tab, nullptr);
        if (tab == nullptr) return nullptr;
        tab->InitEvent();
        StepFrames(2);
        tab->InCleanMode();
        StepFrames(2);
        return tab;
    }
    // Holds the build button: one tap at once and every 0.05 s.
    void Hold(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            tab->OnclickBuildBtn();
            AdvanceTime(0.05f);
        }
    }
    int Heard(const char* msg) const { return static_cast<int>(std::count(heard.begin(), heard.end(), msg)); }

    TabPageHome* tab = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TabPageHomeTest, EnteringBuildModeTakesTheStarsAsTheFullBar) {
    ASSERT_TRUE(Open(50));
    EXPECT_TRUE(tab->IsOnCleanMode());
    EXPECT_EQ(tab->TempStartNumber(), 50);
    EXPECT_TRUE(tab->GetBtn_build()->GetGameObject()->ActiveSelf());
    Hold(0.2f);  // four taps of 5
    AdvanceTime(0.6f);
    EXPECT_EQ(Stars(), 30);
    EXPECT_NEAR(tab->GetBtn_buildProgress(), 30.0f / 50.0f, 1e-3f);
}

TEST_F(TabPageHomeTest, RunningOutMidStepEndsBuildModeASecondAfterTheLastTap) {
    ASSERT_TRUE(Open(12));
    Hold(0.15f);  // 5, 5, 2
    EXPECT_EQ(Stars(), 0);
    EXPECT_TRUE(tab->IsOnCleanMode());
    AdvanceTime(0.8f);
    EXPECT_TRUE(tab->IsOnCleanMode());
    AdvanceTime(0.3f);
    EXPECT_EQ(Heard(GameGlobalEventConfig::EventId_Out_CleanMode), 1);
    EXPECT_FALSE(tab->IsOnCleanMode());
}

// The banner claims the home it completed, once, even when the scene was moved meanwhile.
TEST_F(TabPageHomeTest, TheBannerClaimsTheCompletedHomesRewardOnceAfterThreeSeconds) {
    Record()._buildHomeDataProesses = {Entry(1, 2)};
    ASSERT_TRUE(Open(100));
    Hold(0.95f);  // 19 taps of 1 finish the last step
    EXPECT_EQ(Record()._buildHomeDataProesses[0].isComplete, 1);
    // a jump to another home before the claim
    scene.current = Homes().GetProgressByGroup(2, GameConfig::BuildType::Normal);
    AdvanceTime(2.7f);  // not yet 3 s after the banner started
    EXPECT_EQ(Orvane::ItemController::instance().GetItemCount(3), 0);
    AdvanceTime(0.4f);
    EXPECT_EQ(Orvane::ItemController::instance().GetItemCount(3), 2);
    EXPECT_EQ(Record()._buildHomeDataProesses[0].isGetReward, 1);
    EXPECT_EQ(Record()._buildHomeDataProesses[1].isGetReward, 0);
    AdvanceTime(3.0f);
    EXPECT_EQ(Orvane::ItemController::instance().GetItemCount(3), 2);
}

TEST_F(TabPageHomeTest, BuildModeIsRefusedWhileHomeBuildingIsLocked) {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 1;
    ASSERT_TRUE(Open(50));
    EXPECT_FALSE(tab->IsOnCleanMode());
}

}  // namespace
