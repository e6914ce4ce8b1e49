/*
 * Tests the streak badge and the hand-out overlay as built from their templates, on time that the
 * tests advance themselves. SetUp registers the component types, boots the app and listens on the
 * bus, so sounds arrive as a list and input blocks as a running count. A test then starts an
 * animation, moves time to a chosen point of it, and compares text, crowns, button states and bus
 * events with what that point should show.
 */
#include "events/seasonal/streak/streak_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/assets/assets.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/registration.h"
#include "events/seasonal/streak/streak_badges.h"
#include "events/seasonal/streak/streak_install.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "puzzle/pages/pages_registration.h"
#include "puzzle/pages/prop_item.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

class StreakWidgetsTest : public eng::testing::AppFixture {
protected:
    // The component types are registered before anything is built, since the templates refer to
    // widgets that must be known by then. The bus handlers come after Boot and record into the
    // members below.
    void SetUp() override {
        AppFixture::SetUp();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterComponents();
        eng::ui::RegisterListComponents();
        RegisterGamePageComponents();
        RegisterStreakComponents();
        ASSERT_TRUE(Boot([] {}));
        PubSubManager::instance().Register(Ev::EventId_PlayAudio, 5151, PayloadHandler([this](const std::any& p) {
                                               sounds.push_back(std::any_cast<std::string>(p));
                                           }, this, 1));
        // Block and unblock move the same counter, so 1 means one hold is open and 0 means each
        // block seen so far has been matched by an unblock.
        PubSubManager::instance().Register(Ev::EventId_ScreenBlock, 5151,
                                           PlainHandler([this] { ++blocks; }, this, 2));
        PubSubManager::instance().Register(Ev::EventId_ScreenUnblock, 5151,
                                           PlainHandler([this] { --blocks; }, this, 3));
    }
    // Uses EXPECT and returns null on failure, because ASSERT works only in functions returning
    // void; a caller that goes on to use the object has to check it.
    static eng::GameObject* Build(const std::string& address, eng::GameObject* parent = nullptr) {
        std::string error;
        auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
        EXPECT_TRUE(tmpl) << address << ": " << error;
        eng::GameObject* made = tmpl ? tmpl->Instantiate(parent, &error) : nullptr;
        EXPECT_NE(made, nullptr) << address << ": " << error;
        return made;
    }
    // Makes a new badge on each call, so the state of one case does not carry over to the next.
    ItemWinningStreak* Badge() {
        eng::GameObject* go = Build(kItemWinningStreakTemplate);
        return go ? go->GetComponent<ItemWinningStreak>() : nullptr;
    }
    static std::string TextOf(const ItemWinningStreak& b) { return b.progressText->GetText(); }
    // One flag per crown in level order, so {true, false, false, false} means the crown of level 0
    // alone is on show. A missing reference counts as hidden.
    static std::vector<bool> Crowns(const ItemWinningStreak& b) {
        std::vector<bool> shown;
        for (const auto& c : b.crownGos) shown.push_back(c && c->ActiveSelf());
        return shown;
    }

    std::vector<std::string> sounds;
    // The number of input blocks currently open, not the number of blocks ever made.
    int blocks = 0;
};

// Every child the streak pages and widgets look up is in their templates, and the widgets'
// references are bound.
TEST_F(StreakWidgetsTest, TheTemplatesHoldEveryChildTheCodeLooksUp) {
    struct Page {
        const char* address;
        std::vector<std::string> children;
    };
    const Page pages[] = {
        {"Assets/Adr/Template/UI/GiftPack/UIGiftWinningStreakChargePage.template",
         {"Panel/AwardGroup", "Panel/AwardGroup/Cell/Icon", "Panel/AwardGroup/Cell/Count", "Panel/Btn", "Panel/Btn/Price",
          "Panel/OriPrice", "Panel/Btn/Image/Discount", "Panel/CloseBtn3", "Panel/TimeCount"}},
        {"Assets/Adr/Template/UI/StreakActivity/UIStreakActivityJoinPage.template",
         {"Panel/JoinBtn", "Panel/JoinBtn/Text", "Panel/CloseBtn", "Panel/Desc", "Panel/TimeCount"}},
        {"Assets/Adr/Template/UI/StreakActivity/UIStreakActivityPage.template",
         {"Board/Path", "Board/Self", "Board/Self/Head", "Board/Ripple", "BubbleItemReward", "Pro", "Pro/Desc",
          "Pro/Val", "FailDesc", "Time", "TipBtn", "CloseBtn", "AwardBtn"}},
        {"Assets/Adr/Template/UI/StreakActivity/UIStreakActivityTipPage.template",
         {"Panel/Title", "Panel/Item1", "Panel/Arraw1", "Panel/Item2", "Panel/Arraw2", "Panel/Item3", "ContinueBtn"}},
    };
    // The trace adds the page's address to a failure, since the same loop body runs for each page.
    for (const Page& page : pages) {
        SCOPED_TRACE(page.address);
        eng::GameObject* root = Build(page.address);
        ASSERT_NE(root, nullptr);
        for (const std::string& path : page.children) EXPECT_NE(root->FindChild(path), nullptr) << path;
    }
    // Relies on the order of the table above: index 2 is the run page.
    eng::GameObject* run = Build(pages[2].address);
    EXPECT_GE(run->FindChild("Board/Path")->GetTransform()->ChildCount(), 8) << "a start and seven steps";

    ItemWinningStreak* badge = Badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->progressImg && badge->progressText && badge->breakEffect);
    // The badge has a crown for level 0 as well, so it needs four, while the overlay below has
    // three because it plays only from level 1 up.
    EXPECT_EQ(badge->crownGos.size(), 4u);
    eng::GameObject* overlay = Build(kGameWinningStreakTemplate);
    ASSERT_NE(overlay, nullptr);
    auto* handOut = overlay->GetComponent<GameWinningStreak>();
    ASSERT_NE(handOut, nullptr);
    EXPECT_TRUE(handOut->maskCg && handOut->itemMove);
    // Play gives up with fewer than three points, and also when the streak is higher than the
    // number of icons, so a template short of either would skip the animation.
    EXPECT_EQ(handOut->points.size(), 3u);
    EXPECT_GE(handOut->props.size(), 3u);
    EXPECT_EQ(handOut->crowns.size(), 3u);
}

TEST_F(StreakWidgetsTest, TheBadgeFillsUpToTheNewLevelAndPlaysNothingWithoutAChange) {
    struct Case {
        int last, target;
        std::string text;
        std::vector<bool> crowns;
        std::vector<std::string> sounds;
    };
    // The first case has no change and so expects no sound; the other two each expect one, and the
    // crown at the index of the new level.
    const Case cases[] = {
        {2, 2, "2/3", {false, false, true, false}, {}},
        {2, 3, "3/3", {false, false, false, true}, {"progress"}},
        {0, 1, "1/3", {false, true, false, false}, {"progress"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list belongs to the fixture and would otherwise still hold the sounds of the case
        // before.
        sounds.clear();
        ItemWinningStreak* badge = Badge();
        ASSERT_NE(badge, nullptr);
        badge->PlayAdd(c.last, c.target);
        // Covers the one-second fill and the 0.5 s pop of the crown that follows it, with a little
        // to spare.
        AdvanceTime(1.6f);
        EXPECT_EQ(TextOf(*badge), c.text);
        EXPECT_EQ(Crowns(*badge), c.crowns);
        EXPECT_FLOAT_EQ(badge->progressImg->FillAmount(), static_cast<float>(c.target) / 3.0f);
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(StreakWidgetsTest, ABreakEmptiesTheBadgeAndDrawsItsEffectAboveThePage) {
    ItemWinningStreak* badge = Badge();
    ASSERT_NE(badge, nullptr);
    badge->PlayBreak(3, 40);
    // Checked before time moves: the break starts from the old level, and the text changes only
    // half a second in.
    EXPECT_EQ(TextOf(*badge), "3/3");
    // Just past the two waits of 0.5 s, after which the crown of level 0 and the sound have come.
    AdvanceTime(1.1f);
    EXPECT_EQ(TextOf(*badge), "0/3");
    EXPECT_EQ(Crowns(*badge), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(badge->breakEffect->ActiveSelf());
    const auto renderers = badge->breakEffect->GetComponentsInChildren<eng::anim::ParticleSystem>(true);
    // Without this check an effect with no particle systems would pass the loop below unseen.
    ASSERT_FALSE(renderers.empty());
    // The page's order was given as 40, and the effect is placed one above it.
    for (const auto* r : renderers) EXPECT_EQ(r->SortingOrder(), 41);
    EXPECT_EQ(sounds, std::vector<std::string>{"progress_broken"});
}

// With streak 2 the first two prop buttons become free, the third does not, and the level
// hears that the hand-out is over only once both props have landed.
TEST_F(StreakWidgetsTest, TheHandOutFreesTheFirstPropsAndEndsAfterTheirFlights) {
    eng::GameObject* overlay = Build(kGameWinningStreakTemplate);
    ASSERT_NE(overlay, nullptr);
    auto* handOut = overlay->GetComponent<GameWinningStreak>();
    std::vector<PropItem*> buttons;
    const PropType types[] = {PropType::AddSpareSlot, PropType::BreakItem, PropType::ClearNail};
    for (int i = 0; i < 3; ++i) {
        auto* go = eng::GameObject::Create("Prop" + std::to_string(i + 1));
        // The buttons stand at x = -300, 0 and 300, so each icon has a target of its own to fly
        // to.
        go->GetTransform()->SetPosition({-300.0f + 300.0f * i, -800.0f, 0.0f});
        auto* prop = go->AddComponent<PropItem>();
        prop->propType = types[i];
        buttons.push_back(prop);
    }
    bool done = false;
    // Three buttons are offered but the streak is 2, which lets the test see that the third is
    // left alone.
    handOut->Play(2, buttons, [&done] { done = true; });
    // Gives the routine time to start and its block event time to reach the counter.
    StepFrames(2);
    EXPECT_EQ(blocks, 1) << "input waits for the hand-out";
    // The second icon leaves at about 1.2 s and lands at about 1.7 s, so at this point it is under
    // way and done must not have been called.
    AdvanceTime(1.3f);
    EXPECT_FALSE(done) << "the second prop is still in flight";
    // Takes the clock to about 2.8 s, past the second landing and the closing 0.5 s fade, which
    // end at about 2.2 s.
    AdvanceTime(1.5f);
    EXPECT_TRUE(done);
    StepFrames(1);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(buttons[0]->State(), PropItem::kStateFree);
    EXPECT_EQ(buttons[1]->State(), PropItem::kStateFree);
    EXPECT_NE(buttons[2]->State(), PropItem::kStateFree);
    // One sound for each icon handed out, and none for the third button.
    EXPECT_EQ(sounds, (std::vector<std::string>{"prop_in", "prop_in"}));
    EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(StreakWidgetsTest, AHandOutStoppedHalfWayFreesTheScreen) {
    eng::GameObject* overlay = Build(kGameWinningStreakTemplate);
    auto* handOut = overlay->GetComponent<GameWinningStreak>();
    auto* go = eng::GameObject::Create("Prop1");
    std::vector<PropItem*> buttons{go->AddComponent<PropItem>()};
    handOut->Play(1, buttons, [] {});
    // Two frames are far less than the 0.6 s opening, so Close interrupts the routine before the
    // first icon leaves.
    StepFrames(2);
    EXPECT_EQ(blocks, 1);
    handOut->Close();
    StepFrames(2);
    // The routine never reached its own Release here, so the count returns to 0 only because
    // ending it destroys the hold.
    EXPECT_EQ(blocks, 0);
}

}  // namespace
}  // namespace Orvane
