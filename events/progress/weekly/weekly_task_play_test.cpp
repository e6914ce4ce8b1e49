#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game/install_game.h"
#include "data/save/data_save_manager.h"
#include "data/config/tesk_config.h"
#include "data/save/player_records.h"
#include "data/startup/startup_ports.h"
#include "data/startup/startup_registration.h"
#include "data/startup/system_unlock.h"
#include "engine/core/log.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/input/inject.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/rect_transform.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "events/progress/weekly/weekly_task_page.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "lobby/home/procedure_chain.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {
namespace {

constexpr int kLobbyPage = 1;
constexpr int kWeeklyPage = 5000;
constexpr int kWeeklyTipsPage = 5001;
constexpr char kWeeklyButton[] = "Container/Common/RightBottom/WeeklyTaskBtn";

// The whole game from its first scene into the lobby, played by injected touches.
class WeeklyTaskPlayTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ::unsetenv("GAME_BACKEND_URL");
        dir_ = std::filesystem::temp_directory_path() /
               ("weekly_play_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // A player past the weekly tasks' unlock on the third day of logging in in a row: the
    // week's login task (three days) is done.
    bool StartInTheLobby() {
        if (!OpenGameStore(dir_)) return false;
        eng::host::Install(eng::host::MakeDesktopHost({}));
        RegisterGame();
        InstallGame();
        struct Hook : LaunchOptions {
            void BeforeFirstPage() override {
                eng::log::SetEnabled(true);
                auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
                player.level = 20;
                player.continuous_login_day = 2;  // today makes three
                // a Monday's race would greet the player first
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Race)] = 999;
                // and a running collection event with its first opening of the window
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionPersonal)] = 999;
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionRace)] = 999;
                // and a weekday's unlimited supply and the first rebate would open their pages over the lobby
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::UnlimitSupply)] = 999;
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::RechargeRebate)] = 999;
                // and the piggy bank's first showing would hold the chain
                SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Pig);
            }
        };
        DataPorts::Install<LaunchOptions>(std::make_shared<Hook>());
        if (!Boot(kFirstScene)) return false;
        return StepUntil([] { return Shown(kLobbyPage) && FirstPageShown() && Lobby() && Lobby()->OpeningDone(); },
                         60 * 60) &&
               StepUntil([] {
                   const ProcedureChain& chain = Lobby()->Chain();
                   return static_cast<int>(chain.RunSteps().size()) == chain.Length() && !Blocked(kLobbyPage);
               }, 60 * 10);
    }
    static UILobbyPage* Lobby() { return dynamic_cast<UILobbyPage*>(UIManager::instance().GetUI(kLobbyPage)); }
    static bool Shown(int id) { return UIManager::instance().IsShowView(id); }
    static bool Blocked(int page) {
        UIBase* ui = UIManager::instance().GetUI(page);
        UIRoot* root = ui ? ui->GetGameObject()->GetComponentInParent<UIRoot>(true) : nullptr;
        return root != nullptr && root->IsBlocked();
    }
    static glm::vec2 ScreenPoint(eng::GameObject* go) {
        auto* rect = eng::ui::AsRect(go->GetTransform());
        const glm::vec3 world = rect->TransformPoint(glm::vec3(rect->GetRect().Center(), 0.0f));
        UIRoot* root = go->GetComponentInParent<UIRoot>(true);
        return eng::ui::WorldToScreenPoint(root ? root->UICamera() : nullptr, world);
    }
    // A finger down and up on the middle of a page's child once input is free and the child
    // has stopped moving.
    void Tap(int page, const std::string& path) {
        ASSERT_TRUE(StepUntil([page] { return Shown(page) && !Blocked(page); }, 60 * 10)) << path;
        eng::GameObject* go = UIManager::instance().GetUI(page)->GetGameObject()->FindChild(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->ActiveInHierarchy()) << path;
        glm::vec2 at = ScreenPoint(go);
        for (int i = 0; i < 120; ++i) {
            StepFrames(1);
            const glm::vec2 now = ScreenPoint(go);
            if (now == at) break;
            at = now;
        }
        eng::input::InjectTouchBegin(0, at);
        StepFrames(2);
        eng::input::InjectTouchEnd(0, at);
        StepFrames(20);
    }
    static UIWeeklyTaskPage* Page() { return dynamic_cast<UIWeeklyTaskPage*>(UIManager::instance().GetUI(kWeeklyPage)); }
    static const WeeklyTaskInfo* Task(int id) { return WeeklyTaskController::instance().GetTaskInfo(id); }

    std::filesystem::path dir_;
};

// The lobby's button shows the week, whose finished task claims itself there. Closed and
// opened again, nothing claims twice, and the rules are one tap away.
TEST_F(WeeklyTaskPlayTest, TheLobbysButtonShowsTheWeekWhoseFinishedTaskClaimsOnce) {
    ASSERT_TRUE(StartInTheLobby());
    EXPECT_EQ(WeeklyTaskController::instance().GetBoxProgress(), 0);
    Tap(kLobbyPage, kWeeklyButton);
    ASSERT_TRUE(StepUntil([] { return Shown(kWeeklyPage); }, 60 * 5)) << "the lobby's button opens the week";
    ASSERT_TRUE(StepUntil([] { return Task(4) && Task(4)->isCollect && !Page()->IsTaskCollectPlay(); }, 60 * 10));
    EXPECT_EQ(WeeklyTaskController::instance().GetBoxProgress(), 25);
    Tap(kWeeklyPage, "Panel/CloseBtn");
    ASSERT_TRUE(StepUntil([] { return !Shown(kWeeklyPage); }, 60 * 5));

    Tap(kLobbyPage, kWeeklyButton);
    ASSERT_TRUE(StepUntil([] { return Shown(kWeeklyPage); }, 60 * 5)) << "and again";
    StepFrames(90);
    EXPECT_EQ(WeeklyTaskController::instance().GetBoxProgress(), 25) << "claimed once";
    Tap(kWeeklyPage, "Panel/TipsBtn");
    ASSERT_TRUE(StepUntil([] { return Shown(kWeeklyTipsPage); }, 60 * 5));
    EXPECT_TRUE(Shown(kWeeklyPage)) << "the rules open over the week";
}

}  // namespace
}  // namespace Orvane
