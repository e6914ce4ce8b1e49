/*
 * Opens and closes the shop pop-up through UIManager and checks where its list comes to rest, that
 * a second opening keeps the frames, and which scene is reported and handed to the cards. The
 * reports are read from the fixture's shown list.
 */
#include "shop/pages/ui_shop_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ui/ui_manager.h"
#include "shop/pages/purchase_prop.h"
#include "shop/pages/shop_pages_test_world.h"

namespace Orvane {
namespace {

using namespace shop_pages_testing;

constexpr int kShopPage = 4004;

// The any holds a shared_ptr to the payload, not the payload itself.
std::any Jump(int index) {
    auto vo = std::make_shared<UIShopPageVo>();
    vo->jumpIndex = index;
    return vo;
}

class UIShopPageTest : public ShopPagesWorld {
protected:
    void SetUp() override {
        ShopPagesWorld::SetUp();
        Start();
    }
    UIShopPage* Open(std::any vo = {}) {
        UIManager::instance().PushView(kShopPage, std::move(vo));
        StepUntil([] { return UIManager::instance().IsShowView(kShopPage); }, 120);
        // One second outlasts the page's 0.1 second layout delay and the 0.2 second scroll, so the
        // position is read at rest.
        AdvanceTime(1.0f);
        return dynamic_cast<UIShopPage*>(UIManager::instance().GetUI(kShopPage));
    }
    void CloseIt() {
        UIManager::instance().CloseView(kShopPage, false, PopupType::None);
        AdvanceTime(0.5f);
    }
    static float Position(UIShopPage* page) { return page->List()->VerticalNormalizedPosition(); }
};

TEST_F(UIShopPageTest, TheJumpFollowsThePayload) {
    const struct {
        const char* name;
        std::any vo;
        float position;  // 0 is the bottom end
    } cases[] = {{"none", std::any{}, 0.0f}, {"no-ads", Jump(1), 0.2f}};
    for (const auto& c : cases) {
        auto* page = Open(c.vo);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_NEAR(Position(page), c.position, 0.02f) << c.name;
        CloseIt();
    }
    // any other index leaves the list where it was
    auto* page = Open(Jump(1));
    // 0.7 is neither of the two jump targets, so finding it again after reopening shows that index
    // 2 did not scroll and that the list kept its place.
    page->List()->SetVerticalNormalizedPosition(0.7f);
    CloseIt();
    page = Open(Jump(2));
    EXPECT_NEAR(Position(page), 0.7f, 0.02f);
}

TEST_F(UIShopPageTest, ASecondOpeningRefreshesTheSameFramesAndReportsAgain) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Frames().size(), 6u);
    // The raw pointer is kept to compare identity: equal counts alone would not show that the
    // frames were reused.
    const auto first = page->Frames().front().Get();
    ASSERT_FALSE(shown->empty());
    EXPECT_EQ(shown->back().scene, "ShopPopout");
    const auto reports = shown->size();
    CloseIt();
    page = Open();
    ASSERT_EQ(page->Frames().size(), 6u);
    EXPECT_EQ(page->Frames().front().Get(), first);
    // One report more, not six: an opening is reported once, not once per section.
    EXPECT_EQ(shown->size(), reports + 1);
}

TEST_F(UIShopPageTest, TheWinPagesSceneGoesWithTheOpeningAndIsForgottenOnClose) {
    // The scene has to be set before the opening, because the page fetches it while it is being
    // shown.
    Shop().tempSceneVal = "Win_1";
    auto* page = Open(Jump(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown->back().scene, "Win_1");
    // the cards buy under that scene too
    auto* other = page->Frames()[5]->Section();
    ASSERT_NE(other, nullptr);
    auto* prop = other->GetGameObject()->FindChild("Content/Card1/Purchase_Btn")->GetComponent<PurchaseProp>();
    EXPECT_EQ(prop->tempScene, "Win_1");
    CloseIt();
    EXPECT_TRUE(Shop().tempSceneVal.empty());
    // No scene is set this time, so the default name returns and shows that closing cleared the
    // old one.
    Open();
    EXPECT_EQ(shown->back().scene, "ShopPopout");
}

}  // namespace
}  // namespace Orvane
