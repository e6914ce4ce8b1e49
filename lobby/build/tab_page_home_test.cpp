#include "lobby/build/tab_page_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/weekly_task_ports.h"
#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/home/lobby_ports.h"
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
    TabPageHome* Open(int stars, bool withScene = true) {
        Start();
        if (!withScene) Homes().SetScene(nullptr);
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
    // An orthographic scene camera looking along +z from `at`.
    static eng::Camera* HomeCamera(glm::vec3 at) {
        auto* object = eng::GameObject::Create("HomeCamera");
        object->GetTransform()->SetPosition(at);
        auto* camera = object->AddComponent<eng::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(20.0f);
        return camera;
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

static bool Shown(const eng::GameObject* go) { return go != nullptr && go->ActiveSelf(); }

// The scene gave up loading: build mode shows no build button but its close button, so the
// player is never left without a way back; the scene arriving later takes build mode over.
TEST_F(TabPageHomeTest, WithoutASceneBuildModeOffersOnlyTheWayBackUntilTheSceneArrives) {
    ASSERT_TRUE(Open(50, false));
    eng::GameObject* root = tab->GetGameObject();
    EXPECT_TRUE(tab->IsOnCleanMode());
    EXPECT_TRUE(Shown(root->FindChild("btn_close")));
    EXPECT_FALSE(Shown(root->FindChild("btn_build")));
    EXPECT_FALSE(Shown(root->FindChild("ui_processman")));
    Homes().SetScene(&scene);
    StepFrames(2);
    EXPECT_TRUE(Shown(root->FindChild("btn_build")));
    EXPECT_TRUE(Shown(root->FindChild("btn_close")));
}

struct CountedBuilds : Orvane::WeeklyTaskReports {
    int builds = 0;
    void AddTask(Orvane::WeeklyTaskType type, int num, int /*itemId*/) override {
        if (type == Orvane::WeeklyTaskType::HomeBuild) builds += num;
    }
};

// Home 1's first step costs 100: a second of holding finishes it. Build mode stays, no
// banner opens, the weekly task counts one build, and the bubble moves from the first part
// to the second with what that one still needs.
TEST_F(TabPageHomeTest, HoldingThroughAWholeStepFinishesItAndTheBubbleMovesOnToTheNextPart) {
    auto tasks = std::make_shared<CountedBuilds>();
    Orvane::DataPorts::Install<Orvane::WeeklyTaskReports>(tasks);
    eng::Camera* camera = HomeCamera({0.0f, 0.0f, -30.0f});
    auto* left = eng::GameObject::Create("Part_1")->GetTransform();
    left->SetPosition({-10.0f, 0.0f, 0.0f});
    auto* right = eng::GameObject::Create("Part_2")->GetTransform();
    right->SetPosition({10.0f, 0.0f, 0.0f});
    scene.camera = camera;
    scene.points = {{"Part_1", left}, {"Part_2", right}};

    ASSERT_TRUE(Open(150));
    auto* bubble = eng::ui::AsRect(tab->GetGameObject()->FindChild("ui_processman")->GetTransform());
    AdvanceTime(0.4f);
    const float overFirst = bubble->AnchoredPosition().x;
    Hold(1.0f);  // 20 taps of 5
    EXPECT_EQ(Record()._buildHomeDataProesses[0].BuildId, 1);
    EXPECT_EQ(Stars(), 50);
    AdvanceTime(0.4f);
    const float overSecond = bubble->AnchoredPosition().x;
    EXPECT_GT(overSecond, overFirst + 100.0f);
    EXPECT_EQ(tab->GetGameObject()->FindChild("ui_processman")->GetComponentInChildren<eng::ui::Text>(true)->GetText(), "30");
    EXPECT_EQ(tasks->builds, 1);
    EXPECT_FALSE(tab->GetGameObject()->FindChild("mask/complete")->ActiveSelf());
    AdvanceTime(2.0f);
    EXPECT_TRUE(tab->IsOnCleanMode());
    EXPECT_EQ(Heard(GameGlobalEventConfig::EventId_Out_CleanMode), 0);
}

// The coins rise from where the player sees the build button: at the end of its star bar,
// which empties towards the button's left edge as the stars go.
TEST_F(TabPageHomeTest, TheCoinsStartOnTheBuildButtonWhereItsStarBarEnds) {
    eng::Camera* camera = HomeCamera({0.0f, 5.0f, -30.0f});
    auto* home = eng::GameObject::Create("Home")->GetTransform();
    ASSERT_TRUE(Open(40));
    auto* button = eng::ui::AsRect(tab->GetBtn_build()->GetTransform());
    const auto corners = button->WorldCorners();
    const glm::vec2 centre = eng::ui::WorldToScreenPoint(nullptr, button->Position());
    const float width = eng::ui::WorldToScreenPoint(nullptr, corners[3]).x - eng::ui::WorldToScreenPoint(nullptr, corners[0]).x;
    const struct {
        float stars;  // left of the 40 the bar started with
        float shift;  // share of the button's width right of its centre
    } cases[] = {{40, 0.5f}, {20, 0.0f}, {10, -0.25f}};
    for (const auto& c : cases) {
        SetStars(static_cast<int>(c.stars));
        tab->UpdateSmallProcess(false);
        const glm::vec3 start = tab->CoinStart(camera, home);
        const glm::vec3 seen = camera->WorldToScreenPoint(start);
        EXPECT_NEAR(seen.x, centre.x + c.shift * width, 0.5f) << c.stars;
        EXPECT_NEAR(seen.y, centre.y, 0.5f) << c.stars;
        EXPECT_NEAR(seen.z, camera->WorldToScreenPoint(home->Position()).z, 1e-3f);
    }
}

TEST_F(TabPageHomeTest, BuildModeIsRefusedWhileHomeBuildingIsLocked) {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 1;
    ASSERT_TRUE(Open(50));
    EXPECT_FALSE(tab->IsOnCleanMode());
}

}  // namespace
