/*
 * Plays collectibles through the real path, from tap to flight to counter to win to strip, and
 * checks what the widgets show. The fixture opens both events at once by writing the race's record
 * by hand. Collect drives one item to its landing, and TextAt and ActiveAt read the built
 * templates by child path. The component types have to be registered before BuildTemplate is
 * called.
 */
#include "events/progress/collection/collection_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/template/template.h"
#include "engine/ui/registration.h"
#include "events/progress/collection/collection_install.h"
#include "events/progress/collection/collection_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/objects/collection_obj.h"

namespace Orvane {
namespace {

using namespace collection_testing;
using Ev = GameGlobalEventConfig;

// Both events running at once (a clock set back can do it), a level under way.
class CollectionWidgetsTest : public CollectionWorld {
protected:
    void SetUp() override {
        CollectionWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        eng::ui::RegisterComponents();
        RegisterCollectionWidgetComponents();
        InstallCollections();
        At("2024-03-10 10:00:00 +08:00");
        Personal().Init();
        Race().Init();
        // Written after Race().Init(), so that Init cannot overwrite it. The end is 14 hours after
        // the clock's 10:00, which leaves the race open for the whole test.
        RaceRecord().state = 1;
        RaceRecord().endTimeStamp = collection_testing::At("2024-03-11 00:00:00 +08:00");
        ASSERT_TRUE(Personal().IsOpen());
        ASSERT_TRUE(Race().IsOpen());
        LevelController::instance().Init();
        // The level controller is a singleton, so counts are cleared to make each test start from
        // zero.
        LevelController::instance().ClearLevelCollection();
    }
    void TearDown() override {
        // The map is static and holds transforms of this test's objects; clearing it keeps the
        // next test from flying to them.
        CollectionObj::MoveTargetDic().clear();
        CollectionWorld::TearDown();
    }
    // A collectible of the event on the level, tapped: it flies to its counter and lands.
    void Collect(int eventId) {
        auto* obj = eng::GameObject::Create("Collectible");
        auto* c = obj->AddComponent<CollectionObj>();
        c->Init({eventId, "Collect"}, nullptr);
        c->OnClick();
        // Lets the flight finish and then gives the landing two frames to reach the counter, so
        // callers can check right after Collect.
        AdvanceTime(1.0f);
        StepFrames(2);
    }
    static std::string TextAt(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root->FindChild(path);
        auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Reads the object's own flag, whatever its parents' state. A missing path also gives false,
    // so an EXPECT_FALSE on a mistyped path would pass.
    static bool ActiveAt(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root->FindChild(path);
        return go != nullptr && go->ActiveSelf();
    }
};

TEST_F(CollectionWidgetsTest, CollectiblesFillTheirCountersAndAWinBringsThemToTheStripOnce) {
    eng::GameObject* counters = BuildTemplate(kGameCollectionItemTemplate);
    ASSERT_NE(counters, nullptr);
    counters->GetComponent<GameCollectionItem>()->Init();
    StepFrames(1);
    auto* personal = counters->FindChild("C1")->GetComponent<GameCollectionItemChild>();
    auto* race = counters->FindChild("C2")->GetComponent<GameCollectionItemChild>();
    EXPECT_EQ(personal->Id(), 1) << "the personal counter takes the first slot";
    EXPECT_EQ(race->Id(), 2);
    EXPECT_EQ(CollectionObj::MoveTargetDic()[1], personal->GetTransform());
    EXPECT_FALSE(ActiveAt(counters, "C1/Num")) << "hidden until the first lands";

    Collect(1);
    EXPECT_TRUE(ActiveAt(counters, "C1/Icon"));
    EXPECT_EQ(TextAt(counters, "C1/Num"), "x1");
    EXPECT_FALSE(ActiveAt(counters, "C2/Num"));
    Collect(1);
    Collect(2);
    EXPECT_EQ(TextAt(counters, "C1/Num"), "x2");
    EXPECT_EQ(TextAt(counters, "C2/Num"), "x1");

    // Added after the pickups and before the win, so the doubling has to come from the win: two
    // personal stay 2, one race becomes 2. The second OnLevelWin must add nothing, or the totals
    // would be 4 and more.
    ItemController::instance().AddItemEndless(CollectionRaceController::kDoubleItemId, 60);
    LevelController::instance().OnLevelWin();
    LevelController::instance().OnLevelWin();  // a repeated win message
    EXPECT_EQ(Personal().CurrentCollectionNum(), 2);
    EXPECT_EQ(Race().CurrentCollectionNum(), 2) << "doubled once";

    eng::GameObject* strip = BuildTemplate(kItemCollectionTemplate);
    ASSERT_NE(strip, nullptr);
    // The second pass runs Init on a strip whose slots are already active. Without the reset at
    // its start, the entries would move on to Slot3.
    for (int showing = 0; showing < 2; ++showing) {
        strip->GetComponent<ItemCollection>()->Init();
        EXPECT_TRUE(ActiveAt(strip, "Slot1"));
        EXPECT_EQ(TextAt(strip, "Slot1/Count"), "x2");
        EXPECT_TRUE(ActiveAt(strip, "Slot2"));
        EXPECT_EQ(TextAt(strip, "Slot2/Count"), "<color=#FF8713>x2</color>") << "doubled shows orange";
        EXPECT_FALSE(ActiveAt(strip, "Slot3"));
    }
    EXPECT_EQ(Personal().CurrentCollectionNum(), 2) << "the strip only shows";
}

TEST_F(CollectionWidgetsTest, AnEventWithNothingPickedUpLeavesItsSlotToTheNext) {
    // With no personal pickup, the race's entry moves up to Slot1. No double item is active, so
    // its count is plain text without the colour tag.
    Collect(2);
    eng::GameObject* strip = BuildTemplate(kItemCollectionTemplate);
    ASSERT_NE(strip, nullptr);
    strip->GetComponent<ItemCollection>()->Init();
    EXPECT_TRUE(ActiveAt(strip, "Slot1"));
    EXPECT_EQ(TextAt(strip, "Slot1/Count"), "x1");
    EXPECT_FALSE(ActiveAt(strip, "Slot2"));

    // Counters depend on whether an event is open, not on its count, so the personal one takes C1
    // with nothing collected and C2 stays hidden.
    RaceRecord().state = 0;  // closed: its counter gives way
    eng::GameObject* counters = BuildTemplate(kGameCollectionItemTemplate);
    counters->GetComponent<GameCollectionItem>()->Init();
    EXPECT_TRUE(ActiveAt(counters, "C1"));
    EXPECT_FALSE(ActiveAt(counters, "C2"));
}

}  // namespace
}  // namespace Orvane
