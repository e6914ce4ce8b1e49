/*
 * Opens the Easter pages through UIManager and checks what a player would see: which children are
 * active, the texts, the bar's fill and the rewards granted. The fixture boots the app, registers
 * the component classes, builds the page world and fixes the clock before it starts the event
 * controller. A test then usually puts the saved record or the controller into the wanted state,
 * opens a page and calls its handlers directly instead of simulating touches. Work that spreads
 * over frames, such as opening, closing and flying eggs, is waited for by stepping frames or
 * advancing time, so those waits belong to the checks that follow them.
 */
#include "events/seasonal/easter/easter_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/registration.h"
#include "engine/anim/skeleton.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/list_registration.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_offer_pages.h"
#include "events/seasonal/easter/easter_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

using easter_testing::EasterWorld;

class EasterPagesTest : public EasterWorld {
protected:
    // The order matters: component classes are registered before the page world is built, since
    // the templates name them, and the clock is set before Act().Init(), which judges the event
    // window by the current time. Noon on 13 April is the third day of a window that opens on the
    // 11th, so the calendar has opened levels 1 to 3, and the level cases below count on that.
    void SetUp() override {
        EasterWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        RegisterRewardComponents();
        eng::ui::RegisterListComponents();
        eng::anim::RegisterComponents();
        eng::ui::RegisterEffectComponents();
        RegisterEasterPageComponents();
        world.Build(true);
        AtLocal("2025-04-13 12:00:00");
        Act().Init();
    }
    // Pushes the page and waits for the manager to report it as shown. On a timeout the logged
    // lines become test failures and the result is null. An empty log adds no failure, and the
    // cast also gives null when the page is of another class, so callers assert the result before
    // using it.
    template <typename Page>
    Page* Open(const char* name, std::any vo = {}) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().PushView(id, std::move(vo));
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 60)) {
            for (const auto& line : Log().Lines()) ADD_FAILURE() << line.text;
            return nullptr;
        }
        StepFrames(1);
        return dynamic_cast<Page*>(UIManager::instance().GetUI(id));
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    // False for a missing child as well as for an inactive one, so a misspelled path would satisfy
    // an EXPECT_FALSE. The template test below is what proves that the paths exist. An active
    // child under an inactive parent counts as inactive too.
    static bool Active(eng::GameObject* root, const std::string& path) {
        eng::GameObject* go = root ? root->FindChild(path) : nullptr;
        return go != nullptr && go->ActiveInHierarchy();
    }

    testing::PageWorld world;
};

// Every child the pages find by path, as their templates must hold them.
TEST_F(EasterPagesTest, EveryChildThePagesLookUpIsInTheirTemplates) {
    struct Page {
        const char* name;
        std::vector<std::string> paths;
    };
    // The fixed paths come first and the loops add the repeated ones: 12 fixed, 20 levels with 5
    // paths each and 3 eggs with 4 each, 124 in total.
    std::vector<std::string> challenge = {
        "Panel/Top/CloseBtn", "Panel/Top/ExchangeBtn", "Panel/Top/GiftBtn", "Panel/Top/CurrencyEaster",
        "Panel/Bottom/Time", "Panel/Bottom/ProBg/Bar", "Panel/Bottom/EggTrans", "Panel/Scroll View",
        "Panel/Scroll View/Viewport/Content", "Panel/Scroll View/Viewport/Content/ItemParent",
        "Panel/BubbleItemReward3", "Panel/uiFlyEgg"};
    for (int n = 1; n <= 20; ++n) {
        const std::string item = "Panel/Scroll View/Viewport/Content/ItemParent/item" + std::to_string(n);
        // The empty part stands for the item itself, so a missing item is reported under its own
        // path and not just through its children.
        for (const char* part : {"", "/Icon", "/Tick", "/Circle", "/Light"}) challenge.push_back(item + part);
    }
    for (int id = 1; id <= 3; ++id) {
        for (const char* part : {"", "/Tick", "/Num", "/Skeleton"}) {
            challenge.push_back("Panel/Bottom/EggTrans/" + std::to_string(id) + part);
        }
    }
    const Page pages[] = {
        {UIConfig::UIEasterChallengeView, challenge},
        {UIConfig::UIEasterLevelPage,
         {"Panel/CloseBtn", "Panel/StartBtn", "Panel/AdBtn", "Panel/ClockBg", "Panel/ClockBg/Time", "Panel/Level",
          "Panel/Layout"}},
        {UIConfig::UIEasterLoginPage,
         {"Panel/ClaimBtn", "Panel/CloseBtn", "Panel/MaskBtn", "Panel/RestTime", "Panel/UIFlyEgg",
          "Panel/CurrencyEaster"}},
        {UIConfig::UIEasterGiftPage,
         {"Panel/DailyBtn", "Panel/DailyBtn/Price", "Panel/LimitBtn", "Panel/LimitBtn/Price", "Panel/CloseBtn",
          "Panel/TodayRest", "Panel/LimitRest", "Panel/GiftLayout1", "Panel/GiftLayout2", "Panel/Discount1/Desc",
          "Panel/Discount2/Desc", "Panel/Effect"}},
        {UIConfig::UIEasterExchangePage,
         {"Panel/TipBtn", "Panel/CloseBtn", "Panel/Time", "Panel/GiftLayout1", "Panel/GiftLayout2",
          "Panel/GiftLayout1/1/PayBtn", "Panel/GiftLayout1/1/PayBtn/Cnt", "Panel/GiftLayout1/1/Cnt",
          "Panel/GiftLayout1/1/NotTip", "Panel/GiftLayout1/1/Effect", "Panel/GiftLayout2/3/PayBtn",
          "Panel/GiftLayout2/3/PayBtn/Cnt", "Panel/GiftLayout2/3/Cnt", "Panel/GiftLayout2/3/NotTip",
          "Panel/GiftLayout2/3/Icon", "Panel/GiftLayout2/3/RestNum"}},
        {UIConfig::UIEasterExchangeTip,
         {"Panel/SureBtn", "Panel/CloseBtn", "Panel/ConfirmBg", "Panel/tick", "Panel/RewardItem2"}},
        {UIConfig::UIEasterEndTip, {"Panel/CloseBtn"}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        // The level page gets a value object with its default level, while the other pages open
        // with an empty argument. Wrapping one name in std::string makes this a comparison of
        // characters; two plain const char pointers would compare addresses.
        auto* page = Open<UIBase>(p.name, p.name == std::string(UIConfig::UIEasterLevelPage)
                                              ? std::any(std::make_shared<UIEasterLevelPageVo>())
                                              : std::any{});
        ASSERT_NE(page, nullptr);
        for (const std::string& path : p.paths) {
            EXPECT_NE(page->GetGameObject()->FindChild(path), nullptr) << path;
        }
        page->Close();
        // Gives the close time to finish before the next page is pushed.
        StepFrames(30);
    }
}

// The fill is one segment for each completed row plus the covered part of the row in progress, and
// a player at level n has passed n - 1 levels. At level 8, 7 are passed: row 1 is full and 2 of
// the 5 levels towards row 2 are done, so the share is 0.33333 + 0.4 * 0.33333 = 0.46666.
TEST_F(EasterPagesTest, TheProgressBarFillsBySegmentsOfItsThreeRows) {
    // rows at 5, 10 and 20 passed levels
    const std::pair<int, float> cases[] = {
        {1, 0.0f}, {3, 2.0f / 5 * 0.33333f}, {8, 0.33333f + 2.0f / 5 * 0.33333f}, {16, 0.66666f + 5.0f / 10 * 0.33333f},
        {21, 1.0f}};
    for (const auto& [level, share] : cases) {
        SCOPED_TRACE(level);
        Act().SetEasterLevelId(level);
        auto* page = Open<UIEasterChallengeView>(UIConfig::UIEasterChallengeView);
        ASSERT_NE(page, nullptr);
        // A segment is 0.33333, so three of them make 0.99999; the tolerance accepts that as a
        // full bar.
        EXPECT_NEAR(page->ProgressShare(), share, 1e-4);
        auto* fill = eng::ui::AsRect(page->GetGameObject()->FindChild("Panel/Bottom/ProBg/Bar")->GetTransform());
        // The share must also reach the fill's rectangle: 0.46666 of 687 is about 320.6 units
        // wide.
        EXPECT_NEAR(fill->SizeDelta().x, share * 687.0f, 0.1f);
        page->Close();
        StepFrames(30);
    }
}

TEST_F(EasterPagesTest, TheMapShowsEachLevelsStateAndAPassedLevelCannotBeTapped) {
    Act().SetEasterLevelId(3);  // levels 1 and 2 passed; the calendar has opened 3
    auto* page = Open<UIEasterChallengeView>(UIConfig::UIEasterChallengeView);
    ASSERT_NE(page, nullptr);
    // Levels are fetched by number although the children are stored from the top level down. With
    // 20 children, level 1 is the last one, at index 19.
    eng::GameObject* passed = page->LevelItem(1);
    eng::GameObject* current = page->LevelItem(3);
    eng::GameObject* locked = page->LevelItem(5);
    ASSERT_TRUE(passed && current && locked);
    // Proves the reversed lookup: an index counted from the wrong end would return another level's
    // item, and the state checks would then look at the wrong place.
    EXPECT_EQ(passed->Name(), "item1");
    EXPECT_TRUE(Active(passed, "Tick"));
    EXPECT_FALSE(passed->GetComponent<AButton>()->IsInteractable());
    EXPECT_TRUE(Active(current, "Light"));
    EXPECT_FALSE(Active(current, "Circle"));
    EXPECT_TRUE(current->GetComponent<AButton>()->IsInteractable());
    EXPECT_TRUE(Active(locked, "Circle"));
    EXPECT_FALSE(Active(locked, "Light"));
}

TEST_F(EasterPagesTest, ATappedClaimableEggClaimsEveryClaimableOneAndTheEggsFly) {
    Act().SetEasterLevelId(12);  // 11 passed: rows 1 and 2 claimable
    auto* page = Open<UIEasterChallengeView>(UIConfig::UIEasterChallengeView);
    ASSERT_NE(page, nullptr);
    // The pointer is kept for the last check of the test, which is possible because the page stays
    // open throughout.
    auto* skeleton = page->ProgressEgg(1)->FindChild("Skeleton")->GetComponent<eng::anim::SkeletonGraphic>();
    ASSERT_NE(skeleton->AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0)->AnimationName(), "anim_easter_eggs");
    // Egg 3 needs 20 passed levels and only 11 are, so this tap must leave the claim list empty
    // even though eggs 1 and 2 could be claimed at that moment.
    page->OnClickEgg(3);  // locked: its rewards in the bubble, nothing claimed
    StepFrames(2);
    EXPECT_TRUE(Active(page->GetGameObject(), "Panel/BubbleItemReward3"));
    EXPECT_TRUE(Record().getProgressAwardList.empty());
    // Taken after the tap on the locked egg, so the difference below holds only what the claim
    // pays.
    const int stars = Count(1);
    page->OnClickEgg(2);
    StepFrames(2);
    EXPECT_EQ(Record().getProgressAwardList, (std::vector<int>{1, 2}));
    // Item 1 is paid 100 by row 1 and 200 by row 2. The total shows that tapping egg 2 claimed egg
    // 1 as well, since egg 2 alone would give 200.
    EXPECT_EQ(Count(1) - stars, 300);
    EXPECT_TRUE(page->IsFlying()) << "the eggs fly to the counter";
    // The rewards were booked within two frames, while the flight still runs. Four seconds outlast
    // it, and only then are the tick and the stopped animation checked.
    AdvanceTime(4.0f);
    EXPECT_FALSE(page->IsFlying());
    EXPECT_TRUE(Active(page->ProgressEgg(1), "Tick"));
    EXPECT_EQ(skeleton->AnimationState().GetCurrent(0), nullptr) << "a claimed egg stands still";
}

TEST_F(EasterPagesTest, OnlyTheLevelToPlayStartsAndTomorrowsOffersTheAdvertisement) {
    Act().SetEasterLevelId(2);
    struct Case {
        int level;
        bool start, ad, clock, canPlay;
    };
    // Today is the third day and level 2 is the one to play. Level 1 is already passed: it still
    // shows the start button but cannot be played. Level 4 opens tomorrow, so it has both the
    // advertisement and the clock; level 5 is two days away and has the clock alone.
    const Case cases[] = {{2, true, false, false, true}, {1, true, false, false, false},
                          {4, false, true, true, false}, {5, false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto vo = std::make_shared<UIEasterLevelPageVo>();
        vo->levelId = c.level;
        auto* page = Open<UIEasterLevelPage>(UIConfig::UIEasterLevelPage, std::any(vo));
        ASSERT_NE(page, nullptr);
        eng::GameObject* root = page->GetGameObject();
        EXPECT_EQ(Active(root, "Panel/StartBtn"), c.start);
        EXPECT_EQ(Active(root, "Panel/AdBtn"), c.ad);
        EXPECT_EQ(Active(root, "Panel/ClockBg"), c.clock);
        EXPECT_EQ(page->IsCanPlay(), c.canPlay);
        // The start button stays visible on a passed level, so the refusal has to come from the
        // click handler, which answers with the tips page.
        if (c.level == 1) {
            page->OnStartBtnClick();
            EXPECT_TRUE(StepUntil([] { return Shown(UIConfig::UITipsPage); }, 30)) << "why it cannot start";
        }
        page->Close();
        StepFrames(30);
    }
}

TEST_F(EasterPagesTest, ASoldOutRowShowsItsStockInRedAndNoButton) {
    // 100 of item 1300 covers the 60 that row 1 needs and the 10 that row 3 needs, so a hidden
    // button below cannot be due to a lack of eggs.
    ItemController::instance().AddItem(1300, 100, "test");
    // Row 3 has a stock of 3 and all three are used, which leaves the 0/3 expected below.
    Record().exchangeData["3"] = 3;
    ItemController::instance().AddItem(803, 1, "test");  // row 1's item is owned
    auto* page = Open<UIEasterExchangePage>(UIConfig::UIEasterExchangePage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    const auto* rest = root->FindChild("Panel/GiftLayout2/3/RestNum")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(rest->GetText(), "<color=#FF0000>0</color>/3");
    EXPECT_FALSE(Active(root, "Panel/GiftLayout2/3/PayBtn"));
    EXPECT_TRUE(Active(root, "Panel/GiftLayout2/3/NotTip"));
    EXPECT_FALSE(Active(root, "Panel/GiftLayout1/1/PayBtn"));
    EXPECT_TRUE(Active(root, "Panel/GiftLayout1/1/NotTip"));
    // with the question turned off an exchange happens at once and the page follows it
    Record().exchangeData["3"] = 1;
    Act().UpdateExchangeTip(false);
    // The record was changed directly, behind the controller's back, so the open page has to be
    // told by the event before it shows the button again.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Easter_UpdateExchange);
    StepFrames(2);
    ASSERT_TRUE(Active(root, "Panel/GiftLayout2/3/PayBtn"));
    page->OnExchange(3);
    StepFrames(2);
    EXPECT_EQ(Act().GetHadExchangeCnt("3"), 2);
    // Two of three are now used, so one is left, and the text has lost its red colour tag because
    // the row is no longer sold out.
    EXPECT_EQ(rest->GetText(), "1/3");
}

TEST_F(EasterPagesTest, TheLoginPageGrantsOnceAndOpensTheChallengeOnce) {
    auto* page = Open<UIEasterLoginPage>(UIConfig::UIEasterLoginPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* close = page->GetGameObject()->FindChild("Panel/CloseBtn");
    // The close button's transform is passed as the starting point, as for a player who closes the
    // page without pressing the claim button.
    page->OnClaim(close->GetTransform());
    StepFrames(1);
    EXPECT_EQ(Count(1300), 5) << "closing still grants the day's award";
    page->OnMaskClick();
    StepFrames(1);
    EXPECT_FALSE(Shown(UIConfig::UIEasterChallengeView)) << "one tap on the mask changes nothing";
    // The second tap is the one that moves on to the challenge page.
    page->OnMaskClick();
    EXPECT_TRUE(StepUntil([] { return Shown(UIConfig::UIEasterChallengeView); }, 60));
    // Leaves time for anything still pending after the claim; the count must stay at 5, the amount
    // in the login award of the test tables.
    AdvanceTime(3.0f);
    EXPECT_EQ(Count(1300), 5);
}

TEST_F(EasterPagesTest, TheBoughtDailyGiftCountsDownToMidnightButNotPastTheEnd) {
    // Uses up the day's purchase before the page opens, so the page starts with the countdown and
    // a disabled button.
    Act().UpdateCanBuyDailyGift();
    auto* page = Open<UIEasterGiftPage>(UIConfig::UIEasterGiftPage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    EXPECT_TRUE(Active(root, "Panel/TodayRest"));
    EXPECT_TRUE(root->FindChild("Panel/TodayRest")->GetComponent<eng::ui::CountdownLabel>()->IsRunning());
    EXPECT_FALSE(root->FindChild("Panel/DailyBtn")->GetComponent<AButton>()->IsInteractable());
    page->Close();
    StepFrames(30);
    // From noon on 30 April the next midnight is 1 May 00:00, exactly when the window ends, so no
    // further daily gift can be waited for and the countdown stays hidden.
    AtLocal("2025-04-30 12:00:00");
    page = Open<UIEasterGiftPage>(UIConfig::UIEasterGiftPage);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Active(page->GetGameObject(), "Panel/TodayRest")) << "the next midnight lies after the end";
}

}  // namespace
}  // namespace Orvane
