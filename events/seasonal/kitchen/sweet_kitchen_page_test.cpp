/*
 * Opens the kitchen's page in a built UI world and checks it against its templates and the
 * controller. The fixture registers the components, builds the world and starts on a Friday
 * morning, so wins count at once. One test looks up the template children by path; the other wins,
 * opens, claims by a click on a box and reads the widgets.
 */
#include "events/seasonal/kitchen/sweet_kitchen_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/template/template.h"
#include "engine/ui/lists/list_registration.h"
#include "events/seasonal/kitchen/kitchen_test_world.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

using namespace kitchen_testing;

class SweetKitchenPageTest : public KitchenWorld {
protected:
    // The registrations come before the world is built and before any page is opened, so the
    // component types are known by the time a template is instantiated.
    void SetUp() override {
        KitchenWorld::SetUp();
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterRewardComponents();
        RegisterKitchenComponents();
        world.Build(true);
        StartAt("2024-03-15 10:00:00 +08:00");
    }
    // The page's name ends in the current theme, so the theme must be settled before this is
    // called. Null means the page wasn't shown in time or is of another type; the caller has to
    // check.
    UIGiftSweetKitchenPage* Open() {
        Kitchen().OpenSweetKitchenPage(1);
        const int id = UIConfig::GetId(std::string("UIGiftSweetKitchenPage") + std::to_string(Kitchen().GetTheme()));
        if (!StepUntil([id] { return UIManager::instance().IsShowView(id); }, 60)) return nullptr;
        StepFrames(1);
        return dynamic_cast<UIGiftSweetKitchenPage*>(UIManager::instance().GetUI(id));
    }
    // Reads the object's own flag and not its parents'. A missing child counts as inactive, so a
    // false result alone doesn't prove that the child exists.
    static bool Active(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root != nullptr ? root->FindChild(path) : nullptr;
        return go != nullptr && go->ActiveSelf();
    }

    testing::PageWorld world;
};

TEST_F(SweetKitchenPageTest, BothThemesHoldEveryChildThePageLooksUp) {
    // The page skips children it can't find, so a renamed one would go unnoticed in play; here it
    // fails with its path.
    for (const char* name : {"UIGiftSweetKitchenPage1", "UIGiftSweetKitchenPage2"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
            eng::assets::LoadNow(std::string("Assets/Adr/Template/UI/GiftPack/") + name + ".template", &error));
        ASSERT_TRUE(tmpl) << error;
        eng::GameObject* page = tmpl->Instantiate(nullptr, &error);
        ASSERT_NE(page, nullptr) << error;
        for (const char* path : {"Panel/BubbleItemReward", "Panel/Progress/Boxes/Box", "Panel/Progress/Boxes/Box/Light",
                                 "Panel/Progress/Boxes/Box/Close", "Panel/Progress/Boxes/Box/Open", "Panel/Progress/Fill",
                                 "Panel/Desc", "Panel/TimeCount", "Panel/Icon", "Panel/CloseBtn", "Panel/GoBtn",
                                 "Panel/ClaimBtn"})
            EXPECT_NE(page->FindChild(path), nullptr) << path;
    }
}

TEST_F(SweetKitchenPageTest, ThePageCountsTheWinsStillNeededAndClaimsFromABox) {
    LanguageManager::SetTextLookup([](int id) -> std::optional<LanguageTexts> {
        // Only the description's text is supplied, with a place for the number, so the label shows
        // exactly what the page passed in.
        if (id != 20951) return std::nullopt;
        return LanguageTexts{"{0} to go", "{0} to go", "{0} to go", "{0} to go"};
    });
    // Three wins reach stage 1 and the fourth is 1 of 5 for stage 2: one stage to claim and 4 wins
    // to go.
    Win(4);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    eng::GameObject* root = page->GetGameObject();
    const std::string desc = root->FindChild("Panel/Desc")->GetComponent<eng::ui::Text>()->GetText();
    EXPECT_EQ(desc, "4 to go");
    EXPECT_FALSE(Active(root, "Panel/GoBtn")) << "a stage waits to be claimed";
    EXPECT_TRUE(Active(root, "Panel/ClaimBtn"));
    ASSERT_NE(page->Box(1), nullptr);
    EXPECT_TRUE(Active(page->Box(1), "Light")) << "stage 1 reached";
    EXPECT_FALSE(Active(page->Box(2), "Light"));
    page->Box(1)->GetComponent<AButton>()->TouchCallback();
    EXPECT_EQ(Stars(), 10);
    EXPECT_EQ(Kitchen().GetBoxState(1), SweetKitchenController::AwardBoxState::Claimed);
    // The claim redraws the page when its reward page closes; calling this directly keeps the
    // checks below from depending on that.
    page->UpdateView();
    EXPECT_TRUE(Active(root, "Panel/GoBtn"));
    EXPECT_TRUE(Active(page->Box(1), "Open"));
}

}  // namespace
}  // namespace Orvane
