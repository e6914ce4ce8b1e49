// The timings and the quirks of play that a player meets: box close, the loss
// re-check, the deferred actions, the unlock reveal, the layer zoom, the colour
// weighting, chains and revives.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/sdk/nimbet_sdk.h"
#include "engine/camera/camera.h"
#include "engine/core/weak.h"
#include "engine/host/fake_host.h"
#include "engine/input/inject.h"
#include "engine/loop/time.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "puzzle/level/level_play_fixture.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

// Plates of one palette position each, stacked from the top; boxes in palette order.
FixtureLevel Bars(int colours, int id = 1) {
    FixtureLevel level;
    level.id = id;
    for (int c = 1; c <= colours; ++c) {
        level.matchColors.push_back(c);
        level.matchIndexs.push_back(c);
        FixtureItem item;
        item.id = c;
        item.pos = {0.0f, 3.0f - 1.5f * static_cast<float>(c - 1)};
        item.size = {2.2f, 0.8f};
        item.nails = {{{-0.75f, 0.0f}, c}, {{0.0f, 0.0f}, c}, {{0.75f, 0.0f}, c}};
        level.items.push_back(item);
    }
    return level;
}

// A fixture level played as level 1 with the colour weighting on, weights [10, 20, 5, 100].
FixtureLevel Weighted(FixtureLevel level) {
    level.id = 1;
    level.isUseweight = 1;
    level.boxWeights = {10, 20, 5, 100};
    return level;
}

class LevelRulesTest : public LevelPlayTest {
protected:
    void TearDown() override {
        eng::Time::SetTimeScale(1.0f);
        LevelPlayTest::TearDown();
    }
    // Steps until the condition holds; fails the test when it does not within `seconds`.
    void Until(const std::function<bool()>& condition, float seconds = 3.0f) {
        ASSERT_TRUE(StepUntil(condition, static_cast<int>(seconds / kFrame))) << "never happened";
    }
    std::string WeightLine(MatchColorType c, int weight) {
        return fmt::format("最终计算,颜色 {0} 的权重为 {1}", static_cast<int>(c), weight);
    }
};

TEST_F(LevelRulesTest, AFullBoxBringsTheNextAt045AndIsGoneAt095) {
    Start(5);
    MatchObj* full = mgr_->MatchObjs()[0];
    ASSERT_NE(full, nullptr);
    eng::Weak<MatchObj> old(full);
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Until([&] { return mgr_->MatchObjs()[0] == nullptr; });  // the last nail landed: the box closes
    AdvanceTime(0.42f);
    EXPECT_EQ(mgr_->MatchObjs()[0], nullptr) << "no next box before 0.45 s";
    AdvanceTime(0.06f);
    ASSERT_NE(mgr_->MatchObjs()[0], nullptr) << "the next box by 0.48 s";
    EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), Nail(2, 0)->ColorType);
    AdvanceTime(0.43f);
    EXPECT_TRUE(old) << "the full box still leaves at 0.91 s";
    EXPECT_EQ(mgr_->CurMatchObjNum(), 3);
    AdvanceTime(0.08f);
    EXPECT_FALSE(old) << "gone by 0.99 s";
    EXPECT_EQ(mgr_->CurMatchObjNum(), 2);
}

TEST_F(LevelRulesTest, TheLossReCheckBlocksTheScreenForHalfASecondOfUnscaledTime) {
    Start(5, FixtureLevels(), 1);
    Record(Ev::EventId_ScreenBlock);
    Record(Ev::EventId_ScreenUnblock);
    Tap(Nail(UnboxedItem(), 0));
    Until([&] { return Seen(Ev::EventId_ScreenBlock) == 1; });
    EXPECT_TRUE(mgr_->IsComplete());
    eng::Time::SetTimeScale(0.0f);  // a stopped game clock must not hold the decision
    AdvanceTime(0.45f);
    EXPECT_EQ(Seen(Ev::EventId_ScreenUnblock), 0);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 0);
    AdvanceTime(0.1f);
    EXPECT_EQ(Seen(Ev::EventId_ScreenUnblock), 1);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    EXPECT_EQ(Seen(Ev::EventId_ScreenBlock), 1);
}

TEST_F(LevelRulesTest, LeavingAroundTheLossReCheckUnblocksTheScreenOnce) {
    struct Case {
        const char* name;
        bool restart;
        bool afterOffer;
    };
    for (const Case& c : {Case{"exit during", false, false}, Case{"restart during", true, false},
                          Case{"exit after the offer", false, true}}) {
        SCOPED_TRACE(c.name);
        Start(5, FixtureLevels(), 1);
        Record(Ev::EventId_ScreenBlock);
        Record(Ev::EventId_ScreenUnblock);
        Tap(Nail(UnboxedItem(), 0));
        Until([&] { return Seen(Ev::EventId_ScreenBlock) == 1; });
        if (c.afterOffer) Until([&] { return Seen(Ev::EventId_Game_LevelRevive) == 1; });
        Leave(c.restart, 5);
        AdvanceTime(1.0f);
        EXPECT_EQ(Seen(Ev::EventId_ScreenUnblock), 1) << "the block is lifted, and only once";
        EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), c.afterOffer ? 1 : 0);
        Fresh();
    }
}

TEST_F(LevelRulesTest, DeferredActionsRunOneEveryThirdFrame) {
    Start(1);
    std::vector<int> ranAt;
    int frame = 0;
    for (int i = 0; i < 3; ++i) mgr_->AddFrameAction([&] { ranAt.push_back(frame); });
    for (frame = 1; frame <= 12; ++frame) StepFrames(1);
    ASSERT_EQ(ranAt.size(), 3u);
    EXPECT_EQ(ranAt[1] - ranAt[0], 3);
    EXPECT_EQ(ranAt[2] - ranAt[1], 3);
    EXPECT_LE(ranAt[0], 3);
}

TEST_F(LevelRulesTest, DeferredActionsWaitWhileANailFliesOrTheHammerWaits) {
    for (bool hammer : {false, true}) {
        SCOPED_TRACE(hammer ? "hammer armed" : "nail in flight");
        Start(2);
        int ran = 0;
        if (hammer) {
            mgr_->UsePropBreakItem();
        } else {
            Tap(Nail(0, 0));
        }
        mgr_->AddFrameAction([&ran] { ++ran; });
        AdvanceTime(0.45f);
        EXPECT_EQ(ran, 0);
        if (hammer) mgr_->CancelPropBreakItem();
        AdvanceTime(0.15f);  // landed (0.5 s) and three more frames
        EXPECT_EQ(ran, 1);
        Fresh();
    }
}

TEST_F(LevelRulesTest, AnUnlockedPlateShowsItsNailsHalfASecondLater) {
    Start(8);
    ItemObj* locked = mgr_->ItemObjs()[1];
    NailObj* hidden = locked->GetAllNailObj()[0];
    EXPECT_FALSE(hidden->GetGameObject()->ActiveSelf());
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Until([&] { return locked->IsNailUnlock(); });
    eng::Time::SetTimeScale(0.0f);  // the reveal runs on unscaled time
    AdvanceTime(0.45f);
    EXPECT_FALSE(hidden->GetGameObject()->ActiveSelf()) << "the flash plays first";
    AdvanceTime(0.1f);
    EXPECT_TRUE(hidden->GetGameObject()->ActiveSelf());
}

TEST_F(LevelRulesTest, AReplayedLevelForgetsThePlatesThatFellInTheLastPlay) {
    // plate 2 waits for plate 1; plate 3 waits for nothing
    FixtureLevel level = Bars(3);
    level.items[1].previous = {1};
    Start(1, {level});
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Until([&] { return mgr_->ItemObjs()[1]->IsNailUnlock(); });
    Load(1);
    ItemObj* waiting = mgr_->ItemObjs()[1];
    ItemObj* free = mgr_->ItemObjs()[2];
    ASSERT_FALSE(waiting->IsNailUnlock());
    for (int n = 0; n < 3; ++n) Tap(Nail(2, n));
    Until([&] { return free->State() == ItemObjState::Break; });
    Settle(1.0f);
    EXPECT_FALSE(waiting->IsNailUnlock()) << "plate 1 has not fallen in this play";
}

TEST_F(LevelRulesTest, TheLayerZoomTakesOneSecondAndMovesThePinchBand) {
    Start(9);
    eng::Transform* levelModel = mgr_->LevelObj()->GetTransform();
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Until([&] { return Seen(Ev::EventId_Game_UpdateLayerItem) == 1; });
    AdvanceTime(0.5f);
    const float halfway = levelModel->LocalScale().x;
    EXPECT_GT(halfway, 0.82f) << "still zooming at 0.5 s";
    EXPECT_LT(halfway, 0.98f);
    AdvanceTime(0.55f);
    EXPECT_FLOAT_EQ(levelModel->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(mgr_->ModelScale(), 0.8f);
    mgr_->FullModelScale(10.0f);
    EXPECT_NEAR(levelModel->LocalScale().x, 0.8f * (1.0f + GlobalConfig::Scale_Info()[0]), 1e-5f);
}

TEST_F(LevelRulesTest, WeightingScoresFreeBlockedAndReadyNails) {
    // the upper plate covers the lower plate's left nail
    Start(1, {Weighted(FixtureLevels()[2])});
    const MatchColorType low = Nail(0, 0)->ColorType;
    const MatchColorType high = Nail(1, 0)->ColorType;
    // low: 10 + 5 (covered) + 20 + 20, two ready, no bonus; high: 10 + 3 * 20 + 100
    EXPECT_TRUE(Log().Contains(WeightLine(low, 55)));
    EXPECT_TRUE(Log().Contains(WeightLine(high, 170)));
    ASSERT_TRUE(mgr_->MatchObjs()[0] && mgr_->MatchObjs()[1]);
    EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), high) << "the heavier colour first, though it comes second";
    EXPECT_EQ(mgr_->MatchObjs()[1]->ColorType(), low);
}

TEST_F(LevelRulesTest, WeightingCountsTheNailsOfALockedPlate) {
    Start(1, {Weighted(FixtureLevels()[7])});
    const MatchColorType waiting = mgr_->ItemObjs()[1]->GetAllNailObj()[0]->ColorType;
    ASSERT_FALSE(mgr_->ItemObjs()[1]->IsNailUnlock());
    EXPECT_TRUE(Log().Contains(WeightLine(waiting, 170)));
}

TEST_F(LevelRulesTest, WeightingTiesGoToTheColourFirstSeenInAnEarlierLevel) {
    Start(2);  // its colours enter the colour index first, in its model order
    const MatchColorType first = Nail(0, 0)->ColorType;
    const MatchColorType second = Nail(1, 0)->ColorType;
    bool modelOrderDiffered = false;
    for (int play = 0; play < 12; ++play) {
        Load(10);  // three colours of equal weight; the palette is shuffled at every play
        SCOPED_TRACE(play);
        ASSERT_TRUE(mgr_->MatchObjs()[0] && mgr_->MatchObjs()[1]);
        EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), first);
        EXPECT_EQ(mgr_->MatchObjs()[1]->ColorType(), second);
        modelOrderDiffered = modelOrderDiffered || Nail(0, 0)->ColorType != first;
    }
    EXPECT_TRUE(modelOrderDiffered) << "no play showed the older order winning over the model order";
}

TEST_F(LevelRulesTest, WeightingSkipsAColourWithNoNailLeftWhileTheSpareRowHoldsOthers) {
    FixtureLevel level = Weighted(Bars(4));
    level.boxWeights = {10, 0, 0, 0};  // every colour without a box weighs the same
    level.matchIndexs = {1, 2, 4, 3};  // to come after set-up: the fourth colour, then the third
    Start(1, {level});
    ASSERT_EQ(mgr_->MatchObjs()[0]->ColorType(), Nail(0, 0)->ColorType);
    Tap(Nail(2, 0));  // no box of the third colour: to the spare row
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    Settle();
    ASSERT_NE(mgr_->MatchObjs()[0], nullptr);
    // the third and fourth tie and the third was seen first; the first colour is gone
    EXPECT_EQ(mgr_->MatchObjs()[0]->ColorType(), Nail(2, 0)->ColorType);
    EXPECT_FALSE(Log().Contains("应该不再生成这个颜色的盒子了")) << "the pick was a colour still to come";
}

TEST_F(LevelRulesTest, ATapWithNowhereToGoStillReleasesItsChain) {
    FixtureLevel level = Bars(3);
    level.ropes = {{{3, 0}, {1, 0}}};  // the third colour, which has no box, tied to the first
    Start(1, {level}, 1);
    Tap(Nail(2, 1));  // flies into the only spare slot: the loss test waits for it
    ASSERT_EQ(mgr_->GetSpareObjRemain(), 0);
    auto* rope = mgr_->GetGameObject()->GetComponentInChildren<eng::rope::Rope>();
    ASSERT_NE(rope, nullptr);
    Tap(Nail(2, 0));
    EXPECT_EQ(Nail(2, 0)->State(), NailObjState::None) << "the nail itself stays";
    EXPECT_EQ(Nail(0, 0)->State(), NailObjState::InMatch) << "its partner leaves";
    EXPECT_FALSE(rope->GetGameObject()->ActiveSelf());
}

struct ReviveCase {
    const char* name;
    bool unlockPositionsFirst;
    ReviveType kind;
};

class ReviveKindTest : public LevelRulesTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveKindTest, AFullSpareRowOffersTheReviveThePositionsCallFor) {
    const ReviveCase& c = GetParam();
    Start(1, {Bars(5)}, 1);
    if (c.unlockPositionsFirst) {
        PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjUnlock, 2);
        PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjUnlock, 3);
        Settle(1.0f);
        ASSERT_TRUE(mgr_->MatchObjs()[2] && mgr_->MatchObjs()[3]);
    }
    Tap(Nail(UnboxedItem(), 0));
    Settle(1.5f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    auto payload = std::any_cast<std::vector<std::any>>(seen_[Ev::EventId_Game_LevelRevive][0]);
    EXPECT_EQ(std::any_cast<ReviveType>(payload[0]), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReviveKindTest,
                         ::testing::Values(ReviveCase{"PositionLocked", false, ReviveType::UnlockMatchObj},
                                           ReviveCase{"AllOpen", true, ReviveType::ClearNail}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

TEST_F(LevelRulesTest, AnUnlockedPositionTakesTheNextColourInOrderWhateverTheWeights) {
    FixtureLevel level = Weighted(Bars(4));
    level.matchIndexs = {1, 2, 4, 3};  // to come after set-up: the fourth colour, then the third
    Start(1, {level});
    ASSERT_EQ(mgr_->ColorsToCome().size(), 2u);
    PubSubManager::instance().Publish(Ev::EventId_Game_SetMatchObjUnlock, 2);
    StepFrames(2);
    MatchObj* box = mgr_->MatchObjs()[2];
    ASSERT_NE(box, nullptr);
    // the weights tie, so a weighted pick would take the third colour, seen first
    EXPECT_EQ(box->ColorType(), Nail(3, 0)->ColorType);
    EXPECT_LT(box->GetTransform()->LocalPosition().x, -10.0f) << "slides in from the left";
    AdvanceTime(0.35f);
    EXPECT_EQ(box->GetTransform()->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(LevelRulesTest, TheClearBarPressedAsTheLastSpareSlotFillsClearsInsteadOfLosing) {
    Start(5, FixtureLevels(), 1);
    NailObj* nail = Nail(UnboxedItem(), 0);
    Tap(nail);                 // flies into the only spare slot
    mgr_->UsePropClearNail();  // the prop, paid for, waits for the flight
    Settle(2.0f);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 0) << "the prop's clear comes before any loss";
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    EXPECT_EQ(nail->State(), NailObjState::InHide);
    EXPECT_FALSE(mgr_->IsComplete());
}

TEST_F(LevelRulesTest, AStartIsReportedAndOnlyAnAcceptedTapVibratesAndTheFirstIsTimed) {
    auto& host = eng::host::FakeHost::Install();
    NimbetSDK::instance().Init();
    Start(2);
    EXPECT_TRUE(Log().Contains("onEvent - eventId:Level_start, level_id: 2,start_type: 0"));
    auto called = [&host](const std::string& method) {
        int n = 0;
        for (const auto& call : host.Calls()) n += call.method == method;
        return n;
    };
    EXPECT_EQ(called("setLevelStart"), 1);
    GlobalConfig::LastLoadingTime_TouchNail() = 0.01f;  // the first tap after start-up is timed once
    for (NailObj* nail : {Nail(0, 1), Nail(0, 1)}) {    // the second tap finds it gone
        glm::vec3 screen = mgr_->mainCamera->WorldToScreenPoint(nail->GetTransform()->Position());
        eng::input::InjectTouchBegin(0, {screen.x, screen.y});
        StepFrames(1);
        eng::input::InjectTouchEnd(0, {screen.x, screen.y});
        StepFrames(1);
        AdvanceTime(0.6f);
    }
    EXPECT_EQ(Nail(0, 1)->State(), NailObjState::InMatch);
    EXPECT_EQ(called("vibrate"), 1);
    EXPECT_EQ(Log().Count("eventId:Time_click"), 1);
    EXPECT_LT(GlobalConfig::LastLoadingTime_TouchNail(), 0.0f);
}

TEST_F(LevelRulesTest, TheLoadIsStampedOnTheRealClockThatTheWinTimeIsTakenOn) {
    Start(1);
    StepFrames(1, 3.0f);  // a stall: the game clock takes a third of a second of it
    Load(1);
    EXPECT_NEAR(GlobalConfig::LastPassTime(), eng::Time::RealTimeSinceStart(), 0.1);
}

TEST_F(LevelRulesTest, AChainPullsOnlyThePartnersStillOnTheModel) {
    FixtureLevel level = Bars(3);
    level.ropes = {{{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}};  // the middle nail is on both chains
    Start(1, {level});
    NailObj* shared = Nail(1, 0);
    Tap(Nail(0, 0));  // the first chain brings the shared nail along
    Settle(1.0f);
    ASSERT_EQ(shared->State(), NailObjState::InMatch);
    MatchObj* box = mgr_->MatchObjs()[1];
    ASSERT_EQ(box->NailNum(), 1);
    Tap(Nail(2, 0));  // the second chain still ties it
    Settle(1.0f);
    EXPECT_EQ(box->NailNum(), 1) << "a nail already in a box is not routed again";
    EXPECT_EQ(shared->GetTransform()->GetParent(), box->SlotInfoList()[0].tran);
}

TEST_F(LevelRulesTest, APartnerPulledOffALockedPlateIsShownInItsBox) {
    FixtureLevel level = FixtureLevels()[7];  // the lower plate waits for the upper one
    level.id = 1;
    level.ropes = {{{1, 0}, {2, 0}}};
    Start(1, {level});
    NailObj* partner = Nail(1, 0);
    ASSERT_FALSE(partner->GetGameObject()->ActiveSelf());
    Tap(Nail(0, 0));
    Settle(1.0f);
    EXPECT_EQ(partner->State(), NailObjState::InMatch);
    EXPECT_TRUE(partner->GetGameObject()->ActiveInHierarchy()) << "no invisible nail in a box";
}

TEST_F(LevelRulesTest, LeavingAsTheLastBoxGoesBooksNoWin) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "exit");
        Start(1);
        eng::Weak<MatchObj> last(mgr_->MatchObjs()[0]);
        for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
        Until([&] { return !last; });  // gone: its message is on its way
        Leave(restart, 1);
        AdvanceTime(1.0f);
        EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 0);
        if (restart) {
            EXPECT_EQ(mgr_->CurMatchObjNum(), 1) << "the restarted level still has its box to fill";
            EXPECT_FALSE(mgr_->IsComplete());
        }
        Fresh();
    }
}

TEST_F(LevelRulesTest, NailMessagesOfALevelLeftInTheirFrameAreDropped) {
    for (bool hammer : {false, true}) {
        SCOPED_TRACE(hammer ? "hammered plate" : "tapped nail");
        Start(5);
        const int item = UnboxedItem();
        if (hammer) {
            mgr_->ItemObjs()[static_cast<std::size_t>(item)]->BreakItem();  // its nails are placed next frame
        } else {
            Tap(Nail(item, 0));  // into the spare row, announced next frame
        }
        Load(2);  // the restart lands in the same frame: those nails are gone
        Settle(1.0f);
        EXPECT_EQ(mgr_->HidePlaceNailObjs().size(), 0u);
        EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
        EXPECT_EQ(mgr_->ColorIndex().GetNailObjsByColor(Nail(0, 0)->ColorType)->size(), 3u);
        Fresh();
    }
}

// A nail travels the bus as a handle that tests as gone once the nail is: a message about a
// nail of the level left names no nail of the next one, whatever its address.
TEST_F(LevelRulesTest, NailMessagesNameTheirNailByAHandleThatTestsAsGoneOnceTheLevelIsLeft) {
    for (bool hammer : {false, true}) {
        SCOPED_TRACE(hammer ? "hammered plate" : "tapped nail");
        Start(5);
        for (const char* msg : {Ev::EventId_Game_PlaceNail, Ev::EventId_Game_SelectNail}) Record(msg);
        const int item = UnboxedItem();
        if (hammer) {
            mgr_->ItemObjs()[static_cast<std::size_t>(item)]->BreakItem();
        } else {
            Tap(Nail(item, 0));
        }
        Load(2);
        Settle(1.0f);
        const std::vector<std::any>& sent = seen_[hammer ? Ev::EventId_Game_PlaceNail : Ev::EventId_Game_SelectNail];
        ASSERT_FALSE(sent.empty());
        for (const std::any& payload : sent) {
            const auto* nail = std::any_cast<eng::Weak<NailObj>>(&payload);
            ASSERT_NE(nail, nullptr) << "a nail goes on the bus as a weak handle";
            EXPECT_FALSE(*nail) << "its nail went with the level";
        }
        Fresh();
    }
}

TEST_F(LevelRulesTest, AReviveThatFreesNothingWaitsForTheNextLandingToJudgeAgain) {
    Start(1, {Bars(3)}, 1);
    Tap(Nail(2, 0));  // no box for the third colour: the only spare slot
    Settle(1.5f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 1);
    mgr_->LevelRevived(ReviveType::ClearNail);
    Settle(1.0f);
    ASSERT_EQ(mgr_->GetSpareObjNum(), 0);
    Tap(Nail(2, 1));  // the row is full again, and judged at this landing
    Settle(1.5f);
    ASSERT_EQ(Seen(Ev::EventId_Game_LevelRevive), 2);
    mgr_->LevelRevived(ReviveType::None);  // play resumes, and nothing is freed
    Settle(2.0f);
    EXPECT_FALSE(mgr_->IsComplete());
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 2) << "a full row without a landing is not judged";
    Tap(Nail(0, 0));
    Settle(1.5f);
    EXPECT_EQ(Seen(Ev::EventId_Game_LevelRevive), 3) << "the next landing judges the full row again";
}

TEST_F(LevelRulesTest, APlateThatFellInTheFrameOfARestartUnlocksNothingInTheNewPlay) {
    Start(8);
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));  // the upper plate falls: its message is on its way
    Load(8);
    Settle(1.0f);
    EXPECT_FALSE(mgr_->ItemObjs()[1]->IsNailUnlock()) << "the restarted lower plate still waits";
}

}  // namespace
}  // namespace Orvane
