/*
 * Plays fixture levels through the real level driver and checks what follows: where a nail goes,
 * when a level is won or lost, and how props, touches, shakes and models that arrive late are
 * handled. Start installs the levels, boots the driver and records a fixed set of messages; a test
 * then taps nails or injects touches, lets simulated time pass, and reads the driver's state or
 * the recorded messages. A message outside that set is counted from the moment the test calls
 * Record for it. Counts run on across Load, and Fresh clears them between the cases of a loop.
 * Derived fixtures add a win stage, hammer taps and collectibles.
 */
#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/items/item_id.h"
#include "data/startup/startup_registration.h"
#include "engine/anim/animation.h"
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/core/weak.h"
#include "engine/input/inject.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/transform.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/level/level_play_fixture.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/objects/win_stage.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using C = MatchColorType;

// The level holds three nails, one box's worth, so one box is due in all. Position 0 gets it, in
// the colour of the level's nails, and the two lock messages stand for the positions not yet open.
TEST_F(LevelPlayTest, SetUpFillsTheOpenPositionsAndReportsTheLockedOnes) {
    Start(1);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelLoaded), 1);
    ASSERT_NE(mgr_->MatchObjs()[0], nullptr);
    EXPECT_EQ(mgr_->MatchObjs()[1], nullptr);
    EXPECT_EQ(Seen(Ev::EventId_Game_SetMatchObjLock), 2);
    EXPECT_EQ(LevelGlobal::MaxNailNum(), 3);
    EXPECT_EQ(LevelGlobal::MaxMatchObjNum(), 1);
    EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), Nail(0, 0)->ColorType);
    EXPECT_FALSE(mgr_->IsPause());
    EXPECT_TRUE(mgr_->IsStageComplete());
}

// Six nails of one colour with two open positions give two boxes that both accept each nail, so
// the fill count and the position alone decide. The nails come from different plates to show that
// the plate plays no part.
TEST_F(LevelPlayTest, ANailGoesToTheFullestBoxOfItsColourAndTiesGoLeft) {
    FixtureLevel twin;
    twin.id = 1;
    twin.matchColors = {1};
    twin.matchIndexs = {1, 1};
    FixtureItem a, b;
    for (FixtureItem* item : {&a, &b}) {
        item->size = {2.2f, 0.8f};
        item->nails = {{{-0.75f, 0.0f}, 1}, {{0.0f, 0.0f}, 1}, {{0.75f, 0.0f}, 1}};
    }
    a.id = 1;
    a.pos = {0.0f, 1.0f};
    b.id = 2;
    b.pos = {0.0f, -1.0f};
    twin.items = {a, b};
    Start(1, {twin});
    MatchObj* left = mgr_->MatchObjs()[0];
    MatchObj* right = mgr_->MatchObjs()[1];
    ASSERT_TRUE(left && right);
    Tap(Nail(0, 0));
    // No frame is stepped after the tap: a box counts a nail when it is routed, not when it lands.
    // The next tap therefore already compares 1 on the left with 0 on the right.
    EXPECT_EQ(left->NailNum(), 1) << "equal counts: the left box";
    EXPECT_EQ(right->NailNum(), 0);
    Tap(Nail(1, 0));
    EXPECT_EQ(left->NailNum(), 2) << "the fullest box first";
    EXPECT_EQ(Nail(1, 0)->State(), NailObjState::InMatch);
}

TEST_F(LevelPlayTest, AStarNailTakesTheStarSlotAndACommonNailNever) {
    Start(4);
    MatchObj* box = mgr_->MatchObjs()[0];
    ASSERT_NE(box, nullptr);
    int stars = 0;
    // The comparison adds 1 for a star slot and 0 for another, so the sum is the number of star
    // slots.
    for (const auto& slot : box->SlotInfoList()) stars += slot.shapeType == MatchShapeType::Star;
    EXPECT_EQ(stars, 1);
    Tap(Nail(0, 1));
    for (const auto& slot : box->SlotInfoList()) {
        if (slot.currentNailObj) {
            EXPECT_EQ(slot.shapeType, MatchShapeType::Star);
        }
    }
    // The box's single star slot is now taken, so another star nail of the same colour would find
    // no match here although common slots are still free.
    EXPECT_FALSE(box->IsMatch(Nail(0, 1)->ColorType, MatchShapeType::Star));
}

TEST_F(LevelPlayTest, TheLastBoxLeavingWinsOnceAndNotWhileANailFlies) {
    Start(1);
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    // Five frames are far shorter than a flight of about half a second, so CheckWin still returns
    // at its IsNailMoving test.
    StepFrames(5);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 0) << "the nails are still flying";
    Settle();
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 1);
    // This count has gone up to the level's one box. It is not the driver's own curMatchObjNum_,
    // which has to be down to zero before CheckWin goes on.
    EXPECT_EQ(LevelGlobal::CurrentMatchObjNum(), 1);
    EXPECT_TRUE(mgr_->IsComplete());
    // More time gives further checks a chance to run; isComplete_ is set by the first win and
    // turns them away, so the count stays at one.
    Settle();
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 1);
}

TEST_F(LevelPlayTest, AFullSpareRowOffersTheReviveThatUnlocksABoxWhileAPositionIsLocked) {
    // Two spare slots instead of five, so two nails without a box fill the row.
    Start(5, FixtureLevels(), 2);
    const int third = UnboxedItem();  // its colour has no box among the two open positions
    ASSERT_GE(third, 0);
    Tap(Nail(third, 0));
    Tap(Nail(third, 1));
    // The row counts a nail as soon as it is sent there, so both show before either has landed.
    EXPECT_EQ(mgr_->GetSpareObjNum(), 2);
    // By 0.6 s both nails have landed and CheckFail has marked the level complete, but its 0.5 s
    // re-check is still running. The second wait brings the total to 1.2 s, past landing and
    // re-check together.
    Settle(0.6f);
    EXPECT_TRUE(mgr_->IsComplete());
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 0) << "the re-check waits 0.5 s";
    Settle(0.6f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    // The message carries a vector of two values, the revive kind and then the fail type. The kind
    // is UnlockMatchObj because CheckFail found a position still locked; with all of them open it
    // would be ClearNail.
    auto payload = std::any_cast<std::vector<std::any>>(seen_[Ev::EventId_Game_LevelRevive][0]);
    EXPECT_EQ(std::any_cast<ReviveType>(payload[0]), ReviveType::UnlockMatchObj);
    EXPECT_EQ(std::any_cast<FailType>(payload[1]), FailType::Fail);

    // the revive brings a box of the spare row's colour into the first locked position
    mgr_->LevelRevived(ReviveType::UnlockMatchObj);
    // LevelRevived has swapped the colour of the last spare nail to the front of the waiting
    // colours before publishing the unlock, which is why the next box can take the row's nails.
    StepFrames(1);
    ASSERT_EQ(Seen(Ev::EventId_Game_ReviveSetMatchObjUnlock), 1);
    EXPECT_EQ(std::any_cast<int>(seen_[Ev::EventId_Game_ReviveSetMatchObjUnlock][0]), 2);
    // Stands in for an overlay that answers with the same unlock. LevelRevived has already
    // published one, so position 2 is told twice and must still end up with a fitting box.
    PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjUnlock, 2);
    Settle();
    ASSERT_NE(mgr_->MatchObjs()[2], nullptr);
    EXPECT_EQ(mgr_->MatchObjs()[2]->ColorType(), Nail(third, 0)->ColorType);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0) << "the new box drew the spare nails";
    // LevelRevived clears the flag. Left set, it would make both CheckFail and CheckWin return at
    // once for the rest of the level.
    EXPECT_FALSE(mgr_->IsComplete());
}

// The paid revive must not hang on the game page's lock overlay answering: the driver opens
// the position by itself, and an overlay only shows it.
TEST_F(LevelPlayTest, TheUnlockReviveOpensABoxWithoutALockOverlayToAnswer) {
    Start(5, FixtureLevels(), 2);
    const int third = UnboxedItem();
    ASSERT_GE(third, 0);
    Tap(Nail(third, 0));
    Tap(Nail(third, 1));
    // Covers the flight of about 0.5 s and the 0.5 s re-check after it.
    Settle(1.2f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    // Start does not record this message, so it has to be registered before the revive publishes
    // it. The test sends no unlock of its own, which leaves the driver as the one source of the
    // box that appears.
    Record(Ev::EventId_Game_SetMatchObjUnlock);
    mgr_->LevelRevived(ReviveType::UnlockMatchObj);
    Settle();
    ASSERT_NE(mgr_->MatchObjs()[2], nullptr) << "no box came to the unlocked position";
    EXPECT_EQ(mgr_->MatchObjs()[2]->ColorType(), Nail(third, 0)->ColorType);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0) << "the new box drew the spare nails";
    EXPECT_EQ(Seen(Ev::EventId_Game_SetMatchObjUnlock), 1) << "the unlock is announced once, for the overlays";
}

// CheckFail returns while any nail is moving. The spare nail lands while the second nail is still
// in the air, so its check is skipped, and the second landing, in the hidden row, has to make up
// for it. Otherwise a full row would leave the level stuck, neither lost nor playable.
TEST_F(LevelPlayTest, AHiddenRowLandingRunsTheLossTestThatASpareLandingSkipped) {
    Start(5, FixtureLevels(), 1);
    const int third = UnboxedItem();
    ASSERT_GE(third, 0);
    Tap(Nail(third, 0));  // fills the one spare slot
    // The two-frame gap starts the second flight later, so the spare nail lands first.
    StepFrames(2);
    mgr_->SelectNail(Nail(third, 1), true, false);  // placed: no box, so the hidden row
    EXPECT_EQ(Nail(third, 1)->State(), NailObjState::InHide);
    Settle(3.0f);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1) << "the level can still be lost";
}

TEST_F(LevelPlayTest, AModelOfAnAbandonedLoadIsDroppedWhenItArrivesLate) {
    Start(1);
    std::vector<LevelManager::ModelCallback> pending;
    // Comes after Start because Start needs its own model to arrive in the usual way; from here on
    // each load leaves its callback in the list.
    HoldModels(pending);
    LevelManager::SetLevelToPlay(1, LevelType::Normal);
    mgr_->LoadLevel(0);
    LevelManager::SetLevelToPlay(2, LevelType::Normal);
    mgr_->LoadLevel(0);
    ASSERT_EQ(pending.size(), 2u);
    auto* second = BuildFixtureModel(FixtureLevels()[1]);
    second->SetActive(true);
    // The newer load is answered first, so the callback of the older one runs when level 2 is
    // already standing.
    pending[1](second);
    StepFrames(1);
    auto* stale = BuildFixtureModel(FixtureLevels()[0]);
    stale->SetActive(true);
    // A weak handle turns empty when its object is destroyed, which a raw pointer could not show.
    eng::Weak<eng::GameObject> staleHandle(stale);
    pending[0](stale);
    StepFrames(2);
    EXPECT_EQ(mgr_->LevelObj(), second);
    EXPECT_FALSE(staleHandle);
    // Level 2 has two plates and level 1 has one, so the count also tells whose model was set up.
    EXPECT_EQ(mgr_->ItemObjs().size(), 2u);
}

// The driver goes with its scene while a model is still loading: the model that arrives
// later is dropped and reaches nothing of the driver.
TEST_F(LevelPlayTest, AModelThatArrivesAfterTheDriverHasGoneIsDropped) {
    Start(1);
    std::vector<LevelManager::ModelCallback> pending;
    HoldModels(pending);
    LevelManager::SetLevelToPlay(2, LevelType::Normal);
    mgr_->LoadLevel(0);
    ASSERT_EQ(pending.size(), 1u);
    // Destroys at once rather than at the end of a frame, so the driver is really gone when the
    // callback runs.
    eng::DestroyImmediate(mgr_->GetGameObject());
    // The fixture's helpers go through this pointer; none of them may be used in this test from
    // here on.
    mgr_ = nullptr;
    auto* model = BuildFixtureModel(FixtureLevels()[1]);
    model->SetActive(true);
    eng::Weak<eng::GameObject> handle(model);
    pending[0](model);
    StepFrames(2);
    EXPECT_FALSE(handle) << "no driver takes it: it must not stay in the scene";
}

// The loading screen counts its openings against its closes: one left unbalanced keeps it up.
TEST_F(LevelPlayTest, ALoadThatWaitsForItsModelShowsTheLoadingScreenUntilTheLevelIsReady) {
    Start(1);
    testing::PageWorld pages;
    pages.Build(/*realAssets=*/true);
    RegisterStartupComponents();
    const int id = UIConfig::GetId(UIConfig::UILoadingScenePage);
    // The page is loading first and shown later. Both states count as up, so a screen that has
    // been asked for but has not appeared yet is not taken for a closed one.
    const auto up = [id] { return UIManager::instance().IsLoading(id) || UIManager::instance().IsShowView(id); };
    std::vector<LevelManager::ModelCallback> pending;
    HoldModels(pending);
    LevelManager::SetLevelToPlay(2, LevelType::Normal);
    mgr_->LoadLevel(0);
    ASSERT_TRUE(StepUntil([id] { return UIManager::instance().IsShowView(id); }, 30));
    mgr_->LoadLevel(0);  // started again before the model came: still one screen
    ASSERT_EQ(pending.size(), 2u);
    auto* model = BuildFixtureModel(FixtureLevels()[1]);
    model->SetActive(true);
    // The callback of the first load is never called. Whatever that load opened must be closed
    // without its help, or the screen would stay up.
    pending[1](model);
    StepFrames(2);
    EXPECT_EQ(mgr_->LevelObj(), model);
    EXPECT_TRUE(StepUntil([&up] { return !up(); }, 30)) << "the ready level takes the screen away";

    // a model held from the last load comes at once: no screen
    LevelManager::SetModelSource([](const GameConfig::Game_LevelCfg&, eng::Transform*,
                                    LevelManager::ModelCallback, bool& isLoading) { isLoading = false; });
    mgr_->LoadLevel(1);
    // Looked at before any frame and again two frames later, to catch a screen that opens at once
    // as well as one that opens with a delay.
    EXPECT_FALSE(up());
    StepFrames(2);
    EXPECT_FALSE(up());
}

TEST_F(LevelPlayTest, TheNextLevelsModelIsPreDownloadedOnceWhileALevelIsPlayed) {
    namespace fs = std::filesystem;
    // The asset root is shared by the whole process, so the old one is kept and put back at the
    // end.
    const fs::path keptRoot = eng::assets::Root();
    // The random suffix keeps test runs on the same machine out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("level_preload_test_" + std::to_string(std::random_device()()));
    eng::assets::SetRoot(root);
    // Puts a minimal model file where the asset loader looks for the given level, which is what
    // makes that level count as present on the device.
    auto write = [&root](int level) {
        const fs::path file = root / fmt::format("Adr/Template/Levels/Level_{0}.template", level);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << R"({"name": "Level"})";
    };
    write(2);
    write(4);  // level 3 has no model on the device
    const auto preloaded = [this] { return mgr_->PreLoadedList(LevelType::Normal); };
    Start(1);
    EXPECT_TRUE(StepUntil([&] { return preloaded() == std::vector<int>{2}; }, 30));
    // Playing level 1 again asks for level 2, already in the list; playing level 2 asks for level
    // 3, which has no file. Neither may change the list.
    Load(1);
    Load(2);
    StepFrames(30);
    EXPECT_EQ(preloaded(), std::vector<int>{2}) << "once per run; a missing model is not counted";
    // Load would step three frames and report the stage complete, giving the download time to get
    // on. The steps are done by hand so that the exit comes one frame after the load.
    LevelManager::SetLevelToPlay(3, LevelType::Normal);
    mgr_->LoadLevel(0);
    StepFrames(1);  // the model is in: the download of level 4 has begun
    mgr_->LevelExit();  // and leaving stops it
    StepFrames(30);
    EXPECT_EQ(preloaded(), std::vector<int>{2});
    // The download that was stopped was not entered as done, so playing level 3 again must start
    // it afresh and add level 4.
    Load(3);
    EXPECT_TRUE(StepUntil([&] { return preloaded() == (std::vector<int>{2, 4}); }, 30));
    // The checks above are EXPECTs, which do not leave the test when they fail, so the root is
    // restored and the folder removed in that case too.
    eng::assets::SetRoot(keptRoot);
    std::error_code ec;
    fs::remove_all(root, ec);
}

TEST_F(LevelPlayTest, AChainedNailLeavesWithItsPartnerAndTheRopeGoes) {
    Start(7);
    auto* rope = mgr_->GetGameObject()->GetComponentInChildren<eng::rope::Rope>();
    ASSERT_NE(rope, nullptr);
    // Tap does what the driver does for a touch: it routes the nail, then calls DealWithRope, and
    // that second call is what frees the partner on the other plate.
    Tap(Nail(0, 2));
    EXPECT_NE(Nail(0, 2)->State(), NailObjState::None);
    EXPECT_NE(Nail(1, 2)->State(), NailObjState::None) << "released with its chain";
    // The rope is switched off and not destroyed, so the pointer taken before the tap can still be
    // asked.
    EXPECT_FALSE(rope->GetGameObject()->ActiveSelf());
}

TEST_F(LevelPlayTest, APlateSwingsAndFallsThroughTheNailsTapSpheres) {
    Start(1);
    // a nail's tap sphere reaches in front of the plates around it; a plate that caught on one
    // would hang askew and keep covering what it should have uncovered
    auto* nail = eng::GameObject::Create("Dingzi01");
    // Layer 9 is the nails' layer, and the plate stays on the default one; the test is about
    // whether these two layers collide.
    nail->SetLayer(9);
    // Far to the side of the level, so none of its plates or nails can touch the pair.
    nail->GetTransform()->SetPosition({50.0f, 10.0f, 0.0f});
    // A kinematic body is not pushed away, so a collision would really hold the plate up.
    nail->AddComponent<eng::physics::Rigidbody>()->SetIsKinematic(true);
    nail->AddComponent<eng::physics::SphereCollider>()->SetRadius(0.32f);
    auto* plate = eng::GameObject::Create("Plate");
    plate->GetTransform()->SetPosition({50.0f, 11.0f, 0.0f});
    plate->AddComponent<eng::physics::BoxCollider>()->SetSize({1.0f, 0.1f, 1.0f});
    plate->AddComponent<eng::physics::Rigidbody>();
    AdvanceTime(1.0f);
    // A plate caught on the sphere would rest with its centre near 10 + 0.32 + 0.05 = 10.37. Below
    // 9 it has passed the whole sphere, whose lowest point is at 9.68.
    EXPECT_LT(plate->GetTransform()->Position().y, 9.0f);
}

TEST_F(LevelPlayTest, ALockedPlateUnlocksOnceThePlateItWaitsForHasFallen) {
    Start(8);
    ItemObj* locked = mgr_->ItemObjs()[1];
    EXPECT_FALSE(locked->IsNailUnlock());
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    // Five frames are enough because the unlock does not wait for the nails to finish their
    // flights.
    StepFrames(5);
    EXPECT_TRUE(locked->IsNailUnlock());
}

TEST_F(LevelPlayTest, ALockedPlateShowsItsPadlockUntilItsNailsComeOut) {
    Start(8);
    eng::GameObject* locked = mgr_->ItemObjs()[1]->GetGameObject();
    ASSERT_NE(locked->FindChild("LockMark"), nullptr);
    EXPECT_TRUE(locked->FindChild("LockMark")->ActiveSelf());
    EXPECT_EQ(mgr_->ItemObjs()[0]->GetGameObject()->FindChild("LockMark"), nullptr) << "an open plate has none";
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    StepFrames(5);
    ASSERT_TRUE(mgr_->ItemObjs()[1]->IsNailUnlock());
    // The plate is already unlocked for the rules while its mark is still on show, so the mark
    // must not be read as the lock state.
    EXPECT_TRUE(locked->FindChild("LockMark")->ActiveSelf()) << "the flash plays first";
    AdvanceTime(0.6f);
    EXPECT_FALSE(locked->FindChild("LockMark")->ActiveSelf());
    EXPECT_TRUE(Nail(1, 0)->GetGameObject()->ActiveSelf());
}

TEST_F(LevelPlayTest, APlateWaitingForAPlateTheLevelLacksIsUnlockedAndLogged) {
    std::vector<FixtureLevel> levels = FixtureLevels();
    // Index 7 is level 8, since ids start at 1. No plate has id 99, so nothing could ever fall to
    // release this one; left locked, it would make the level impossible to finish.
    levels[7].items[1].previous = {99};
    Start(8, levels);
    EXPECT_TRUE(mgr_->ItemObjs()[1]->IsNailUnlock());
    // The logged text says that the item waited for is not in the level.
    EXPECT_TRUE(Log().Contains("前置物品不在关卡中"));
}

TEST_F(LevelPlayTest, ClearingALayerZoomsTheModelToTheLayerScale) {
    Start(9);
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Settle(2.0f);
    // SendWinEvent publishes this message as well, so the count is taken while the level is still
    // unfinished.
    EXPECT_EQ(Seen(Ev::EventId_Game_UpdateLayerItem), 1);
    EXPECT_NEAR(mgr_->LevelObj()->GetTransform()->LocalScale().x, 0.8f, 1e-4f);
}

TEST_F(LevelPlayTest, WeightingTiesGoToTheColourSeenFirst) {
    Start(10);
    // every colour has three free nails: equal weights, so the order the colours were first seen
    ASSERT_TRUE(mgr_->MatchObjs()[0] && mgr_->MatchObjs()[1]);
    EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), Nail(0, 0)->ColorType);
    EXPECT_EQ(mgr_->MatchObjs()[1]->ColorType(), Nail(1, 0)->ColorType);
}

TEST_F(LevelPlayTest, ARestartForgetsTheSpareNailsOfTheLevelBefore) {
    Start(5);
    const int third = UnboxedItem();
    Tap(Nail(third, 0));
    Settle(1.0f);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 1);
    Load(10);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    // The text speaks of weights in the spare row. It would show that nails of the earlier level
    // still had a say in choosing the new level's box colours.
    EXPECT_FALSE(Log().Contains("备选栏中的权重"));
}

TEST_F(LevelPlayTest, AnIceNailThawsAsItsPlatesOtherNailsLeave) {
    Start(6);
    NailObj* ice = Nail(0, 2);
    EXPECT_FALSE(mgr_->IsCanSelectNail(ice));
    Tap(Nail(0, 0));
    // One of the plate's two other nails is still in, so the ice has to hold; it gives way at the
    // second tap without any frame in between.
    EXPECT_FALSE(mgr_->IsCanSelectNail(ice));
    Tap(Nail(0, 1));
    EXPECT_TRUE(mgr_->IsCanSelectNail(ice));
    EXPECT_EQ(ice->LastIceClip(), "anim_ice3");
}

TEST_F(LevelPlayTest, TheClearBarWaitsForAFlyingNailSoNoneIsStranded) {
    Start(5);
    const int third = UnboxedItem();
    Tap(Nail(third, 0));
    // UsePropClearNail sees a moving nail, sets clearPending_ and puts itself off to a later frame
    // until none moves. The flag also keeps CheckFail from judging the row before it is cleared.
    mgr_->UsePropClearNail();  // the nail is still flying into the row
    Settle(2.0f);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    // No box takes this colour, so the cleared nail ends in the hidden row.
    EXPECT_EQ(Nail(third, 0)->State(), NailObjState::InHide);
    EXPECT_FALSE(Nail(third, 0)->IsMoving());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

// One touch and its expected result: how long the finger stays down, how many pixels to the side
// it is lifted, and whether a second finger is down. A failing case breaks just one rule, so it
// names the rule at fault.
struct TouchCase {
    const char* name;
    float holdSeconds;
    float moveX;
    bool secondFinger;
    bool taps;
};

class TapRuleTest : public LevelPlayTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TapRuleTest, AReleaseIsATapOnlyWhenQuickStillAndOneFingered) {
    const TouchCase& c = GetParam();
    Start(1);
    NailObj* nail = Nail(0, 1);
    // The touch goes in at the nail's place on screen instead of through Tap, so the driver's own
    // touch rules and picking decide.
    glm::vec3 screen = mgr_->mainCamera->WorldToScreenPoint(nail->GetTransform()->Position());
    glm::vec2 at(screen.x, screen.y);
    eng::input::InjectTouchBegin(0, at);
    // Put down 300 px away before the first finger lifts and never lifted itself, so two fingers
    // are down at the release.
    if (c.secondFinger) eng::input::InjectTouchBegin(1, at + glm::vec2(300.0f, 0.0f));
    StepFrames(1);
    if (c.holdSeconds > 0.0f) AdvanceTime(c.holdSeconds);
    eng::input::InjectTouchEnd(0, at + glm::vec2(c.moveX, 0.0f));
    StepFrames(2);
    EXPECT_EQ(nail->State() == NailObjState::InMatch, c.taps) << c.name;
}

// The moves of 4 and 5 px bracket the limit: 4 still taps, 5 does not.
INSTANTIATE_TEST_SUITE_P(Touches, TapRuleTest,
                         ::testing::Values(TouchCase{"quick and still", 0.0f, 0.0f, false, true},
                                           TouchCase{"moved 4 px", 0.0f, 4.0f, false, true},
                                           TouchCase{"held 0.25 s", 0.25f, 0.0f, false, false},
                                           TouchCase{"moved 5 px", 0.0f, 5.0f, false, false},
                                           TouchCase{"two fingers", 0.0f, 0.0f, true, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "held
                             // 0.25 s" becomes "held_0_25_s". The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

class WinStageTest : public LevelPlayTest {
protected:
    // Clears level 1 with a stage placed under its model, where CheckWin finds it among the
    // driver's children and plays it instead of sending the win at once.
    void StartWithStage() {
        Start(1);
        auto* stageObj = eng::GameObject::Create("WinStage", mgr_->LevelObj());
        stageObj->AddComponent<eng::anim::Animation>()->SetPlayAutomatically(false);  // a stage plays a clip
        auto* stage = stageObj->AddComponent<WinStagePlayAnim>();
        // The stage starts at about 0.5 + 0.95 = 1.45 s, so it is some 0.15 s in when this helper
        // returns and ends near 2.45 s. A different length here shifts the waits the tests rely
        // on.
        stage->playTime = 1.0f;
        for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
        AdvanceTime(1.6f);  // flights 0.5 s, the box gone 0.95 s later: the stage plays
    }
};

TEST_F(WinStageTest, TheStagePlaysBeforeTheWinIsReported) {
    StartWithStage();
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 0);
    AdvanceTime(1.0f);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 1);
}

// Both ways of leaving move loadGeneration_ on, and the stage's callback compares it with the
// number it captured before it sends the win.
TEST_F(WinStageTest, LeavingTheLevelDuringTheStageCancelsTheWin) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "exit");
        StartWithStage();
        Leave(restart, 1);
        // About 0.85 s of the stage was left, so a win that had not been cancelled would have
        // shown by now.
        AdvanceTime(2.0f);
        EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 0);
        // The second case needs a new world and empty message counts.
        Fresh();
    }
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

class PropTest : public LevelPlayTest {
protected:
    // A hammer tap on the screen point of a nail's head.
    void HammerTap(NailObj* nail) {
        // Arms the hammer first: the same touch without it would select the nail and leave the
        // plate alone.
        mgr_->UsePropBreakItem();
        glm::vec3 screen = mgr_->mainCamera->WorldToScreenPoint(nail->GetTransform()->Position());
        eng::input::InjectTouchBegin(0, {screen.x, screen.y});
        StepFrames(1);
        eng::input::InjectTouchEnd(0, {screen.x, screen.y});
        StepFrames(2);
    }
};

TEST_F(PropTest, TheHammerBreaksAnUnlockedPlateAndItsNailsAreOnlyPlaced) {
    Start(5);
    const int third = UnboxedItem();
    HammerTap(Nail(third, 0));
    EXPECT_FALSE(mgr_->IsBreakItem());
    EXPECT_EQ(mgr_->ItemObjs()[static_cast<std::size_t>(third)]->State(), ItemObjState::Break);
    Settle(1.0f);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0) << "placed nails never go to the spare row";
    // The plate's three nails had no box of their colour, so all of them went to the hidden row.
    EXPECT_EQ(mgr_->HidePlaceNailObjs().size(), 3u);
    EXPECT_FALSE(mgr_->ItemObjs()[static_cast<std::size_t>(third)]->GetGameObject()->ActiveSelf());
}

TEST_F(PropTest, TheHammersBurstShowsBeforeTheCameraWhereItHitAndHidesAgain) {
    Start(5);
    eng::GameObject* effect = mgr_->prop2Effect->GetGameObject();
    EXPECT_FALSE(effect->ActiveSelf());
    NailObj* target = Nail(UnboxedItem(), 0);
    // Read before the tap, because breaking the plate sends the nail away from this place.
    const glm::vec3 hit = target->GetTransform()->Position();
    HammerTap(target);
    ASSERT_TRUE(effect->ActiveSelf());
    const glm::vec3 screenHit = mgr_->mainCamera->WorldToScreenPoint(hit);
    // The burst is placed nearer the camera than the nail, so the two are compared on the screen,
    // within 30 px, and not in the world.
    const glm::vec3 screenBurst =
        mgr_->mainCamera->WorldToScreenPoint(effect->FindChild("Burst")->GetTransform()->Position());
    EXPECT_GT(screenBurst.z, mgr_->mainCamera->NearClipPlane()) << "in front of the camera";
    EXPECT_NEAR(screenBurst.x, screenHit.x, 30.0f);
    EXPECT_NEAR(screenBurst.y, screenHit.y, 30.0f);
    AdvanceTime(0.5f);
    EXPECT_FALSE(effect->ActiveSelf()) << "the burst hides itself once played";
}

TEST_F(PropTest, TheHammerStaysArmedOverALockedOrBeltPlateAndTheTipsPageSaysWhy) {
    for (bool belt : {false, true}) {
        SCOPED_TRACE(belt ? "belt" : "locked");
        Start(8);
        testing::PageWorld pages;
        pages.Build();
        const int tips = UIConfig::GetId(UIConfig::UITipsPage);
        pages.WritePage(tips);
        ItemObj* target = mgr_->ItemObjs()[belt ? 0 : 1];
        // Plate 0 is not locked, so being on a belt is the one reason left to refuse the hammer.
        if (belt) target->isConveyor = true;
        HammerTap(target->GetAllNailObj()[0]);
        // A refused tap must not use the prop up.
        EXPECT_TRUE(mgr_->IsBreakItem());
        EXPECT_NE(target->State(), ItemObjState::Break);
        const std::string why = LanguageManager::GetLanguageTxt(belt ? 68 : 10);
        EXPECT_TRUE(UIManager::instance().IsLoading(tips) || UIManager::instance().HasUI(tips));
        const std::any& text = UIManager::instance().Controller()->uiMap.at(tips)->Data;
        // The pointer form of any_cast gives null for another type, so a wrong payload fails here
        // instead of throwing at the cast below.
        ASSERT_NE(std::any_cast<std::string>(&text), nullptr);
        EXPECT_EQ(std::any_cast<std::string>(text), why);
        Fresh();
    }
}

TEST_F(LevelPlayTest, ItemsSpentAreCountedForTheLevelAndTheNextLoadStartsAfresh) {
    Start(1);
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventID_Item_Consume, Module::Race::ItemConsumeArgs{7, 2});
    bus.Publish(Ev::EventID_Item_Consume, Module::Race::ItemConsumeArgs{7, 1});
    // The two messages add up per item id: 2 + 1 = 3 for item 7.
    StepFrames(1);
    EXPECT_EQ(LevelGlobal::GetItemUseCount(7), 3);
    Load(1);
    EXPECT_EQ(LevelGlobal::GetItemUseCount(7), 0);
}

TEST_F(PropTest, ClearingTheSpareRowSendsTheNailsNoBoxTakesToTheHiddenRow) {
    Start(5);
    const int third = UnboxedItem();
    // Of the three plates one colour has no box, so the next plate round has one: if third is 2,
    // boxed is 0.
    const int boxed = (third + 1) % 3;
    Tap(Nail(third, 0));
    Tap(Nail(third, 1));
    Settle(1.0f);
    // a nail of a boxed colour in the row, as a revive-free spare nail would be
    mgr_->SelectNail(Nail(boxed, 0), false, false);
    Settle(1.0f);
    mgr_->UsePropAddSpareSlot();
    // Five slots and the added one make six. The boxed nail went to its box, so the row holds two
    // nails and 6 - 2 = 4 remain.
    EXPECT_EQ(mgr_->GetSpareObjRemain(), 4);
    mgr_->UsePropClearNail();
    Settle(1.0f);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    // The two nails without a box; the row is emptied through the same placing call the hammer's
    // nails use, which tries a box first.
    EXPECT_EQ(mgr_->HidePlaceNailObjs().size(), 2u);
    EXPECT_EQ(Nail(boxed, 0)->State(), NailObjState::InMatch);
}

TEST_F(PropTest, TheClearNailReviveEmptiesTheRowAndPlayGoesOn) {
    Start(5, FixtureLevels(), 1);
    Tap(Nail(UnboxedItem(), 0));
    Settle(1.5f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    // Sent as a message to go through OnLevelRevived, which expects a bare ReviveType and ignores
    // a payload of any other type.
    PubSubManager::instance().Publish(Ev::EventId_Game_LevelRevived, ReviveType::ClearNail);
    Settle(1.0f);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    EXPECT_FALSE(mgr_->IsComplete());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

TEST_F(LevelPlayTest, ALevelWithoutARowPlaysAnExistingRowAndLogsIt) {
    Start(2);
    // Level 2 is played first so that the fallback can be told apart from simply staying on the
    // current level: the row used is level 1's.
    Load(99);
    EXPECT_TRUE(Log().Contains("没有关卡配置：99"));
    ASSERT_NE(mgr_->LevelCfg(), nullptr);
    EXPECT_EQ(mgr_->LevelCfg()->id, 1);
    EXPECT_EQ(mgr_->ItemObjs().size(), 1u);
    EXPECT_FALSE(mgr_->IsPause());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

// A change added to the resting accelerometer sample, whether it should shake, and the force then
// expected.
struct ShakeCase {
    const char* name;
    glm::vec3 change;
    bool shakes;
    glm::vec3 force;
};

class ShakeTest : public LevelPlayTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, AnAccelerometerChangeShakesByTheBuiltInSettings) {
    const ShakeCase& c = GetParam();
    Start(1);
    Record(Ev::EventId_Game_ShakeForce);
    const glm::vec3 rest(0.0f, -1.0f, 0.0f);
    eng::input::InjectAcceleration(rest);
    AdvanceTime(1.0f);  // past the 0.5 s between checks; the rest sample is the reference
    eng::input::InjectAcceleration(rest + c.change);
    StepFrames(2);
    ASSERT_EQ(Seen(Ev::EventId_Game_ShakeForce), c.shakes ? 1 : 0) << c.name;
    // Without a shake nothing was recorded, so there is no payload to read.
    if (!c.shakes) return;
    glm::vec3 force = std::any_cast<glm::vec3>(seen_[Ev::EventId_Game_ShakeForce][0]);
    EXPECT_NEAR(glm::length(force - c.force), 0.0f, 0.01f) << c.name;
}

// The force is 300 times the change: 2 gives 600, while 6 would give 1800 and is capped at 1500. A
// change of 1.5 is too weak to count, and a downward one is turned upward, so -2 gives +600.
INSTANTIATE_TEST_SUITE_P(Changes, ShakeTest,
                         ::testing::Values(ShakeCase{"length2", {2, 0, 0}, true, {600, 0, 0}},
                                           ShakeCase{"length1_5", {1.5f, 0, 0}, false, {}},
                                           ShakeCase{"length6_capped", {6, 0, 0}, true, {1500, 0, 0}},
                                           ShakeCase{"downward_goes_up", {0, -2, 0}, true, {0, 600, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPlayTest, AFlingCarriesOnClampedAndSlowsToAStop) {
    Start(1);
    mgr_->ResetRotate();
    eng::input::InjectTouchBegin(0, {500, 900});
    StepFrames(1);
    // A jump of 150 px within one frame, fast enough to need the clamp at 100 checked below.
    eng::input::InjectTouchMove(0, {650, 900});
    StepFrames(1);
    const float turned = mgr_->model->LocalEulerAngles().y;
    EXPECT_NE(turned, 0.0f);
    eng::input::InjectTouchEnd(0, {650, 900});
    StepFrames(2);
    EXPECT_LE(std::fabs(mgr_->LastTouchRotateDeltaX()), 100.0f) << "clamped";
    EXPECT_GT(std::fabs(mgr_->LastTouchRotateDeltaX()), 10.0f) << "still carrying on";
    AdvanceTime(1.0f);
    EXPECT_EQ(mgr_->LastTouchRotateDeltaX(), 0.0f);
    // The shared rotating flag must drop once the fling has run out.
    EXPECT_FALSE(ItemObj::StartRotate());
}

TEST_F(LevelPlayTest, PinchingHoldsTheScaleInsideTheBandAndRotationCanBeSwitchedOff) {
    Start(1);
    // A step of 10 is far outside the band in either direction, so the result is the band's edge.
    // With a first Scale_Info value of 0.2, say, the edges would be 1.2 and 0.8 times the model's
    // own scale.
    for (float delta : {10.0f, -10.0f}) {
        mgr_->FullModelScale(delta);
        const float band =
            delta > 0 ? 1.0f + GlobalConfig::Scale_Info()[0] : 1.0f - GlobalConfig::Scale_Info()[0];
        EXPECT_NEAR(mgr_->LevelObj()->GetTransform()->LocalScale().x, mgr_->ModelScale() * band, 1e-5f);
    }
    // A global setting that outlives the test, so it is switched back on at the end; the check in
    // between is an EXPECT and cannot skip that.
    GlobalConfig::IsRotate() = false;
    const glm::vec3 before = mgr_->model->LocalEulerAngles();
    eng::input::InjectTouchBegin(0, {500, 900});
    StepFrames(1);
    eng::input::InjectTouchMove(0, {650, 900});
    StepFrames(1);
    eng::input::InjectTouchEnd(0, {650, 900});
    // Long enough to show a fling that starts after the release as well as a turn during the drag.
    AdvanceTime(3.0f);
    EXPECT_EQ(mgr_->model->LocalEulerAngles(), before);
    GlobalConfig::IsRotate() = true;
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

// Gives each level two collectibles to hand out and counts in made_ how often one is built, which
// is how reuse of the pool shows.
class CollectibleTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        LevelManager::SetCollectionInfoSource([] {
            return std::vector<CollectionInfo>{{1, "Collect_star"}, {2, "Collect_moon"}};
        });
        LevelManager::SetCollectibleMaker([this](const std::string& path, LevelManager::ModelCallback done) {
            ++made_;
            auto* obj = eng::GameObject::Create(path);
            obj->SetLayer(9);  // with the nails: taps find it, the head spheres never do
            // Answers at once, so the collectibles are in place when the load is done; the test
            // for late arrival swaps in a maker that holds the callbacks.
            done(obj);
        });
    }
    std::vector<CollectionObj*> Collectibles() {
        return mgr_->LevelObj()->GetComponentsInChildren<CollectionObj>();
    }
    int made_ = 0;
};

TEST_F(CollectibleTest, EachEntryRidesAFreeNailAndATapCollectsItOnce) {
    Start(2);
    Record(Ev::EventId_Game_LevelCollectionAdd);
    auto collectibles = Collectibles();
    ASSERT_EQ(collectibles.size(), 2u);
    // Different parents mean different nails: two entries must not share one.
    EXPECT_NE(collectibles[0]->GetTransform()->GetParent(), collectibles[1]->GetTransform()->GetParent());
    collectibles[0]->OnClick();
    // The second click finds the collectible already taken, so one message is sent in all.
    collectibles[0]->OnClick();
    StepFrames(1);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelCollectionAdd), 1);
    EXPECT_FALSE(collectibles[0]->GetGameObject()->ActiveSelf()) << "without a counter it leaves its nail";
}

// A collectible still loading when the driver goes with its scene is dropped on arrival.
TEST_F(CollectibleTest, ACollectibleThatArrivesAfterTheDriverHasGoneIsDropped) {
    std::vector<LevelManager::ModelCallback> pending;
    // Replaces the maker from SetUp, and has to come before Start, whose load already asks for the
    // collectibles.
    LevelManager::SetCollectibleMaker(
        [&pending](const std::string&, LevelManager::ModelCallback done) { pending.push_back(std::move(done)); });
    Start(1);
    ASSERT_FALSE(pending.empty());
    eng::DestroyImmediate(mgr_->GetGameObject());
    mgr_ = nullptr;
    auto* obj = eng::GameObject::Create("Collect_star");
    eng::Weak<eng::GameObject> handle(obj);
    pending[0](obj);
    StepFrames(1);
    EXPECT_FALSE(handle);
}

TEST_F(CollectibleTest, APlayAgainReusesThePoolAndForgetsObjectsGoneWithTheirNails) {
    Start(1);
    ASSERT_EQ(made_, 2);
    Load(1);
    EXPECT_EQ(made_, 2) << "reused";
    // These are all the nails of the level, so both collectibles go with them, whichever nails
    // they ride.
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Settle(3.0f);  // the box leaves with its nails and the collectibles on them
    Load(1);
    // The pooled objects were destroyed with the box, so two new ones are built: 2 + 2 = 4.
    // Handing out the old pointers would reach dead objects.
    EXPECT_EQ(made_, 4);
    EXPECT_EQ(Collectibles().size(), 2u);
}

}  // namespace
}  // namespace Orvane
