/*
 * Runs the tutorial service against a booted app with an otherwise empty scene, and checks the
 * player record, the log, the step queue and the objects of the overlay page. A test starts a step
 * by calling ShowGuide or by publishing a level event, waits until the step has its overlay, then
 * ends it by touch, by event or by a button press and steps frames to let the end take effect. A
 * step can be running before its overlay has loaded, so waiting for the step alone is not enough.
 * Controller, player data and event bus are reached through singletons, which is why loops over
 * several cases reset the record, the log or the running step between rounds. The reward page is
 * replaced by a function the test supplies, which decides when the opened and closed callbacks
 * fire.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/controller_inits.h"
#include "engine/input/inject.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/widget_registration.h"
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/guide_ports.h"
#include "puzzle/guide/guide_startup.h"
#include "puzzle/guide/guide_steps.h"
#include "puzzle/guide/ui_guide_page.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/pages_registration.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/ui_game_revive_page.h"
#include "puzzle/play/play_wiring.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
constexpr const char* kGuideTemplate = "Assets/Adr/Template/UI/Guide/UIGuidePage.template";

// The address must begin with "Assets/": that prefix is cut off and the rest is looked up under
// GAME_ASSET_ROOT, or under "assets" when the variable is unset. "Assets/Adr/x" is thus read from
// "assets/Adr/x". A file that cannot be opened gives an empty string, not an error at this point.
std::string ReadAsset(const std::string& address) {
    const char* root = std::getenv("GAME_ASSET_ROOT");
    std::ifstream in(std::string(root ? root : "assets") + "/" + address.substr(std::string("Assets/").size()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The service and its overlay page over an empty scene: no level driver, so the steps
// that need none (turn, pinch, props) run in full.
using RewardPageFn = std::function<void(const std::vector<RewardInfo>&, std::function<void()>, std::function<void()>,
                                         int, const std::string&)>;

// The reward page as a test scripts it.
void InstallRewardPage(RewardPageFn fn) {
    // Adapts a plain function to the port's virtual call, so each test can script the page with a
    // lambda. Those lambdas capture test locals by reference, so the locals must still exist
    // whenever the page is called.
    struct Page : GuideRewardPage {
        explicit Page(RewardPageFn fn) : fn(std::move(fn)) {}
        void OnReward(const std::vector<RewardInfo>& rewards, std::function<void()> openCB,
                      std::function<void()> closeCB, int boxId, const std::string& scene) override {
            fn(rewards, std::move(openCB), std::move(closeCB), boxId, scene);
        }
        RewardPageFn fn;
    };
    PuzzlePorts::Install<GuideRewardPage>(std::make_shared<Page>(std::move(fn)));
}

// Shared set-up and shorthands for the tests. The static helpers look their object up at each call
// and keep no pointer, so they stay right when the overlay or the trigger is created later in a
// test.
class GuideTest : public eng::testing::AppFixture {
protected:
    // The order matters: the app must be up before the world is built, and the component types and
    // the template file must be in place before a step asks for the overlay. Guide().Init() comes
    // last, when all it may reach is ready.
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure inside SetUp makes gtest skip the test body, so no test runs on an app
        // that did not boot.
        ASSERT_TRUE(Boot([] {}));
        world.Build();
        RegisterWidgetComponents();
        RegisterLanguageComponents();
        RegisterGuideComponents();
        world.WriteFile(kGuideTemplate, ReadAsset(kGuideTemplate));
        // Level 1 is where the turn and pinch steps belong, so a published UIStageComplete can
        // queue them. Tests for other steps set their own level.
        Player()->level = 1;
        Guide().Init();
    }

    static GuideController& Guide() { return GuideController::instance(); }
    static PlayerSaveData* Player() { return DataSaveManager::instance().GetData<PlayerSaveData>(); }
    // The record is keyed by the step's number as text, so Step2 is looked up as "2". Only the
    // presence of the key counts, not the value stored under it.
    static bool Done(GuideType type) { return Player()->guideDic.count(std::to_string(static_cast<int>(type))) > 0; }
    // Null when there is no such page or it is of another type, as dynamic_cast passes null
    // through.
    static UIGuidePage* Overlay() {
        return dynamic_cast<UIGuidePage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UIGuidePage)));
    }
    static void Publish(const char* id, std::any payload = {}) {
        PubSubManager::instance().Publish(id, std::move(payload));
    }
    // Waits for the right step to run and also for its page to arrive. Without the Page() check a
    // test could go on while the overlay is still loading and use an overlay that is not there.
    bool Shown(GuideType type) {
        return StepUntil(
            [type] {
                GuideCommand* cmd = Guide().RunningCommand();
                return cmd != nullptr && cmd->GetGuideType() == type && cmd->Page() != nullptr;
            },
            30);
    }
    // Moves the first finger by `step` a frame for `frames` frames.
    void DragFinger0(glm::vec2 from, glm::vec2 step, int frames) {
        // Counting from 1 makes the first move land one step away from `from`: starting at x 300
        // with a step of 20, six frames give 320, 340 and so on up to 420. The caller must already
        // have begun touch 0, and the finger stays down afterwards.
        for (int i = 1; i <= frames; ++i) {
            eng::input::InjectTouchMove(0, from + step * static_cast<float>(i));
            StepFrames(1);
        }
    }
    // Finds the trigger by the name of its scene object. Null if that object does not exist, so a
    // caller that dereferences the result relies on it having been created.
    static GuideLevelTrigger* Trigger() {
        eng::GameObject* go = eng::GameObject::Find("GuideLevelTrigger");
        return go != nullptr ? go->GetComponent<GuideLevelTrigger>() : nullptr;
    }

    testing::PageWorld world;
};

// Each pair is resolved twice on purpose: the second call must give the same level without adding
// a second log line.
TEST_F(GuideTest, AGuideLevelThatIsNoNumberKeepsTheBuiltInLevelAndIsLoggedOnce) {
    const std::vector<std::string> builtIn{"541", "Root/a"};
    struct Case {
        std::vector<std::string> remote;
        int level;
        bool logged;
    };
    // The whole text has to be a number that fits an int. So " 600" and "600x" are refused
    // although they contain 600, 99999999999 is beyond a 32-bit int, and an empty list has no
    // level to read. All the refused ones fall back to 541 from builtIn.
    const Case cases[] = {
        {{"600", "Root/b"}, 600, false}, {{"six", "Root/b"}, 541, true},  {{}, 541, true},
        {{"99999999999"}, 541, true},    {{" 600"}, 541, true},           {{"600x"}, 541, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count covers this value alone. A different bad value
        // under the same name is still expected to be logged once.
        Log().Clear();
        EXPECT_EQ(GuideController::GuideLevel(c.remote, builtIn, "LEVEL_ICE_GUIDE"), c.level) << c.remote.size();
        EXPECT_EQ(GuideController::GuideLevel(c.remote, builtIn, "LEVEL_ICE_GUIDE"), c.level);
        EXPECT_EQ(Log().Count("LEVEL_ICE_GUIDE 的关卡不可用"), c.logged ? 1 : 0)
            << (c.remote.empty() ? std::string("(empty)") : c.remote[0]);
    }
    // The remote list has only its level entry, so the path comes from the second entry of builtIn
    // while the level could still come from the server.
    EXPECT_EQ(GuideController::GuidePath({"600"}, builtIn), "Root/a") << "a pair without a path keeps the built-in path";
}

// "541.0" is not a whole number in text form, so the server's pair is refused and the built-in
// level applies. The player stands at 541, which makes the ice step the one expected. Type() is
// checked instead of Shown(), since the point is which step was picked, not whether it can be set
// up without a level.
TEST_F(GuideTest, ABadIceLevelFromTheServerStillQueuesTheIceStepAtTheBuiltInLevel) {
    Player()->level = 541;
    TeskConfig::data().LEVEL_ICE_GUIDE = {"541.0", "Root/Model/x"};
    Publish(Ev::EventId_Game_UIStageComplete);
    StepFrames(1);
    EXPECT_EQ(Guide().Type(), GuideType::IceLevel);
}

TEST_F(GuideTest, HiddenFeaturesQueueNoStepEvenAtTheirLevel) {
    // One name is in lower case and the other is capitalised; both must hide their step.
    TeskConfig::data().HIDDEN_FUNC = {"chain", "Ice"};
    for (int level : {566, 541}) {
        Player()->level = level;
        Publish(Ev::EventId_Game_UIStageComplete);
        StepFrames(2);
        EXPECT_FALSE(Guide().IsGuiding()) << level;
        // IsGuiding covers a running step only, so the queue is checked as well: a step left
        // waiting there would come up later.
        EXPECT_TRUE(Trigger()->Queue().empty());
    }
}

TEST_F(GuideTest, ShowingWhileAStepRunsOnlyWarnsAndIsNotQueued) {
    Guide().ShowGuide(GuideType::Step2);
    ASSERT_TRUE(Shown(GuideType::Step2));
    Guide().ShowGuide(GuideType::Step3);
    EXPECT_TRUE(Log().Contains("引导进行中。。。Step2"));
    // Ends the step as if the player had done it. The frames that follow give a wrongly queued
    // Step3 the chance to appear before IsGuiding is checked.
    Guide().RunningCommand()->SetIsFinish(true);
    StepFrames(6);
    EXPECT_TRUE(Done(GuideType::Step2));
    EXPECT_FALSE(Guide().IsGuiding()) << "the refused step does not come later";

    // Shake has a number in the enum but no command behind it, so the request is logged and
    // nothing starts.
    Guide().ShowGuide(GuideType::Shake);
    EXPECT_TRUE(Log().Contains("不存在引导指令。。。Shake"));
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_TRUE(Guide().IsShowGuide(GuideType::BuildHome));
}

TEST_F(GuideTest, RestartingDuringTheTurnStepRecordsItAndTheRebuiltQueueGoesOnWithThePinch) {
    // Step1 waits for a tap on a nail, which this scene does not have. Marking it done makes Step2
    // the first step of the level 1 queue.
    Player()->guideDic["1"] = 1;
    Publish(Ev::EventId_Game_UIStageComplete);
    ASSERT_TRUE(Shown(GuideType::Step2));
    Publish(Ev::EventId_Game_LevelRestart);
    StepFrames(1);
    EXPECT_TRUE(Done(GuideType::Step2));
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_EQ(Guide().Type(), GuideType::None);
    // The record now holds "1" and "2", so the queue rebuilt by this event begins with Step3. Had
    // the restart left Step2 unrecorded, the turn step would come a second time.
    Publish(Ev::EventId_Game_UIStageComplete);
    EXPECT_TRUE(Shown(GuideType::Step3));
}

TEST_F(GuideTest, LeavingRestartingStartingOrLosingTheLevelEndsTheRunningStepAndRecordsIt) {
    for (const char* id : {Ev::EventId_Guide_Exit, Ev::EventId_Game_LevelStart, Ev::EventId_Game_LevelRestart,
                           Ev::EventId_Game_LevelExit, Ev::EventId_Game_LevelRevive}) {
        // Replaces the whole map, not just one entry: after a round it also holds "2", and with
        // that left in, the next round would not get Step2 again.
        Player()->guideDic = {{"1", 1}};
        Log().Clear();
        // the pinch queued behind: an early end publishes no completion, so it stays queued
        Publish(Ev::EventId_Game_UIStageComplete);
        ASSERT_TRUE(Shown(GuideType::Step2)) << id;
        Publish(id);
        StepFrames(3);
        EXPECT_TRUE(Done(GuideType::Step2)) << id;
        EXPECT_FALSE(Guide().IsGuiding()) << id;
        EXPECT_TRUE(Log().Contains("退出Step2引导。。。")) << id;
        EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIGuidePage))) << id;
        // The one entry left is Step3. It moves up only when a step completes, and an early end
        // does not count as completion.
        EXPECT_EQ(Trigger()->Queue().size(), 1u) << id << ": the next step waits for the next level set-up";
    }
}

// Covers two gesture rules: movement before kQuietSeconds (0.2) has passed must not end the turn
// step, and a single finger must not end the pinch step however far it goes.
TEST_F(GuideTest, TheTurnStepIgnoresItsFirstFifthOfASecondAndThePinchStepIgnoresOneFinger) {
    Guide().ShowGuide(GuideType::Step2);
    ASSERT_TRUE(Shown(GuideType::Step2));
    // dragged at once, then held still: the first point is taken after the quiet time
    eng::input::InjectTouchBegin(0, {300.0f, 700.0f});
    // Moves the finger from x 300 to 420 within the quiet time, then holds it there while 40
    // frames pass. The reference point is therefore taken at 420, and the earlier 120 units do not
    // count.
    DragFinger0({300.0f, 700.0f}, {20.0f, 0.0f}, 6);
    StepFrames(40);
    EXPECT_EQ(Guide().Type(), GuideType::Step2) << "a drag in the quiet time ended the turn step";
    // From the held point at 420 to 500 is a move of 80, the first one after the quiet time, and
    // it ends the step.
    eng::input::InjectTouchMove(0, {500.0f, 700.0f});
    StepFrames(6);
    EXPECT_TRUE(Done(GuideType::Step2));
    // Lifted before the pinch step begins, so that this touch cannot be taken for one of its two
    // fingers.
    eng::input::InjectTouchEnd(0, {500.0f, 700.0f});
    StepFrames(2);

    Guide().ShowGuide(GuideType::Step3);
    ASSERT_TRUE(Shown(GuideType::Step3));
    eng::input::InjectTouchBegin(0, {300.0f, 700.0f});
    // Thirty frames of 10 units take the finger from 300 to 600, which is where the touch is
    // lifted below.
    DragFinger0({300.0f, 700.0f}, {10.0f, 0.0f}, 30);
    eng::input::InjectTouchEnd(0, {600.0f, 700.0f});
    StepFrames(6);
    EXPECT_EQ(Guide().Type(), GuideType::Step3) << "one finger is no pinch";
}

// No frame passes between showing and exiting, so the overlay is still loading when the step ends.
// The step must be recorded all the same, and the late page must be dropped instead of being set
// up for it.
TEST_F(GuideTest, AStepCutShortWhileItsOverlayLoadsNeverShowsIt) {
    Guide().ShowGuide(GuideType::Step2);
    Guide().ExitAndSaveGuide();
    StepFrames(10);
    EXPECT_TRUE(Done(GuideType::Step2));
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIGuidePage)));
    EXPECT_FALSE(Log().Contains("引导执行...Step2")) << "the overlay arrived for a step that was over";
}

TEST_F(GuideTest, AStepShownWhileTheOverlayOfACutShortOneStillLoadsIsTheOneSetUp) {
    // a restart right after the level's first step asked for the overlay, and the rebuilt
    // queue's next step asking before the template arrived
    Guide().ShowGuide(GuideType::Step2);
    // The three calls run in the same frame, so the request made for Step2 is still open when
    // Step3 asks for the same page. Whichever load completes, the page has to go to the step that
    // is running then.
    Guide().ExitAndSaveGuide();
    Guide().ShowGuide(GuideType::Step3);
    ASSERT_TRUE(Shown(GuideType::Step3)) << "the running step never got the overlay, so it could never end";
    EXPECT_FALSE(Log().Contains("引导执行...Step2")) << "the step that was over was set up again";
    ASSERT_NE(Overlay(), nullptr);
    // The pinch hand on and the turn hand off show that it was Step3 that set the page up.
    EXPECT_TRUE(Overlay()->FingerScale()->ActiveSelf());
    EXPECT_FALSE(Overlay()->FingerRotate()->ActiveSelf());
}

// Prop1 accepts only AddSpareSlot and Prop3 only ClearNail, though they share their code; Prop2
// ends on whatever prop is clicked.
TEST_F(GuideTest, PropStepsEndOnTheirOwnPropOrOnAnyProp) {
    struct Case {
        GuideType step;
        PropType clicked;
        bool ends;
    };
    const Case cases[] = {
        {GuideType::Prop1, PropType::BreakItem, false}, {GuideType::Prop1, PropType::AddSpareSlot, true},
        {GuideType::Prop3, PropType::AddSpareSlot, false}, {GuideType::Prop3, PropType::ClearNail, true},
        {GuideType::Prop2, PropType::ClearNail, true},
    };
    for (const Case& c : cases) {
        // Prop1 and Prop3 each appear twice in the table. An entry left by the earlier round would
        // make Done true before the click had any effect.
        Player()->guideDic.clear();
        Guide().ShowGuide(c.step);
        ASSERT_TRUE(Shown(c.step)) << ToString(c.step);
        Publish(Ev::EventId_Game_ClickProp, c.clicked);
        StepFrames(6);
        EXPECT_EQ(Done(c.step), c.ends) << ToString(c.step) << " " << static_cast<int>(c.clicked);
        // A case that should not end its step leaves it running, and a running step refuses the
        // next one. The exit also records the step, so it has to come after the Done check.
        Guide().ExitAndSaveGuide();
        StepFrames(1);
    }
}

TEST_F(GuideTest, TheFirstReviveGiftIsRecordedAtOnceAndWithoutARevivePageTheStepEnds) {
    std::vector<RewardInfo> granted;
    std::vector<std::string> shownIn;
    // This page opens and closes within the call itself, the shortest life it can have, so the
    // step must cope with its closed callback firing before OnReward returns.
    InstallRewardPage([&](const std::vector<RewardInfo>& rewards, std::function<void()> opened,
                          std::function<void()> closed, int boxId, const std::string& scene) {
        granted = rewards;
        shownIn.push_back(std::to_string(boxId) + " " + scene);
        opened();
        closed();
    });
    Guide().ShowGuide(GuideType::AdCard);
    // Waits for the record and not for Shown, because the step may be over before a check could
    // catch it running.
    ASSERT_TRUE(StepUntil([] { return Done(GuideType::AdCard); }, 30));
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].id, kItemUniversalCard);
    EXPECT_EQ(granted[0].count, 1);
    // Box number and scene are joined by a space, so box 2 in scene "Free" gives "2 Free".
    // Comparing with a list of one entry also proves that the page was asked for only once.
    EXPECT_EQ(shownIn, std::vector<std::string>{"2 Free"}) << "in the second box, as a free gift";
    // With no revive page open there is no card button to point at and no click to wait for, so
    // the step has to finish by itself.
    EXPECT_TRUE(StepUntil([] { return !Guide().IsGuiding(); }, 10));
}

// The first-revive step hides the hand over the card button: nothing of the finger may stay
// behind there, or the player sees a stray ring over the buttons.
TEST_F(GuideTest, AHiddenHandTakesTheFingersRingWithItAndShowingItBringsBoth) {
    Guide().ShowGuide(GuideType::Step3);
    ASSERT_TRUE(Shown(GuideType::Step3));
    UIGuidePage* page = Overlay();
    eng::GameObject* target = eng::GameObject::Create("Target", page->GetGameObject());
    // Makes the finger object active. Without this the ring could not be active in the hierarchy
    // whatever ActiveRoll does, since its parent would be off.
    page->SetFingerFollow2D(target->GetTransform(), false);
    eng::GameObject* ring = page->FingerTran()->GetGameObject()->FindChild("Ring");
    ASSERT_NE(ring, nullptr);
    // The second false checks that hiding works again after a showing, not only from the initial
    // state.
    for (bool shown : {false, true, false}) {
        page->ActiveRoll(shown);
        StepFrames(1);
        EXPECT_EQ(ring->ActiveInHierarchy(), shown);
        EXPECT_EQ(page->HandImage()->Color().a, shown ? 1.0f : 0.0f);
    }
}

TEST_F(GuideTest, TheOverlayStartsEveryShowingClearAndMirrorsTheFingerOnRequest) {
    Guide().ShowGuide(GuideType::Step3);
    ASSERT_TRUE(Shown(GuideType::Step3));
    UIGuidePage* page = Overlay();
    eng::GameObject* target = eng::GameObject::Create("Target", page->GetGameObject());
    page->SetFingerFollow2D(target->GetTransform(), true);
    EXPECT_EQ(page->FingerTran()->LocalScale(), glm::vec3(-1.0f, 1.0f, 0.0f));
    // The target moves after the follow was set, so the finger can only match it through the
    // page's per-frame placement.
    target->GetTransform()->SetPosition({120.0f, 340.0f, 0.0f});
    StepFrames(1);
    EXPECT_EQ(page->FingerTran()->Position(), target->GetTransform()->Position()) << "the finger follows its button";
    page->SetFingerFollow2D(target->GetTransform(), false);
    EXPECT_EQ(page->FingerTran()->LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    // From here the page is left in disorder on purpose, with hand hidden and mask, button and
    // text on, so that the next showing has something to clear.
    page->ActiveRoll(false);
    page->ActiveMask(true);
    page->ActiveContinue(true);
    page->SetEasterDesc(7119);
    // Three frames let the first text's pop grow beyond 0.1. The second text must start again from
    // exactly 0.1, which is read before another frame can move it.
    StepFrames(3);
    page->SetEasterDesc(7120);
    EXPECT_EQ(page->EasterDescBg()->LocalScale(), glm::vec3(0.1f)) << "a new text pops in from the start";

    Guide().ExitAndSaveGuide();
    Guide().ShowGuide(GuideType::Step2);
    // `page` was fetched during Step3 and is used on below, so the test relies on the same page
    // object being shown again.
    ASSERT_TRUE(Shown(GuideType::Step2));
    EXPECT_FALSE(page->FingerTran()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->FingerScale()->ActiveSelf());
    EXPECT_TRUE(page->FingerRotate()->ActiveSelf());
    EXPECT_FALSE(page->EasterBox()->ActiveSelf());
    EXPECT_FALSE(page->ContinueBtn()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->Mask()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(page->HandImage()->Color().a, 1.0f);
}

// The play wiring, installed after the tutorial, leaves the tutorial's answers to the pages
// in place.
TEST_F(GuideTest, TheTutorialsAnswersOutliveAnotherInstallerOfThePageServices) {
    InstallGuideStartup();
    ControllerInits::Run("GuideController");
    // Installed last, so if this wiring put its own GuideQueries in place, the lookup below would
    // get that one and the checks would fail.
    InstallPuzzlePlay();
    const int card = static_cast<int>(GuideType::AdCard);
    ASSERT_TRUE(Guide().IsShowGuide(GuideType::AdCard));
    GuideQueries& pages = PuzzlePorts::Get<GuideQueries>();
    EXPECT_TRUE(pages.IsShowGuide(card));
    // Goes through the port and not the controller, proving that a page's request reaches the real
    // tutorial.
    pages.ShowGuide(card);
    EXPECT_TRUE(Shown(GuideType::AdCard));
    EXPECT_TRUE(pages.IsGuiding());
}

// The revive page's first offer, counted by the level flow, starts the card step as
// start-up wires it.
TEST_F(GuideTest, TheFirstReviveOfferGivesACardThenPointsAtTheCardButtonUntilAnyButtonIsPressed) {
    constexpr const char* kRevive = "Assets/Adr/Template/UI/Game/UIGameRevivePage.template";
    RegisterGamePageComponents();
    world.WriteFile(kRevive, ReadAsset(kRevive));
    // The level flow counts the revive offers, so it must be listening before the revive page is
    // pushed.
    LevelController::instance().Init();
    InstallGuidePorts();
    std::vector<RewardInfo> granted;
    std::function<void()> closeReward;
    InstallRewardPage([&](const std::vector<RewardInfo>& rewards, std::function<void()> opened,
                          std::function<void()> closed, int, const std::string&) {
        granted = rewards;
        opened();
        // Keeps the callback instead of calling it, which holds the gift page open until the test
        // chooses to close it. That gap is what lets the record be checked before the close.
        closeReward = std::move(closed);
    });

    auto vo = std::make_shared<UIGameRevivePageVo>();
    vo->reviveType = ReviveType::UnlockMatchObj;
    const int revivePage = UIConfig::GetId(UIConfig::UIGameRevivePage);
    UIManager::instance().PushView(revivePage, vo);
    ASSERT_TRUE(Shown(GuideType::AdCard));
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].id, kItemUniversalCard);
    EXPECT_TRUE(Done(GuideType::AdCard)) << "the gift is recorded before the reward page closes";
    ASSERT_TRUE(closeReward);
    // Only now does the step turn to the revive page: the tips come on and the finger goes to the
    // card.
    closeReward();
    auto* revive = dynamic_cast<UIGameRevivePage*>(UIManager::instance().GetUI(revivePage));
    ASSERT_NE(revive, nullptr);
    UIGuidePage* page = Overlay();
    EXPECT_TRUE(revive->AdCardTran()->GetGameObject()->FindChild("GuideTips")->ActiveSelf());
    EXPECT_EQ(page->FingerTran()->Position(), revive->AdCardTran()->Position());
    EXPECT_EQ(page->HandImage()->Color().a, 0.0f) << "only the ring shows on the card";

    auto* close = revive->GetGameObject()->FindChild("Panel/CloseBtn")->GetComponent<AButton>();
    ASSERT_NE(close, nullptr);
    // Counted after the step has hooked on to the buttons, so the number includes its listener and
    // must drop by one when the step ends.
    const int listeners = close->OnClick().ListenerCount();
    // Presses the close button and not the card, since a click on any of the page's buttons ends
    // the step.
    close->OnClick().Invoke();
    ASSERT_TRUE(StepUntil([] { return !Guide().IsGuiding(); }, 10));
    EXPECT_EQ(close->OnClick().ListenerCount(), listeners - 1) << "the step's listener goes with it";
    EXPECT_FALSE(revive->AdCardTran()->GetGameObject()->FindChild("GuideTips")->ActiveSelf());
}

// The reward page may outlive the card step that opened it (a tutorial torn down while the
// gift still shows): its close then finds no step to point at the card and touches nothing.
TEST_F(GuideTest, AGiftPageClosedAfterTheCardStepIsGoneLeavesTheRevivePageAlone) {
    constexpr const char* kRevive = "Assets/Adr/Template/UI/Game/UIGameRevivePage.template";
    RegisterGamePageComponents();
    world.WriteFile(kRevive, ReadAsset(kRevive));
    std::function<void()> closeReward;
    InstallRewardPage([&](const std::vector<RewardInfo>&, std::function<void()> opened, std::function<void()> closed,
                          int, const std::string&) {
        opened();
        closeReward = std::move(closed);
    });
    const int revivePage = UIConfig::GetId(UIConfig::UIGameRevivePage);
    UIManager::instance().PushView(revivePage, std::make_shared<UIGameRevivePageVo>());
    ASSERT_TRUE(StepUntil([revivePage] { return UIManager::instance().IsShowView(revivePage); }, 30));
    auto* revive = dynamic_cast<UIGameRevivePage*>(UIManager::instance().GetUI(revivePage));
    ASSERT_NE(revive, nullptr);
    auto* close = revive->GetGameObject()->FindChild("Panel/CloseBtn")->GetComponent<AButton>();
    // Counted before the step exists, unlike in the test above, so an unchanged number at the end
    // means that no listener was added.
    const int listeners = close->OnClick().ListenerCount();

    // Made by hand instead of through the controller, so that the test owns the step and can
    // destroy it while the gift page is still open.
    auto card = std::make_unique<GuideCommondAdCard>();
    card->Exec();
    ASSERT_TRUE(StepUntil([&closeReward] { return static_cast<bool>(closeReward); }, 30));
    // The step is destroyed while its closed callback is still held here; calling that callback
    // next must not reach into the freed object.
    card.reset();
    closeReward();
    StepFrames(2);
    EXPECT_EQ(close->OnClick().ListenerCount(), listeners) << "no button answers to a step that is gone";
    EXPECT_FALSE(revive->AdCardTran()->GetGameObject()->FindChild("GuideTips")->ActiveSelf());
}

TEST_F(GuideTest, TheWinPagesCloseButtonIsLiftedAboveTheMaskAndPutBackWithScaleOneWhenPressed) {
    const int winPage = UIConfig::GetId(UIConfig::UIGameWinPage);
    world.WritePage(winPage, R"({"name": "CloseBtn", "rect": {"pos": [300, -500], "size": [120, 120]},
                                  "components": ["Image", "AButton"]})");
    UIManager::instance().PushView(winPage);
    ASSERT_TRUE(StepUntil([winPage] { return UIManager::instance().IsShowView(winPage); }, 20));
    // Fetched before the step starts, while the button is still a child of the panel; it is also
    // the parent the button must return to.
    eng::GameObject* panel = UIManager::instance().GetUI(winPage)->GetGameObject()->FindChild("Panel");
    auto* close = eng::ui::AsRect(panel->FindChild("CloseBtn")->GetTransform());
    close->SetLocalScale(glm::vec3(1.3f));  // as a breathing button may be caught mid-beat
    // A position from here on; it hides the fixture's member of the same name for the rest of the
    // test.
    const glm::vec3 world = close->Position();

    Guide().ShowGuide(GuideType::WinBack);
    ASSERT_TRUE(Shown(GuideType::WinBack));
    UIGuidePage* page = Overlay();
    // The new parent changes but the world position must not, or the button would jump when the
    // mask appears.
    EXPECT_EQ(close->GetParent(), page->Mask());
    EXPECT_EQ(close->Position(), world) << "it stays where it stood";
    EXPECT_TRUE(page->Mask()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(page->FingerTran()->LocalScale(), glm::vec3(-1.0f, 1.0f, 0.0f)) << "the finger comes from the other side";
    EXPECT_EQ(page->FingerTran()->Position(), world);

    auto* button = close->GetGameObject()->GetComponent<AButton>();
    const int listeners = button->OnClick().ListenerCount();
    button->OnClick().Invoke();
    ASSERT_TRUE(StepUntil([] { return !Guide().IsGuiding(); }, 10));
    EXPECT_TRUE(Done(GuideType::WinBack));
    EXPECT_EQ(close->GetParent(), panel->GetTransform());
    // The scale goes back to 1 and not to the 1.3 found at the start, as that was only a moment of
    // an animation. The anchored position does return to the one written in the page above.
    EXPECT_EQ(close->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(close->AnchoredPosition(), glm::vec2(300.0f, -500.0f));
    EXPECT_EQ(button->OnClick().ListenerCount(), listeners - 1);
}

// With no win page there is no button to lift. The step must still be recorded, with one line in
// the log, so that it does not hold up the tutorial.
TEST_F(GuideTest, WithoutAnOpenWinPageTheWinStepIsRecordedWithoutShowing) {
    Guide().ShowGuide(GuideType::WinBack);
    ASSERT_TRUE(StepUntil([] { return Done(GuideType::WinBack); }, 30));
    EXPECT_EQ(Log().Count("跳过WinBack引导"), 1);
}

}  // namespace
}  // namespace Orvane
