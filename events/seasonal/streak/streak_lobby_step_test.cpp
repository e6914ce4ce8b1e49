#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/lists/list_registration.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_install.h"
#include "events/seasonal/streak/streak_test_world.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/home/procedure_chain.h"
#include "puzzle/pages/page_test_assets.h"

namespace Orvane {
namespace {

using namespace streak_testing;

class LobbyHost : public eng::Component {
public:
    LobbyHost() = default;
    LobbyHost(const LobbyHost&) = default;
};

// The lobby's two challenge steps in a chain of their own, followed by a step that notes
// that the chain went on.
class StreakLobbyStepTest : public StreakWorld {
protected:
    void SetUp() override {
        StreakWorld::SetUp();
        ASSERT_TRUE(Boot([this] { owner = eng::GameObject::Create("Lobby")->AddComponent<LobbyHost>(); }));
        Player().total_login_day = 3;
        chain.SetOwner(owner);
        chain.SetPanelCount([] {
            return UIManager::instance().IsInited() ? UIManager::instance().GetUILayerNum(LayerType::Panel) : 0;
        });
    }
    // The page manager over a scratch asset root that holds only the pages named.
    void Pages(const std::vector<const char*>& pages) {
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterStreakComponents();
        world.Build();
        for (const char* name : pages) {
            const auto data = UIManager::instance().Controller()->uiMap.at(UIConfig::GetId(name));
            world.WriteFile(data->TemplatePath, testing::ReadAsset(data->TemplatePath));
        }
    }
    void Run(bool joinStep) {
        chain.Start({{"challenge", [joinStep](ProcedureChain& c) {
                          auto cb = c.GoOnCallback();
                          if (joinStep) {
                              StreakActivityController::instance().ProcedureStreakActJoin(cb);
                          } else {
                              StreakActivityController::instance().ProcedureStreakActPage(cb);
                          }
                          return StepOutcome::HandedOver;
                      }},
                     {"next", [this](ProcedureChain&) {
                          wentOn = true;
                          return StepOutcome::Next;
                      }}});
    }
    static StreakActivityController& Act() { return StreakActivityController::instance(); }
    static StreakActivitySaveData& Record() { return *DataSaveManager::instance().GetData<StreakActivitySaveData>(); }

    eng::Component* owner = nullptr;
    ProcedureChain chain;
    testing::PageWorld world;
    bool wentOn = false;
};

// A join page that cannot show (no page manager, or a template that fails to load) does not
// hold the rest of the lobby's chain; one that shows holds it until it closes.
TEST_F(StreakLobbyStepTest, AJoinPageRefusedWithoutAPageManagerLetsTheChainGoOn) {
    At("2024-03-12 10:00:00 +08:00");
    Act().Init();
    Run(true);
    AdvanceTime(1.0f);
    EXPECT_TRUE(wentOn);
    EXPECT_FALSE(Record().IsShowTips);
    EXPECT_TRUE(Log().Contains("the lobby goes on"));
}

TEST_F(StreakLobbyStepTest, AMissingJoinTemplateLetsTheChainGoOnWithThePageManagerUp) {
    Pages({});
    At("2024-03-12 10:00:00 +08:00");
    Act().Init();
    Run(true);
    AdvanceTime(1.0f);
    EXPECT_TRUE(wentOn);
    EXPECT_FALSE(Record().IsShowTips);
}

TEST_F(StreakLobbyStepTest, AJoinPageOnScreenHoldsTheChainUntilItCloses) {
    Pages({"UIStreakActivityJoinPage"});
    At("2024-03-12 10:00:00 +08:00");
    Act().Init();
    Run(true);
    AdvanceTime(1.0f);
    const int id = UIConfig::GetId("UIStreakActivityJoinPage");
    ASSERT_TRUE(UIManager::instance().IsShowView(id));
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(Record().IsShowTips);
    UIManager::instance().GetUI(id)->Close();
    chain.OnPanelRemoved();
    AdvanceTime(1.0f);
    EXPECT_TRUE(wentOn);
}

// The seventh win's step-up shows though the completed run's entrance is gone, without a
// countdown to a run that is over.
TEST_F(StreakLobbyStepTest, TheRunPageShowsAPendingSuccessWhenTheEntranceIsGone) {
    Pages({"UIStreakActivityPage"});
    At("2024-03-12 10:00:00 +08:00");
    Act().Init();
    Act().JoinActivity();
    AdvanceTime(0.5f);
    UIManager::instance().CloseAllView(0);
    AdvanceTime(1.0f);
    for (int i = 0; i < 7; ++i) Act().AddStreak();
    ASSERT_FALSE(Act().IsShowStreakActivityEnter());
    Run(false);
    AdvanceTime(0.5f);
    const int id = UIConfig::GetId("UIStreakActivityPage");
    ASSERT_TRUE(UIManager::instance().IsShowView(id));
    EXPECT_FALSE(wentOn);
    EXPECT_FALSE(Act().IsNeedShowSuccess()) << "the page took the step-up";
}

}  // namespace
}  // namespace Orvane
