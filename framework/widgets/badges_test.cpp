/*
 * Checks two badge systems by what their widgets show. The fixture registers the component types,
 * initialises the red point controller and subscribes a counter to its update message. The red
 * point tests then change badges by message or by direct call, let simulated time pass, and read
 * active flags and count labels. The last two tests use the red dot manager, whose numbered dots
 * form parent chains and react within the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/app_fixture.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/red_dot_manager.h"
#include "framework/widgets/red_point.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {
namespace {

using RedPoint::Key;
using RedPoint::RedPointController;
using RedPoint::RedPointItem;

// A plain subscriber outside the scene. It draws an object id of its own because Register files a
// handler under an owner id.
struct UpdateCounter {
    int count = 0;
    int id = eng::NextObjectId();
    void On() { ++count; }
};

class BadgesTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::ui::RegisterComponents();
        RegisterWidgetComponents();
        RedPointController::instance().init();
        PubSubManager::instance().Register(GameGlobalEventConfig::RedPoint_Update, updates.id,
                                           PlainHandler(&updates, &UpdateCounter::On));
    }
    // A badge widget; with a count child "CntType" holding a label when asked.
    RedPointItem* Widget(Key key, int id = 0, bool withCount = false) {
        // Built inactive so that the key, the id and the optional count child are all in place
        // before the widget is switched on.
        auto* go = eng::GameObject::CreateInactive("Badge");
        if (withCount) {
            auto* cnt = eng::GameObject::Create("CntType", go);
            eng::GameObject::Create("Label", cnt)->AddComponent<eng::ui::Text>();
        }
        auto* item = go->AddComponent<RedPointItem>();
        item->myKey = key;
        item->myID = id;
        go->SetActive(true);
        return item;
    }
    // Goes through the message bus, so a test has to step a frame before the controller knows of
    // the change.
    void Set(Key key, bool has, int id = 0) {
        PubSubManager::instance().Publish(GameGlobalEventConfig::RedPoint_Set,
                                          RedPoint::Event{key, has, id, {}});
    }
    static bool Shown(const RedPointItem* w) { return w->GetGameObject()->ActiveSelf(); }
    // Only for widgets made with withCount; the child lookups are not checked for null.
    static std::string Count(const RedPointItem* w) {
        return w->GetGameObject()
            ->FindChild("CntType")
            ->GetComponentInChildren<eng::ui::Text>(true)
            ->GetText();
    }

    UpdateCounter updates;
};

TEST_F(BadgesTest, ABadgeSetByMessageReachesItsWidgetsAfterTheQuietTime) {
    auto* pass = Widget(Key::Pass_Btn);
    // This widget has id 7 while the group node is looked up under id 0, yet it must still show
    // the group's count.
    auto* build = Widget(Key::Build, 7, true);
    EXPECT_FALSE(Shown(pass));
    Set(Key::Pass_Btn, true);
    StepFrames(1);  // delivered: the tree knows, the widgets wait for the update
    EXPECT_NE(RedPointController::instance().GetItem(Key::Pass_Btn, 0), nullptr);
    EXPECT_FALSE(Shown(pass));
    // The wait is bracketed: after 0.05 s the widget is still hidden, and after 0.1 s more it must
    // show.
    AdvanceTime(0.05f);
    EXPECT_FALSE(Shown(pass));
    AdvanceTime(0.1f);
    EXPECT_TRUE(Shown(pass));
    EXPECT_TRUE(Shown(build));
    EXPECT_EQ(Count(build), "1");
    EXPECT_TRUE(build->GetGameObject()->FindChild("CntType")->ActiveSelf());
    Set(Key::Pass_Btn, false);
    AdvanceTime(0.2f);
    EXPECT_FALSE(Shown(pass));
    EXPECT_FALSE(Shown(build));
    EXPECT_EQ(Count(build), "0");
    EXPECT_NE(RedPointController::instance().GetItem(Key::Build, 0), nullptr) << "the group node stays";
}

TEST_F(BadgesTest, IdsTellBadgesOfOneKeyApartAndAGroupCountsThem) {
    auto* shop = Widget(Key::Shop, 0, true);
    auto* first = Widget(Key::Shop_Item, 2001);
    auto* other = Widget(Key::Shop_Item, 2003);
    Set(Key::Shop_Item, true, 2001);
    // No widget carries id 2002, yet it counts: the group's 2 comes from the badges set, not from
    // widgets on screen.
    Set(Key::Shop_Item, true, 2002);
    AdvanceTime(0.2f);
    EXPECT_EQ(Count(shop), "2");
    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(other));
}

TEST_F(BadgesTest, ABurstOfChangesSendsOneUpdate) {
    // Even steps set and odd steps clear, so the burst ends cleared; all ten changes must still
    // collapse into a single update.
    for (int i = 0; i < 10; ++i) Set(Key::Turntable_Btn, i % 2 == 0);
    StepFrames(1);
    AdvanceTime(0.3f);
    EXPECT_EQ(updates.count, 1);
}

TEST_F(BadgesTest, SettingTwiceAndClearingOnceRemovesTheBadge) {
    auto& c = RedPointController::instance();
    c.SetPoint(Key::Race_Btn, true, 0);
    // Presence is a flag and not a tally: the second set adds nothing, so one clear removes the
    // node and brings the parent's count back to 0.
    c.SetPoint(Key::Race_Btn, true, 0);
    c.SetPoint(Key::Race_Btn, false, 0);
    EXPECT_EQ(c.GetItem(Key::Race_Btn, 0), nullptr);
    EXPECT_EQ(c.GetItem(Key::Build, 0)->GetCount(), 0);
}

TEST_F(BadgesTest, TheParentTableGivesPathsFromTheTop) {
    auto& c = RedPointController::instance();
    EXPECT_EQ(c.GetParent(Key::Build_DailyReward), Key::Build);
    // A path starts at the top and includes the key itself, so a key without a parent yields just
    // itself.
    EXPECT_EQ(c.GetPath(Key::HomeBtnTab), (std::vector<Key>{Key::HomeBtnTab}));
    EXPECT_EQ(c.GetPath(Key::Activity_Challenge_Num),
              (std::vector<Key>{Key::Activity, Key::Activity_Challenge, Key::Activity_Challenge_Num}));
    auto* daily = Widget(Key::Build_DailyReward);
    auto* none = Widget(Key::Not);
    // Pass_Btn counts towards Build, as the first test shows, but must not light
    // Build_DailyReward, another key below Build.
    c.SetPoint(Key::Pass_Btn, true, 0);
    AdvanceTime(0.2f);
    EXPECT_FALSE(Shown(daily)) << "a group key without children set";
    EXPECT_FALSE(Shown(none));
}

TEST_F(BadgesTest, RedDotsShowWhileTheirIdOrAChildIsActive) {
    auto& m = RedDotManager::instance();
    m.Init();
    auto make = [](int id) {
        auto* dot = eng::GameObject::Create("Dot" + std::to_string(id))->AddComponent<ARedDot>();
        dot->DotId = id;
        return dot;
    };
    ARedDot* parent = make(1);
    ARedDot* child = make(2);
    StepFrames(1);  // they start and register
    EXPECT_FALSE(parent->GetGameObject()->ActiveSelf());
    // Dot 2 sits below dot 1, so activity climbs from child to parent. The reverse does not hold,
    // as setting 1 further down leaves 2 hidden. No frame is stepped, since the dots switch during
    // the call.
    m.SetAcive(2, true);
    EXPECT_TRUE(parent->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(child->GetGameObject()->ActiveSelf());
    m.SetAcive(2, false);
    EXPECT_FALSE(parent->GetGameObject()->ActiveSelf());
    m.SetAcive(1, true);
    EXPECT_TRUE(parent->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    // Registering the same widget again must not list it twice.
    m.RegisterRedDot(1, parent);
    EXPECT_EQ(m.WidgetCount(1), 1);
    // Id 0 takes the widget off its old id and hides it, although id 1 is still active.
    parent->SetRedDotId(0);
    EXPECT_EQ(m.WidgetCount(1), 0);
    EXPECT_FALSE(parent->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(m.CreateRegister(RedDotData(2, 5)));
    EXPECT_FALSE(m.IsActive(0));
}

TEST_F(BadgesTest, ARedDotRelationThatWouldCloseACycleIsRefused) {
    auto& m = RedDotManager::instance();
    m.Init();  // 2 has parent 1
    // The first pair would put 1 below 2 while 2 is already below 1; the second makes 3 its own
    // parent. Either would send a walk along the parents round for ever.
    const RedDotData cycles[] = {RedDotData(1, 2), RedDotData(3, 3)};
    for (const RedDotData& d : cycles) {
        SCOPED_TRACE(d.ID);
        EXPECT_FALSE(m.CreateRegister(d));
        EXPECT_FALSE(m.IsActive(d.ID)) << "and asking about it still answers";
    }
    // A longer chain without a loop is accepted, and activity at 4 reaches 1 through 2.
    EXPECT_TRUE(m.CreateRegister(RedDotData(4, 2)));
    m.SetAcive(4, true);
    EXPECT_TRUE(m.IsActive(1));
}

}  // namespace
}  // namespace Orvane
