/*
 * Runs the charge gift and run pages in a real page manager, with templates in a scratch asset
 * root and a controlled clock. The fixture boots the streak world, swaps in small shop and item
 * tables, starts both controllers and publishes a lost level so that the gift is on offer. Each
 * test then opens a page through Open, acts on it directly or through the event bus, and checks
 * the widgets, the saved record and which pages are showing.
 */
#include "events/seasonal/streak/streak_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/save/shop_home_records.h"
#include "engine/ui/lists/list_registration.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_install.h"
#include "events/seasonal/streak/streak_test_world.h"
#include "events/seasonal/streak/winning_streak_controller.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/pages/page_test_assets.h"

namespace Orvane {
namespace {

using namespace streak_testing;
using Ev = GameGlobalEventConfig;

// the gift once per player here, and a hidden item among its rewards
constexpr char kOnceShop[] = R"({"game_shop":[{"id":1001,"PayType":9000,"ShopType":[1],"Price":1.99,
  "RewardType":[3,12,6],"RewardAmount":[2,1,4],"IAPId":"nail3d_pack_1001","BoxId":1,"IsShowPage":1,"Discount":"50%"}]})";
// Item 12 is the middle one of the gift's three rewards, so hiding it shows both that it is left
// out and that the next reward moves up.
constexpr char kHiddenItems[] = R"({"game_itemprop":[{"id":3,"type":1},{"id":6,"type":1},{"id":12,"type":1,"unShow":1}]})";

class StreakPagesTest : public StreakWorld {
protected:
    // The order matters. The tables are replaced after Boot has loaded its own, the components are
    // registered before the page world is built, and the clock is set before the controllers' Init
    // reads it.
    void SetUp() override {
        StreakWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        using namespace GameConfig;
        ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(kOnceShop);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kHiddenItems);
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterStreakComponents();
        world.Build(true);
        At("2024-03-12 10:00:00 +08:00");
        WinningStreakController::instance().Init();
        StreakActivityController::instance().Init();
        // the day's first loss: the charge gift is on for an hour
        PubSubManager::instance().Publish(Ev::EventId_Game_LevelFail);
        StepFrames(1);
    }
    // Showing a page takes a number of frames, so this steps up to 60 of them until the manager
    // reports it. If it never shows, the collected log lines become the failure text and the
    // result is null. A page of another type also gives null, through the dynamic_cast.
    template <typename Page>
    Page* Open(const char* name, std::any vo = {}) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().PushView(id, std::move(vo));
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 60)) {
            for (const auto& line : Log().Lines()) ADD_FAILURE() << line.text;
            return nullptr;
        }
        // One more frame lets the work started by InitView take its first step before a test looks
        // at the page.
        StepFrames(1);
        return dynamic_cast<Page*>(UIManager::instance().GetUI(id));
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    // The callback refers to the caller's counter, so the counter has to outlive each page opened
    // with this payload.
    static std::shared_ptr<UIVo> Counting(int& closed) {
        auto vo = std::make_shared<UIVo>();
        vo->OnClosed = [&closed] { ++closed; };
        return vo;
    }

    testing::PageWorld world;
};

TEST_F(StreakPagesTest, TheChargeGiftShowsItsShownRewardsInOrderAndItsPrices) {
    // Checks the fixture first: without a stamped end time there would be no running offer to
    // show.
    ASSERT_GT(WinningStreakController::instance().ChargeGiftEndTimeStamp(), 0);
    auto* page = Open<UIGiftWinningStreakChargePage>(UIConfig::UIGiftWinningStreakChargePage);
    ASSERT_NE(page, nullptr);
    eng::GameObject* group = page->GetGameObject()->FindChild("Panel/AwardGroup");
    ASSERT_GE(group->GetTransform()->ChildCount(), 2);
    auto count = [group](int i) {
        return group->GetTransform()->GetChild(i)->GetGameObject()->FindChild("Count")->GetComponent<eng::ui::Text>()->GetText();
    };
    // The amounts are 2, 1 and 4. With the middle reward hidden, the second cell has to show the
    // third amount.
    EXPECT_EQ(count(0), "x2");
    EXPECT_EQ(count(1), "x4") << "the hidden streak item takes no cell";
    auto text = [page](const char* path) {
        return page->GetGameObject()->FindChild(path)->GetComponent<eng::ui::Text>()->GetText();
    };
    EXPECT_EQ(text("Panel/Btn/Price"), "$1.99");
    EXPECT_EQ(text("Panel/OriPrice"), "$3.98");
    EXPECT_EQ(text("Panel/Btn/Image/Discount"), "50%");
}

TEST_F(StreakPagesTest, BuyingTheGiftOutClosesThePageWithoutItsCloseCallback) {
    int closed = 0;
    ASSERT_NE(Open<UIGiftWinningStreakChargePage>(UIConfig::UIGiftWinningStreakChargePage, Counting(closed)), nullptr);
    // Nothing has been ordered yet, so the row can still be bought and the event must leave the
    // page open.
    PubSubManager::instance().Publish(Ev::Shop_BuyCharge);
    StepFrames(2);
    EXPECT_TRUE(Shown(UIConfig::UIGiftWinningStreakChargePage)) << "still buyable";
    // One recorded order uses up the single purchase this table allows. The same event now finds
    // the row sold out and closes the page.
    DataSaveManager::instance().GetData<ShopSaveData>()->orderList["1001"] = 1;
    PubSubManager::instance().Publish(Ev::Shop_BuyCharge);
    AdvanceTime(1.0f);
    EXPECT_FALSE(Shown(UIConfig::UIGiftWinningStreakChargePage));
    EXPECT_EQ(closed, 0);

    // The order is removed so that the row can be bought again, and an ordinary Close on the same
    // kind of payload shows the contrast: here the counter must move.
    DataSaveManager::instance().GetData<ShopSaveData>()->orderList.clear();
    auto* page = Open<UIGiftWinningStreakChargePage>(UIConfig::UIGiftWinningStreakChargePage, Counting(closed));
    ASSERT_NE(page, nullptr);
    page->Close();
    AdvanceTime(1.0f);
    EXPECT_EQ(closed, 1) << "closing it runs the callback";
}

// Opened from the lobby button (no payload) the run page only places the marker and counts
// down; a broken run shown on a window day closes into the join page.
TEST_F(StreakPagesTest, TheRunPageFromTheButtonChangesNothingAndAFallClosesIntoTheJoinPage) {
    auto& act = StreakActivityController::instance();
    // Joining opens the run page by itself. It is closed again so that the later Open starts a new
    // showing.
    act.JoinActivity();
    AdvanceTime(1.0f);
    UIManager::instance().CloseAllView(0);
    AdvanceTime(1.0f);
    act.AddStreak();
    act.AddStreak();
    // The whole record is compared as text, so a change to any saved field during a plain opening
    // would be noticed.
    const auto before = DataSaveManager::instance().GetData<StreakActivitySaveData>()->ToJsonText();
    auto* page = Open<UIStreakActivityPage>(UIConfig::UIStreakActivityPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DataSaveManager::instance().GetData<StreakActivitySaveData>()->ToJsonText(), before);
    const glm::vec3 marker = page->GetGameObject()->FindChild("Board/Self")->GetTransform()->Position();
    // Two wins put the marker on child 2, as child 0 is the start. The x values must agree within
    // 0.5, while y is higher by the marker's offset.
    const glm::vec3 step = page->GetPosChild(2)->Position();
    EXPECT_NEAR(marker.x, step.x, 0.5f);
    EXPECT_GT(marker.y, step.y) << "raised above its step";
    page->OnCloseBtnClick();
    AdvanceTime(1.0f);

    LevelController::instance().SetCurLevelTypeForTest(LevelType::Normal);
    // A failed exit from a normal level is what breaks the run and leaves a fall waiting to be
    // shown.
    PubSubManager::instance().Publish(Ev::EventId_Game_LevelExit, LevelExitType::Fail);
    StepFrames(1);
    auto vo = std::make_shared<UIStreakActPageVo>();
    vo->openType = StreakActOpenType::ShowFail;
    page = Open<UIStreakActivityPage>(UIConfig::UIStreakActivityPage, vo);
    ASSERT_NE(page, nullptr);
    // Checked before time moves on, because InitView reports the fall as taken on opening and not
    // at the end of the animation.
    EXPECT_FALSE(act.IsNeedShowFail()) << "the fall is taken";
    AdvanceTime(1.0f);
    EXPECT_TRUE(page->IsCanJoin());
    // Goes through the button's handler, since the step into the join page is there and not in
    // Close.
    page->OnCloseBtnClick();
    AdvanceTime(1.0f);
    EXPECT_TRUE(Shown(UIConfig::UIStreakActivityJoinPage));
    EXPECT_TRUE(act.isPopJoinView) << "the lobby's own join step is skipped from now on";
}

TEST_F(StreakPagesTest, AStepIndexBeyondThePathLogsAndUsesTheStart) {
    StreakActivityController::instance().JoinActivity();  // which opens the run page
    auto* page = Open<UIStreakActivityPage>(UIConfig::UIStreakActivityPage);
    ASSERT_NE(page, nullptr);
    // The path has eight steps, so 12 lies beyond it and must give the same object as the start.
    EXPECT_EQ(page->GetPosChild(12), page->GetPosChild(0));
    EXPECT_TRUE(Log().Contains("位置出错"));
}

}  // namespace
}  // namespace Orvane
