/*
 * Plays the turntable page through the real page manager, template and controller, with frames
 * stepped by hand. Tests that need points or earlier spins write them into the save record before
 * Open(), then tap by calling the page's or the wheel's handlers directly. Waits are bounded by a
 * number of frames, so a wheel that does not stop or a page that does not come fails the test
 * instead of hanging it. The checks read the scene by path, so they follow what is shown as well
 * as what is saved.
 */
#include "events/progress/turntable/turntable_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/ui/effects/effects.h"
#include "events/progress/race/shipped_pages_world.h"
#include "events/progress/turntable/turntable_install.h"
#include "events/progress/turntable/turntable_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "shop/pages/shop_pages_registration.h"

namespace Orvane {
namespace {

using namespace turntable_testing;
using Ev = GameGlobalEventConfig;

constexpr int kPage = 2004;
// One shop row, the one whose id the bought-spin test looks up and publishes as a charge.
constexpr char kShopRows[] = R"({"game_shop":[
  {"id":6002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p6002","IsNotUseReawrd":1}]})";

// The turntable page from its shipped template and texts, over the live controller, opened
// through the page manager.
class TurntablePageTest : public TurntableWorld {
protected:
    void SetUp() override {
        TurntableWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        std::string error;
        ASSERT_TRUE(testing::BuildShippedPages(world, &error)) << error;
        GameConfig::ConfigData::game_shop = GameConfig::BuildReader<GameConfig::Game_ShopCfgReader>(kShopRows);
        // The component types are registered before any test opens the page, as the page is built
        // from a template that uses them.
        eng::ui::RegisterEffectComponents();
        RegisterShopPageComponents();
        RegisterTurntableComponents();
        auto& bus = PubSubManager::instance();
        // Counts both events, so that the chest test can check that each screen block was matched
        // by an unblock.
        bus.Register(Ev::EventId_ScreenBlock, 4302, PlainHandler([this] { ++blocks; }, this, 1));
        bus.Register(Ev::EventId_ScreenUnblock, 4302, PlainHandler([this] { ++unblocks; }, this, 2));
        Turntable().Init();
        Record().totalCollectNum = 1;  // past the first spin's fixed prize
    }
    void TearDown() override {
        // These tables are static and would outlive the fixture, so they are dropped before the
        // base tears down the rest.
        GameConfig::ConfigData::game_language.reset();
        GameConfig::ConfigData::game_shop.reset();
        TurntableWorld::TearDown();
    }

    // Gives null when the page is not there. Wheel, Active, TextAt and Fill use the result
    // unchecked, so a test must call Open() first.
    static UIGameWinTurnTablePage* Page() {
        return dynamic_cast<UIGameWinTurnTablePage*>(UIManager::instance().GetUI(kPage));
    }
    static bool Shown() { return UIManager::instance().IsShowView(kPage); }
    UIGameWinTurnTablePage* Open() {
        UIManager::instance().ShowView(kPage);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; callers assert on
        // the returned pointer instead. A failure prints the logged errors.
        EXPECT_TRUE(StepUntil([] { return Page() != nullptr && Shown(); }, 60)) << Errors();
        StepFrames(2);
        return Page();
    }
    std::string Errors() {
        std::string errors;
        for (const auto& line : Log().Lines()) {
            // Warnings are kept too, since everything but Info is gathered.
            if (line.level != eng::LogLevel::Info) errors += line.text + "\n";
        }
        return errors;
    }
    static ItemTurn* Wheel(int n) { return Page()->Holder()->Wheel(n); }
    static ItemTurnNormal* Normal() { return dynamic_cast<ItemTurnNormal*>(Wheel(0)); }
    static bool RewardShown() { return UIManager::instance().IsShowView(UIConfig::GetId("UIRewardPage")); }
    void CloseRewardPage() {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(StepUntil(RewardShown, 60 * 5));
        UIManager::instance().GetUI(UIConfig::GetId("UIRewardPage"))->Close();
        // Gives the turntable page some frames to react to the closing before the test looks at
        // it.
        StepFrames(5);
    }
    static bool Active(const std::string& path) {
        eng::GameObject* o = Page()->GetGameObject()->FindChild(path);
        // An object that is on under a parent that is off counts as not active, and so does a path
        // that is not found.
        return o != nullptr && o->ActiveInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        eng::GameObject* o = Page()->GetGameObject()->FindChild(path);
        auto* t = o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
        // The marker tells a missing text apart from an empty one.
        return t ? t->GetText() : "<none>";
    }
    // The slot under the pointer: the wheel stands at (k - 1) eighths of a turn for slot k.
    static int SlotUnderPointer(ItemTurn* wheel) {
        const float z = wheel->AngleZ();
        // At z = 90, 90 / 45 = 2, so slot 3 is under the pointer; at z = 359.9 the quotient rounds
        // to 8, 8 % 8 is 0, and the answer is slot 1. Angles are expected from 0 upwards.
        return static_cast<int>(std::lround(z / 45.0f)) % 8 + 1;
    }
    static float Fill(int bar) {
        // The bar number counts from 0 and the template's names from 1, so Fill(0) reads P1. The
        // -1 for a missing image lies outside the range of a fill.
        auto* o = Page()->GetGameObject()->FindChild("Panel/Top/Progress/P" + std::to_string(bar + 1) + "/Image");
        auto* img = o ? o->GetComponent<eng::ui::Image>() : nullptr;
        return img ? img->FillAmount() : -1.0f;
    }

    testing::PageWorld world;
    int blocks = 0;
    int unblocks = 0;
};

// Every child the page, its wheels and the tutorial look up stands in the shipped template.
TEST_F(TurntablePageTest, TheTemplateHoldsEveryChildThePageLooksUp) {
    ASSERT_NE(Open(), nullptr);
    const char* paths[] = {"Panel/Top/Toggle/Title1/On", "Panel/Top/Toggle/Title1/Off", "Panel/Top/Toggle/Title2/On",
                           "Panel/Top/Toggle/Title2/Off", "Panel/Top/Progress/P1/Image", "Panel/Top/Progress/P2/Image",
                           "Panel/Top/Box", "Panel/Top/Box/Box1/BgLight", "Panel/Top/Box/Box1/Image1",
                           "Panel/Top/Box/Box2/BgLight", "Panel/Top/Box/Box2/Image1", "Panel/TurnTable",
                           "Panel/LeftBtn", "Panel/RightBtn", "MaskBtn", "MaskBlock", "Panel/CloseBtn",
                           "Panel/TurnTable/BtnGroup1/ClickBtn"};
    eng::GameObject* root = Page()->GetGameObject();
    for (const char* path : paths) EXPECT_NE(root->FindChild(path), nullptr) << path;
    for (const char* chest : {"Panel/Top/Box/Box1/Image1", "Panel/Top/Box/Box2/Image1"}) {
        // The page skips a chest without the clip and says nothing, so both the component and the
        // clip's name are checked here.
        auto* clip = root->FindChild(chest)->GetComponent<eng::anim::Animation>();
        ASSERT_NE(clip, nullptr) << chest;
        EXPECT_TRUE(clip->Play("TurntableBox_Show")) << chest;
    }
    GameWinTurnTable* holder = Page()->Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(Normal(), nullptr);
    // Wheel 0 must be the normal kind and wheel 1 the special one, since the other tests cast and
    // index on that.
    ASSERT_NE(dynamic_cast<ItemTurnSpecial*>(Wheel(1)), nullptr);
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Wheel(n)->type, n);
        EXPECT_TRUE(Wheel(n)->rotateTran);
        ASSERT_EQ(Wheel(n)->Slots().size(), 8u);
    }
    const ItemTurnNormal* normal = Normal();
    EXPECT_TRUE(normal->descText && normal->cardBtn && normal->adBtn && normal->freeBtn && normal->freeText &&
                normal->group && normal->middleClickBtn && normal->clickBtn);
    const auto* paid = dynamic_cast<ItemTurnSpecial*>(Wheel(1));
    EXPECT_TRUE(paid->buyGroup && paid->buyBtn);
    EXPECT_FALSE(Active("MaskBtn"));
    EXPECT_FALSE(Active("MaskBlock"));
}

TEST_F(TurntablePageTest, TheNormalWheelOffersWhatThePlayerCanPayWith) {
    struct Case {
        int points;
        bool free, paid, desc;
        const char* freeText;
    };
    // A free spin costs five points: 10 points offer two, 5 offer one, and 3 are too few, so the
    // card and ad buttons show instead.
    const Case cases[] = {{10, true, false, false, "Freex2"}, {5, true, false, false, "Freex1"},
                          {3, false, true, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Set before the page opens, and the page is closed at the end of each case, so each set
        // of points is met by a fresh showing.
        Record().currentProgress = c.points;
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Active("Panel/TurnTable/BtnGroup1/ClickBtn/FreeBtn"), c.free);
        EXPECT_EQ(Active("Panel/TurnTable/BtnGroup1/ClickBtn/CardBtn"), c.paid);
        EXPECT_EQ(Active("Panel/TurnTable/BtnGroup1/ClickBtn/AdBtn"), c.paid);
        EXPECT_EQ(Active("Panel/TurnTable/BtnGroup1/Desc"), c.desc);
        if (c.free) {
            EXPECT_EQ(TextAt("Panel/TurnTable/BtnGroup1/ClickBtn/FreeBtn"), c.freeText);
        }
        Page()->Close();
        StepFrames(5);
    }
}

TEST_F(TurntablePageTest, AFreeSpinTurnsToThePrizeGrantedMarksItAndThenShowsIt) {
    Record().currentProgress = 10;
    ASSERT_NE(Open(), nullptr);
    Normal()->OnFreeBtn();
    // The prize is in the record before the wheel has turned; the roll only has to end on it. The
    // spin has also taken its five points, 10 - 5 = 5.
    ASSERT_EQ(Turntable().GetCollectTurntableIdList(0).size(), 1u) << "granted at the tap";
    const int won = Turntable().GetCollectTurntableIdList(0)[0];
    EXPECT_EQ(Turntable().GetCurrentProgress(), 5);
    StepFrames(2);
    EXPECT_TRUE(Wheel(0)->IsRolling());
    EXPECT_TRUE(Active("MaskBtn")) << "the skip layer shows while it turns";
    ASSERT_TRUE(StepUntil([] { return !Wheel(0)->IsRolling(); }, 60 * 10));
    const int k = SlotUnderPointer(Wheel(0));
    const auto& rows = *Turntable().GetTurntablCfgsByType(0);
    // Slots count from 1 and the rows from 0, hence k - 1. The row under the pointer must be the
    // prize already granted.
    EXPECT_EQ(rows[static_cast<std::size_t>(k - 1)]->id, won);
    EXPECT_TRUE(Wheel(0)->Slots()[static_cast<std::size_t>(k - 1)]->IsSelectedShown());
    CloseRewardPage();
    EXPECT_FALSE(Active("MaskBtn"));
    EXPECT_TRUE(Active("Panel/TurnTable/BtnGroup1/ClickBtn/FreeBtn")) << "five points still banked";
}

TEST_F(TurntablePageTest, TwoTapsSkipTheTurnAndOneDoesNot) {
    Record().currentProgress = 5;
    ASSERT_NE(Open(), nullptr);
    Normal()->OnFreeBtn();
    StepFrames(3);
    // The first tap only brings the count to 1, so the wheel goes on turning.
    Page()->OnSkipBtn();
    StepFrames(1);
    EXPECT_TRUE(Wheel(0)->IsRolling());
    EXPECT_FALSE(RewardShown());
    Page()->OnSkipBtn();
    // No frame is stepped after the second tap: the skip stops the wheel within the call itself.
    EXPECT_FALSE(Wheel(0)->IsRolling());
    const int won = Turntable().GetCollectTurntableIdList(0)[0];
    // A skipped turn must still leave the pointer on the granted prize.
    EXPECT_EQ((*Turntable().GetTurntablCfgsByType(0))[static_cast<std::size_t>(SlotUnderPointer(Wheel(0)) - 1)]->id,
              won);
    StepFrames(3);
    EXPECT_TRUE(RewardShown());
}

// A bought spin turns the paid wheel while it is the wheel shown; with the normal wheel
// shown the reward page comes at once and nothing turns.
TEST_F(TurntablePageTest, ABoughtSpinTurnsThePaidWheelOnlyWhileItIsShown) {
    ASSERT_NE(Open(), nullptr);
    // The paid wheel is shown in the first pass and hidden in the second, on the same open page.
    for (bool paidShown : {true, false}) {
        SCOPED_TRACE(paidShown);
        Page()->SetType(paidShown ? 1 : 0, false);
        StepFrames(2);
        Turntable().CompletePaidSpin();
        PubSubManager::instance().Publish(Ev::Shop_BuyCharge, GameConfig::ConfigData::game_shop->GetById(6002));
        StepFrames(2);
        EXPECT_EQ(Wheel(1)->IsRolling(), paidShown);
        EXPECT_FALSE(Wheel(0)->IsRolling());
        if (paidShown) {
            ASSERT_TRUE(StepUntil([] { return !Wheel(1)->IsRolling(); }, 60 * 10));
        }
        CloseRewardPage();
    }
    // Both spins count for the paid wheel, the one that turned it and the one that did not.
    EXPECT_EQ(Turntable().GetProgressInt(1), 2);
}

TEST_F(TurntablePageTest, TheFifthSpinFillsTheBarAndOpensTheChestOnThePage) {
    // Four spins are counted and five fill the bar, so it opens at 4 / 5 = 0.8 with no chest due;
    // the five points pay for the fifth spin.
    Record().progressDic["0"] = 4;
    Record().currentProgress = 5;
    ASSERT_NE(Open(), nullptr);
    EXPECT_FLOAT_EQ(Fill(0), 0.8f);
    // Taken before the spin. Its prize and the chest may pay in either kind, so the check further
    // down adds the two gains together.
    const int stars = Count(1);
    const int cards = Count(3);
    Normal()->OnFreeBtn();
    ASSERT_TRUE(StepUntil([] { return !Wheel(0)->IsRolling(); }, 60 * 10));
    CloseRewardPage();
    // The chest follows the bar's fill, and the fill starts only after the spin's own reward page
    // has been closed.
    ASSERT_TRUE(StepUntil([] { return Page()->IsChestOpening(); }, 60));
    EXPECT_FLOAT_EQ(Fill(0), 1.0f);
    EXPECT_TRUE(Active("MaskBlock"));
    // The chest moves under MaskBlock after a short wait, so its glow may be found at either path
    // at this moment.
    EXPECT_TRUE(Active("Panel/Top/Box/Box1/BgLight") || Active("MaskBlock/Box1/BgLight"));
    ASSERT_TRUE(StepUntil(RewardShown, 60 * 3));
    // EndChest shows the reward page and clears the opening state in the same call, so by the time
    // the page is seen the block layer is down and the chest is home.
    EXPECT_FALSE(Page()->IsChestOpening());
    EXPECT_FALSE(Active("MaskBlock"));
    EXPECT_NE(Page()->GetGameObject()->FindChild("Panel/Top/Box/Box1"), nullptr) << "back in its place";
    EXPECT_EQ(Record().boxCollectDic["0"], std::vector<int>{5});
    EXPECT_GT(Count(1) - stars + Count(3) - cards, 0);
    CloseRewardPage();
    // Leaves time for the bar to run from full to the new count, and for its unblock to be sent
    // before the two counters are compared.
    StepFrames(40);
    EXPECT_FLOAT_EQ(Fill(0), 0.0f) << "the bar drops to the wheel's new count";
    EXPECT_EQ(blocks, unblocks);
}

TEST_F(TurntablePageTest, TabsAndArrowsMoveBetweenTheWheels) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(UIGameWinTurnTablePage::Type, 0);
    EXPECT_FALSE(Active("Panel/LeftBtn"));
    EXPECT_TRUE(Active("Panel/RightBtn"));
    EXPECT_TRUE(Active("Panel/Top/Toggle/Title1/On"));
    EXPECT_TRUE(Active("Panel/TurnTable/BtnGroup1"));
    EXPECT_FALSE(Active("Panel/TurnTable/BtnGroup2"));
    Page()->SetType(1, true);
    // The slide to the middle takes time, and the wheel's position is compared below only once it
    // has arrived.
    StepFrames(40);
    EXPECT_TRUE(Active("Panel/LeftBtn"));
    // Wheel 1 equals MaxType, so there is nothing further right and that arrow is hidden.
    EXPECT_FALSE(Active("Panel/RightBtn"));
    EXPECT_TRUE(Active("Panel/Top/Toggle/Title2/On"));
    EXPECT_FALSE(Active("Panel/Top/Toggle/Title1/On"));
    EXPECT_TRUE(Active("Panel/TurnTable/BtnGroup2"));
    EXPECT_TRUE(Active("Panel/Top/Progress/P2/Image"));
    EXPECT_FALSE(Active("Panel/Top/Progress/P1")) << "its ground would cover the bar shown";
    const glm::vec3 middle = Page()->Holder()->middlePoint->Position();
    EXPECT_NEAR(Wheel(1)->GetGameObject()->GetTransform()->Position().x, middle.x, 0.01f);
}

}  // namespace
}  // namespace Orvane
