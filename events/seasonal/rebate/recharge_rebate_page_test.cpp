/*
 * Checks the rebate page in a built test world: the template must hold the children looked up by
 * path, and bar fills, box positions and the text must follow the purchase count. The fixture
 * registers the component families before the world is built; the page is then opened through the
 * controller and fetched from UIManager once it is on screen.
 */
#include "events/seasonal/rebate/recharge_rebate_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/template/template.h"
#include "engine/ui/lists/list_registration.h"
#include "events/seasonal/rebate/rebate_test_world.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

using namespace rebate_testing;

class RechargeRebatePageTest : public RebateWorld {
protected:
    void SetUp() override {
        RebateWorld::SetUp();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterRewardComponents();
        RegisterRebateComponents();
        world.Build(true);
        // Id 9800 alone has a text, the same in all four fields, so the expected "1 more" does not
        // depend on which field is read.
        LanguageManager::SetTextLookup([](int id) -> std::optional<LanguageTexts> {
            if (id != 9800) return std::nullopt;
            return LanguageTexts{"{0} more", "{0} more", "{0} more", "{0} more"};
        });
    }
    // Null when the page is not on screen within 60 steps or has another class, so assert on the
    // result before using it.
    UIGiftRechargeRebatePage* Open() {
        Rebate().OpenRechargeRebatePage();
        const int id = UIConfig::GetId(UIConfig::UIGiftRechargeRebatePage);
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 60)) return nullptr;
        StepFrames(1);
        return dynamic_cast<UIGiftRechargeRebatePage*>(UIManager::instance().GetUI(id));
    }
    // A missing child counts as inactive, so EXPECT_FALSE would also pass on a mistyped path; the
    // template test guards the ClaimBtn path.
    static bool Active(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
        return go != nullptr && go->ActiveSelf();
    }

    testing::PageWorld world;
};

TEST_F(RechargeRebatePageTest, TheTemplateHoldsEveryChildThePageLooksUp) {
    std::string error;
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
        eng::assets::LoadNow("Assets/Adr/Template/UI/GiftPack/UIGiftRechargeRebatePage.template", &error));
    ASSERT_TRUE(tmpl) << error;
    eng::GameObject* page = tmpl->Instantiate(nullptr, &error);
    ASSERT_NE(page, nullptr) << error;
    for (const char* path : {"Panel/BubbleItemReward", "Panel/Bar1/Fill", "Panel/Bar1/Boxes/Box", "Panel/Bar2/Fill",
                             "Panel/Bar2/Boxes/Box", "Panel/Bar1/Boxes/Box/Light", "Panel/Bar1/Boxes/Box/Close",
                             "Panel/Bar1/Boxes/Box/Open", "Panel/Bar1/Boxes/Box/Count/Text", "Panel/ClaimBtn",
                             "Panel/CloseBtn", "Panel/Desc", "Panel/Role"})
        EXPECT_NE(page->FindChild(path), nullptr) << path;
    for (const char* role : {"Assets/Adr/Template/Role/RechargeRebate/Round1.template",
                             "Assets/Adr/Template/Role/RechargeRebate/Round2.template"})
        EXPECT_TRUE(eng::assets::LoadNow(role, &error)) << role << ": " << error;
}

// Five boxes after 1, 2, 3, 5 and 8 purchases: the upper bar ends at 3, the lower runs 3 to 8.
TEST_F(RechargeRebatePageTest, TheBarsSplitTheRoundAfterItsThirdBox) {
    // Claiming in between does not lower the count: 3 + 1 = 4. That fills the upper bar, puts the
    // lower one at (4 - 3) / (8 - 3) = 0.2 and leaves 5 - 4 = 1 purchase to the next box.
    Bought(3);
    Rebate().ReceiveAward(nullptr);
    Bought(1);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->UpperFill(), 1.0f);
    EXPECT_FLOAT_EQ(page->LowerFill(), 0.2f);
    eng::GameObject* root = page->GetGameObject();
    EXPECT_EQ(root->FindChild("Panel/Desc")->GetComponent<eng::ui::Text>()->GetText(), "1 more");
    EXPECT_FALSE(Active(root, "Panel/ClaimBtn"));
    ASSERT_NE(page->Box(4), nullptr);
    ASSERT_NE(page->Box(5), nullptr);
    // Both bars are 700 wide. Box 4 stands at (5 - 3) / (8 - 3) = 0.4 of the lower bar, box 5 at
    // its end, and box 2 at 2 / 3 of the upper bar, which counts from 0.
    EXPECT_NEAR(page->Box(4)->GetTransform()->LocalPosition().x, 0.4f * 700.0f, 0.01f);
    EXPECT_NEAR(page->Box(5)->GetTransform()->LocalPosition().x, 700.0f, 0.01f);
    EXPECT_NEAR(page->Box(2)->GetTransform()->LocalPosition().x, 2.0f / 3.0f * 700.0f, 0.01f);
    EXPECT_TRUE(Active(page->Box(1), "Open"));
    EXPECT_TRUE(StepUntil([root] { return root->FindChild("Panel/Role/Round1") != nullptr; }, 60)) << "the round's role";
}

}  // namespace
}  // namespace Orvane
