/*
 * Boots the whole game on a throwaway store directory, drives it with stepped frames and injected
 * touches, and checks the running guide step, the overlay's finger, the bottom hint and the player
 * record. A test may write a player level to the store first, which has to happen before the
 * launch that loads it. Launching opens the store, registers and installs the game, boots it and
 * waits until the level takes input. A restart tears everything down and launches again on the
 * same directory, so only what was saved carries over. Finger checks redo the projection from nail
 * to overlay and compare the results within 0.01.
 */
#include <unistd.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/startup/system_unlock.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/game_manager.h"
#include "data/startup/startup_registration.h"
#include "data/startup/startup_ports.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/input/inject.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/guide_startup.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "app/game/install_game.h"
#include "puzzle/pages/ui_game_page.h"

namespace Orvane {
namespace {

// An upper bound of 3600 frames for start-up; the wait ends as soon as the first page shows.
constexpr int kStartFrames = 60 * 60;

// The whole game from its first scene, with the tutorial played by injected touches.
class GuidePlayTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ::unsetenv("GAME_BACKEND_URL");
        // The process id and the test name together keep tests that run at the same time out of
        // each other's store.
        dir_ = std::filesystem::temp_directory_path() /
               ("guide_play_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run could otherwise pass for this
        // player's saved progress.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The base fixture goes first, so the store's files are still in place while it shuts
        // down.
        AppFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }

    // A player record stored before the first launch.
    void StorePlayerLevel(int level) {
        // A failed ASSERT returns from this helper only; the test body that called it carries on.
        ASSERT_TRUE(OpenGameStore(dir_));
        DataSaveManager::instance().LoadData();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = level;
        ASSERT_TRUE(DataSaveManager::instance().SaveData());
        // Drops the singletons' state in memory, so the next launch has to read the level back
        // from the store.
        eng::teardown::RunAll();
    }

    // One launch up to the level in play; `remote` changes the remote config as it is applied.
    void Launch(std::function<void(TeskConfigData&)> remote = nullptr) {
        ASSERT_TRUE(OpenGameStore(dir_));
        RegisterGame();
        // as the apps do it
        InstallGame();
        // Start-up calls this hook after the config is in place and before any page reads it,
        // which makes it the spot for test changes.
        struct Remote : LaunchOptions {
            explicit Remote(std::function<void(TeskConfigData&)> remote) : remote(std::move(remote)) {}
            void BeforeFirstPage() override {
                // a running collection event would put collectibles on the nails the steps tap
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionPersonal)] = 9999;
                // 9999 lies far above the levels played here (1, 541 and 566), so both collection
                // events stay locked.
                TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionRace)] = 9999;
                // Runs after the two fixed thresholds, so a test can still override them.
                if (remote) remote(TeskConfig::data());
                // the remote config's log switch would silence what the tests read
                eng::log::SetEnabled(true);
            }
            std::function<void(TeskConfigData&)> remote;
        };
        // Has to be installed before Boot, which starts the sequence that calls the hook.
        DataPorts::Install<LaunchOptions>(std::make_shared<Remote>(std::move(remote)));
        ASSERT_TRUE(Boot(kFirstScene));
        ASSERT_TRUE(StepUntil([] { return FirstPageShown(); }, kStartFrames)) << "the start-up page stays";
        // past the home-building unlock the first page is the lobby: the level starts as its
        // start button starts it
        if (UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UILobbyPage)))
            LevelController::instance().LevelStartBtnClick();
        // The driver is null until a level exists, so it is tested first on each frame.
        ASSERT_TRUE(StepUntil([] { return Driver() != nullptr && Driver()->IsStageComplete(); }, 60 * 10))
            << "the level never took input";
    }

    // What a process exit and a new start leave: only the store file.
    void Restart(std::function<void(TeskConfigData&)> remote = nullptr) {
        // The directory is kept, and the remote change has to be passed again because it lives
        // only in the config in memory.
        eng::teardown::RunAll();
        Launch(std::move(remote));
    }

    static LevelManager* Driver() { return LevelController::instance().GetLevelManager(); }
    static GuideController& Guide() { return GuideController::instance(); }
    static UIGuidePage* Overlay() {
        return dynamic_cast<UIGuidePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGuidePage)));
    }
    // The key's presence alone counts as done, whatever value is stored under it; the key is the
    // enum number written in decimal.
    static bool Done(GuideType type) {
        return DataSaveManager::instance().GetData<PlayerSaveData>()->guideDic.count(
                   std::to_string(static_cast<int>(type))) > 0;
    }
    // The step runs and has drawn on its overlay.
    bool WaitShown(GuideType type) {
        return StepUntil(
            [type] {
                // The command is read afresh on each frame because a finished step gives way to
                // the next. Its page can still be null when the type already matches, so the type
                // alone would end the wait too early.
                GuideCommand* cmd = Guide().RunningCommand();
                return cmd != nullptr && cmd->GetGuideType() == type && cmd->Page() != nullptr;
            },
            60 * 5);
    }
    // Gives an empty string when the page, the label or its visibility is missing, so comparing
    // with "" means that no hint can be seen.
    static std::string BottomText() {
        auto* game = dynamic_cast<UIGamePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGamePage)));
        if (game == nullptr || game->BottomText() == nullptr) return {};
        if (!game->BottomText()->GetGameObject()->ActiveInHierarchy()) return {};
        return game->BottomText()->GetText();
    }
    static glm::vec2 ScreenOf(const eng::Transform* t) {
        return glm::vec2(Driver()->mainCamera->WorldToScreenPoint(t->Position()));
    }
    // The finger's anchored position when it points at `t`.
    static glm::vec2 FingerSpotOf(const eng::Transform* t) {
        // Goes from world to screen with the level camera, then from screen to the finger's parent
        // rectangle with the UI camera, and adds the fixed offset last. The overlay must be up,
        // since its pointer is used unchecked.
        UIGuidePage* page = Overlay();
        auto* parent = eng::ui::AsRect(page->FingerTran()->GetParent());
        glm::vec2 local{0.0f};
        eng::ui::ScreenPointToLocalPointInRectangle(*parent, ScreenOf(t), GameManagerUiCamera(), local);
        return local + glm::vec2(UIGuidePage::kFingerOffsetX, UIGuidePage::kFingerOffsetY);
    }
    static eng::ui::UiCamera* GameManagerUiCamera();
    // Whether a tap at the nail's head reaches the nail itself.
    static bool Tappable(NailObj* nail) {
        // State None means the nail is still on the model. The cheap checks come first; then the
        // ray has to hit the nail's own object, so a plate or another nail in front makes the
        // answer false.
        if (nail == nullptr || nail->State() != NailObjState::None || !Driver()->IsCanSelectNail(nail)) return false;
        eng::physics::RaycastHit hit;
        return eng::physics::Raycast(Driver()->mainCamera->ScreenPointToRay(ScreenOf(nail->GetTransform())), hit) &&
               hit.gameObject == nail->GetGameObject();
    }
    // Nails that are gone come out of the weak list as null, which Tappable rejects.
    NailObj* AnyTappableNail() {
        for (const auto& weak : Driver()->NailObjs()) {
            if (Tappable(weak.Get())) return weak.Get();
        }
        return nullptr;
    }
    // Begin and end are two frames apart, so the game sees a held finger before the release, and
    // two more frames let the release take effect.
    void Tap(glm::vec2 at) {
        eng::input::InjectTouchBegin(0, at);
        StepFrames(2);
        eng::input::InjectTouchEnd(0, at);
        StepFrames(2);
    }

    std::filesystem::path dir_;
};

eng::ui::UiCamera* GuidePlayTest::GameManagerUiCamera() {
    GameManager* gm = GameManager::Instance();
    return gm != nullptr ? gm->UICamera() : nullptr;
}

// Guide paths name a holder object, while state and taps belong to the NailObj found through it. A
// null holder gives null, which Tappable answers with false.
NailObj* NailUnder(eng::Transform* holder) {
    return holder != nullptr ? holder->GetGameObject()->GetComponentInChildren<NailObj>(true) : nullptr;
}

TEST_F(GuidePlayTest, ANewPlayerIsTaughtTapTurnAndPinchOnLevelOneAndEachStepIsRecorded) {
    // Nothing is stored beforehand, so the game starts with a fresh player on level 1.
    Launch();
    ASSERT_TRUE(WaitShown(GuideType::Step1));
    EXPECT_EQ(BottomText(), LanguageManager::GetLanguageTxt(5));
    EXPECT_FALSE(GlobalConfig::IsRotate()) << "the model stays still while the first tap is shown";

    // the finger points at the nail the remote default names, offset to its tip
    eng::GameObject* holder = Find("LevelMgr/Model/Level_1/f0001_1/Dingzi01");
    // The scene path differs from the configured form of the same nail,
    // "Root/Model/Level_1(Clone)/f0001_1/Dingzi01", in its root and in the missing "(Clone)".
    ASSERT_NE(holder, nullptr);
    UIGuidePage* page = Overlay();
    ASSERT_TRUE(page->FingerTran()->GetGameObject()->ActiveSelf());
    const glm::vec2 spot = FingerSpotOf(holder->GetTransform());
    EXPECT_NEAR(page->FingerTran()->AnchoredPosition().x, spot.x, 0.01f);
    EXPECT_NEAR(page->FingerTran()->AnchoredPosition().y, spot.y, 0.01f);

    // the finger keeps to the nail while the model moves under it
    eng::Transform* model = Find("LevelMgr/Model")->GetTransform();
    const glm::quat rest = model->LocalRotation();
    // Sets the rotation directly, which works even though the step has locked turning by the
    // player.
    model->SetLocalRotation(glm::angleAxis(glm::radians(25.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * rest);
    StepFrames(1);
    const glm::vec2 turned = FingerSpotOf(holder->GetTransform());
    // If the nail hardly moved on screen, a finger that stayed put could pass the two comparisons
    // below.
    ASSERT_GT(glm::distance(turned, spot), 5.0f) << "the turn moves the nail on screen";
    EXPECT_NEAR(page->FingerTran()->AnchoredPosition().x, turned.x, 0.01f);
    EXPECT_NEAR(page->FingerTran()->AnchoredPosition().y, turned.y, 0.01f);
    // Puts the nail back where it was, so that the turn has no say in whether the tap below
    // reaches it.
    model->SetLocalRotation(rest);
    StepFrames(1);

    NailObj* nail = NailUnder(holder->GetTransform());
    ASSERT_TRUE(Tappable(nail)) << "level 1's first nail is free";
    Tap(ScreenOf(nail->GetTransform()));
    ASSERT_TRUE(WaitShown(GuideType::Step2));
    EXPECT_TRUE(Done(GuideType::Step1));
    EXPECT_TRUE(GlobalConfig::IsRotate());
    EXPECT_TRUE(Overlay()->FingerRotate()->ActiveSelf());
    EXPECT_FALSE(Overlay()->FingerTran()->GetGameObject()->ActiveSelf()) << "each showing starts without a finger";
    EXPECT_EQ(BottomText(), LanguageManager::GetLanguageTxt(6));

    // a drag across the screen turns the model and ends the turning step
    const glm::vec2 from{300.0f, 700.0f};
    // Step2 ignores the touch until its quiet time is over, then stores one position, and finishes
    // only on a later frame with a different one. Holding still first covers the waiting part.
    eng::input::InjectTouchBegin(0, from);
    StepFrames(20);
    for (int i = 1; i <= 10; ++i) {
        eng::input::InjectTouchMove(0, from + glm::vec2(30.0f * static_cast<float>(i), 0.0f));
        StepFrames(1);
    }
    eng::input::InjectTouchEnd(0, from + glm::vec2(300.0f, 0.0f));
    ASSERT_TRUE(WaitShown(GuideType::Step3));
    EXPECT_TRUE(Done(GuideType::Step2));
    EXPECT_TRUE(Overlay()->FingerScale()->ActiveSelf());
    EXPECT_EQ(BottomText(), LanguageManager::GetLanguageTxt(50));

    // two fingers held still do not end the pinch step; moving them apart does
    eng::input::InjectTouchBegin(0, {400.0f, 900.0f});
    eng::input::InjectTouchBegin(1, {600.0f, 1100.0f});
    // The first frame with two touches stores their spacing, about 282.8 (200 along each axis).
    // Still frames repeat exactly that value, so the step goes on.
    StepFrames(30);
    EXPECT_EQ(Guide().Type(), GuideType::Step3);
    // The first move widens the spacing to about 297.0 (210 along each axis), which already
    // differs from the stored value.
    for (int i = 1; i <= 10; ++i) {
        eng::input::InjectTouchMove(1, {600.0f + 10.0f * static_cast<float>(i), 1100.0f + 10.0f * static_cast<float>(i)});
        StepFrames(1);
    }
    eng::input::InjectTouchEnd(0, {400.0f, 900.0f});
    eng::input::InjectTouchEnd(1, {700.0f, 1200.0f});
    ASSERT_TRUE(StepUntil([] { return !Guide().IsGuiding(); }, 60));
    EXPECT_TRUE(Done(GuideType::Step3));
    // Gives the overlay time to close after the last step has ended.
    StepFrames(2);
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIGuidePage)));
    EXPECT_EQ(BottomText(), "");
    EXPECT_TRUE(GlobalConfig::IsRotate());
}

TEST_F(GuidePlayTest, AStepDoneBeforeARestartOfTheGameIsNeverShownAgain) {
    Launch();
    ASSERT_TRUE(WaitShown(GuideType::Step1));
    Tap(ScreenOf(NailUnder(Find("LevelMgr/Model/Level_1/f0001_1/Dingzi01")->GetTransform())->GetTransform()));
    ASSERT_TRUE(WaitShown(GuideType::Step2));

    // Step2 is running but unfinished at this point, so the teardown must leave Step1 as the only
    // one of the two on record.
    Restart();
    EXPECT_EQ(Guide().Registered(GuideType::Step1), nullptr) << "a done step is not even registered";
    ASSERT_TRUE(WaitShown(GuideType::Step2)) << "the level opens on the step that was not finished";
    EXPECT_TRUE(Done(GuideType::Step1));
    EXPECT_FALSE(Done(GuideType::Step2));
}

TEST_F(GuidePlayTest, TheIceStepAtLevel541WalksTheFingerOverTheIcedPlatesNails) {
    StorePlayerLevel(541);
    Launch();
    ASSERT_TRUE(WaitShown(GuideType::IceLevel));
    EXPECT_EQ(BottomText(), LanguageManager::GetLanguageTxt(70));
    auto* plate = Find("LevelMgr/Model/Level_1270/f1270_2")->GetComponent<ItemObj>();
    ASSERT_NE(plate, nullptr);
    // The step asks the same plate for its nails, so this list should match its own in content and
    // order. It is read before the first tap, while all three are still in place.
    const std::vector<NailObj*> shown = plate->GetNormalNailObjs(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(Overlay()->FingerTran()->AnchoredPosition().x, FingerSpotOf(shown[0]->GetTransform()).x, 0.01f);

    // the player takes whatever nail is free; the finger moves on to the next listed nail
    // still on the model, and the step ends when the list is used up
    int taps = 0;
    // The limit of six taps ends the loop even if the step never finishes.
    while (Guide().Type() == GuideType::IceLevel && taps < 6) {
        NailObj* pick = nullptr;
        for (NailObj* n : shown) {
            if (Tappable(n)) {
                pick = n;
                break;
            }
        }
        // When none of the listed nails is free, another one is taken; the step counts any
        // selected nail.
        if (pick == nullptr) pick = AnyTappableNail();
        ASSERT_NE(pick, nullptr) << "no nail free to tap";
        Tap(ScreenOf(pick->GetTransform()));
        ++taps;
        // The first selection drops shown[0] whichever nail was tapped, so the finger should now
        // be at shown[1].
        if (taps == 1 && Guide().Type() == GuideType::IceLevel) {
            EXPECT_NEAR(Overlay()->FingerTran()->AnchoredPosition().x, FingerSpotOf(shown[1]->GetTransform()).x, 0.01f);
        }
        // The next pick depends on nail states and on what the ray hits, so the last removal gets
        // a few frames to settle.
        StepFrames(4);
    }
    // Each selection uses up one entry of the three.
    EXPECT_EQ(taps, 3);
    EXPECT_TRUE(StepUntil([] { return Done(GuideType::IceLevel); }, 10));
    EXPECT_TRUE(GlobalConfig::IsRotate());
}

TEST_F(GuidePlayTest, AStepWhoseTargetIsMissingIsRecordedAndLoggedOnce) {
    StorePlayerLevel(566);
    // The level stays 566 and only the path is broken, so the step is still due and fails at
    // finding its target.
    auto remote = [](TeskConfigData& d) { d.LEVEL_CHAIN_GUIDE = {"566", "Root/Model/Level_1277(Clone)/nowhere"}; };
    Launch(remote);
    ASSERT_TRUE(StepUntil([] { return Done(GuideType::ChainLevel); }, 60 * 5));
    // A few more frames give a repeated attempt the chance to show up in the log count.
    StepFrames(5);
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_EQ(Log().Count("跳过ChainLevel引导"), 1);

    // The path is broken again, so only the saved record can keep the step from being tried.
    Restart(remote);
    StepFrames(30);
    // The count covers both launches, so 1 means that the second added nothing.
    EXPECT_EQ(Log().Count("跳过ChainLevel引导"), 1) << "a recorded step is not tried again";
    EXPECT_FALSE(Guide().IsGuiding());
}

TEST_F(GuidePlayTest, TheChainStepPointsAtTheNailTheRemoteDefaultNames) {
    StorePlayerLevel(566);
    // No remote change is passed, so the path comes from the config defaults; a new default path
    // needs the same change in the lookup below.
    Launch();
    ASSERT_TRUE(WaitShown(GuideType::ChainLevel));
    eng::GameObject* target = Find("LevelMgr/Model/Level_1277/f1277_4/Dingzi01 (3)/Dingzi01");
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(Overlay()->FingerTran()->AnchoredPosition().y, FingerSpotOf(target->GetTransform()).y, 0.01f);
    EXPECT_EQ(BottomText(), LanguageManager::GetLanguageTxt(69));
}

}  // namespace
}  // namespace Orvane
