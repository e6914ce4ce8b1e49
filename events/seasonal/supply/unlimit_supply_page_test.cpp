#include "events/seasonal/supply/unlimit_supply_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/assets/assets.h"
#include "engine/template/template.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/registration.h"
#include "events/seasonal/supply/supply_install.h"
#include "events/seasonal/supply/supply_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

using namespace supply_testing;
using Ev = GameGlobalEventConfig;

class UnlimitSupplyPageTest : public SupplyWorld {
protected:
    void SetUp() override {
        SupplyWorld::SetUp();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterRewardComponents();
        RegisterSupplyComponents();
        world.Build(true);
        StartAt("2024-03-11 10:00:00 +08:00");
    }
    UIGiftUnlimitSupplyPage* Open() {
        Supply().OpenUnlimitSupplyPage();
        const int id = UIConfig::GetId(UIConfig::UIGiftUnlimitSupplyPage);
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 60)) return nullptr;
        StepFrames(1);
        return dynamic_cast<UIGiftUnlimitSupplyPage*>(UIManager::instance().GetUI(id));
    }
    static std::string TextOf(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
        auto* t = go != nullptr ? go->GetComponent<eng::ui::Text>() : nullptr;
        return t != nullptr ? t->GetText() : "<none>";
    }
    static bool Active(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
        return go != nullptr && go->ActiveSelf();
    }
    static void Press(eng::GameObject* card, const char* button) { card->FindChild(button)->GetComponent<AButton>()->TouchCallback(); }
    // Closes the reward page on screen, as the player's second press does.
    void CloseRewardPage() {
        const int id = UIConfig::GetId(UIConfig::UIRewardPage);
        ASSERT_TRUE(StepUntil([id] { return UIManager::instance().IsShowView(id); }, 120));
        UIManager::instance().GetUI(id)->Close();
        StepFrames(2);
    }

    testing::PageWorld world;
};

TEST_F(UnlimitSupplyPageTest, TheTemplateHoldsEveryChildThePageLooksUp) {
    std::string error;
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
        eng::assets::LoadNow("Assets/Adr/Template/UI/GiftPack/UIGiftUnlimitSupplyPage.template", &error));
    ASSERT_TRUE(tmpl) << error;
    eng::GameObject* page = tmpl->Instantiate(nullptr, &error);
    ASSERT_NE(page, nullptr) << error;
    for (const char* path : {"Panel/CandyGroup", "Panel/CandyGroup/Candy0", "Panel/CandyIcon", "Panel/AwardGroup/Card",
                             "Mask", "Panel/Box", "Panel/Box/Light", "Panel/Progress/Text", "Panel/Progress/Bar/Fill",
                             "Panel/TimeCount", "Panel/CloseBtn"})
        EXPECT_NE(page->FindChild(path), nullptr) << path;
    eng::GameObject* card = page->FindChild("Panel/AwardGroup/Card");
    ASSERT_NE(card, nullptr);
    for (const char* path : {"Bg1", "Lock", "RewardLayout/Cell/Icon", "RewardLayout/Cell/Count", "FreeBtn", "FreeBtn/Text",
                             "FreeBtn/Video", "PayBtn", "PayBtn/Price", "Corner", "Discount"})
        EXPECT_NE(card->FindChild(path), nullptr) << path;
    auto* clip = page->FindChild("Panel/Box")->GetComponent<eng::anim::Animation>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Play("TurntableBox_Show"));
}

TEST_F(UnlimitSupplyPageTest, SixCardsShowTheNextStepsAndOnlyTheFirstIsOpen) {
    Record().curSupplyId = 1;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* card = page->Card(i);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Active(card, "Lock"), i != 0);
        EXPECT_EQ(Active(card, "Bg1"), i != 0);
        EXPECT_EQ(TextOf(card, "RewardLayout/Cell/Count"), "x" + std::to_string((i + 1) * 10));
    }
    EXPECT_TRUE(Active(page->Card(1), "FreeBtn/Video")) << "step 2 is an advertisement";
    EXPECT_TRUE(Active(page->Card(3), "PayBtn")) << "step 4 is bought";
    EXPECT_FALSE(Active(page->Card(3), "FreeBtn"));
    EXPECT_EQ(TextOf(page->Card(3), "PayBtn/Price"), "$0.99");
    EXPECT_EQ(TextOf(page->GetGameObject(), "Panel/Progress/Text"), "0/30");
}

TEST_F(UnlimitSupplyPageTest, ALockedCardsButtonOnlyShowsTheTip) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    const int stars = Stars();
    Press(page->Card(2), "FreeBtn");
    StepFrames(3);
    EXPECT_EQ(Stars(), stars);
    EXPECT_EQ(Supply().CurSupplyId(), 1);
    EXPECT_TRUE(StepUntil([] { return UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UITipsPage2)); }, 60));
}

// The chain moves with the grant; the reward page's close only shifts the cards.
TEST_F(UnlimitSupplyPageTest, AClaimMovesTheChainAtOnceAndThePageCatchesUpWhenTheRewardPageCloses) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    const int stars = Stars();
    Press(page->Card(0), "FreeBtn");
    EXPECT_EQ(Stars() - stars, 10);
    EXPECT_EQ(Supply().CurSupplyId(), 2) << "before the reward page closes";
    CloseRewardPage();
    EXPECT_FALSE(page->IsCanClick());
    ASSERT_TRUE(StepUntil([page] { return !page->IsAnimating(); }, 600));
    EXPECT_TRUE(page->IsCanClick());
    EXPECT_EQ(Supply().CurSupplyId(), 2) << "no second move";
    EXPECT_EQ(TextOf(page->Card(0), "RewardLayout/Cell/Count"), "x20");
    EXPECT_EQ(TextOf(page->Card(5), "RewardLayout/Cell/Count"), "x70");
    EXPECT_FALSE(Active(page->Card(0), "Lock"));
    EXPECT_EQ(TextOf(page->GetGameObject(), "Panel/Progress/Text"), "10/30");
}

// A paid step's reward page, queued after the purchase, plays the same catch-up when it ends.
TEST_F(UnlimitSupplyPageTest, AnOrderMetWhileThePageIsOpenShiftsTheCardsOnce) {
    Record().curSupplyId = 4;
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    ShopController::instance().buyCharge(*GameConfig::ConfigData::game_shop->GetById(14001));
    StepFrames(1);
    EXPECT_EQ(Supply().CurSupplyId(), 5);
    CloseRewardPage();
    ASSERT_TRUE(StepUntil([page] { return !page->IsAnimating(); }, 600));
    EXPECT_EQ(Supply().CurSupplyId(), 5);
    EXPECT_EQ(TextOf(page->Card(0), "RewardLayout/Cell/Count"), "x50");
}

}  // namespace
}  // namespace Orvane
