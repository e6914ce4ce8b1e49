/*
 * Opens each of the three announcement pages through the page manager, steps game time past their
 * timed stages, and checks what shows and that the payload's callback has run once. No lobby page
 * is opened, so the skin and item pages take their paths without a flight. The checks sit shortly
 * before and after the end of a stage, so a changed duration in the pages means changed steps
 * here.
 */
#include "shop/rewards/special_reward_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shop/rewards/reward_test_world.h"

namespace Orvane {
namespace {

using namespace reward_testing;

class SpecialRewardPagesTest : public RewardWorld {
protected:
    template <typename Page>
    static Page* Open(const char* name, std::any vo) {
        const int id = UIConfig::GetId(name);
        UIManager::instance().PushView(id, std::move(vo));
        return dynamic_cast<Page*>(UIManager::instance().GetUI(id));
    }
    static bool IsOpen(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    // Steps the given seconds of game time in frames of 1/60 s.
    void Run(float seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST_F(SpecialRewardPagesTest, TheSkinPageWithoutTheLobbyClosesItselfAfterItsPause) {
    auto vo = std::make_shared<UIRewardSkinPageVo>();
    vo->skinId = 4;
    int closed = 0;
    vo->OnClosed = [&closed] { ++closed; };
    Open<UIRewardSkinPage>(UIConfig::UIRewardSkinPage, vo);
    ASSERT_TRUE(StepUntil([] { return IsOpen(UIConfig::UIRewardSkinPage); }, 60));
    // These 84 frames stay inside the 1.5 s hold; the next 12 bring the total to 1.6 s and past
    // it.
    Run(1.4f);
    EXPECT_TRUE(IsOpen(UIConfig::UIRewardSkinPage));
    Run(0.2f);
    EXPECT_FALSE(IsOpen(UIConfig::UIRewardSkinPage));
    EXPECT_EQ(closed, 1);
}

TEST_F(SpecialRewardPagesTest, TheCardPageCountsOneNumberDownAndTheOtherUpThenOffersItsButton) {
    auto vo = std::make_shared<UIRewardSwitchAdCardPageVo>();
    vo->num1 = 95;
    vo->num2 = 3;
    vo->itemId1 = 4;
    vo->itemId2 = 3;
    int closed = 0;
    vo->OnClosed = [&closed] { ++closed; };
    UIRewardSwitchAdCardPage* page = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        // Pushes on the first poll and again only while Open has given null, so a page that exists
        // is not pushed twice.
        if (page == nullptr) page = Open<UIRewardSwitchAdCardPage>(UIConfig::UIRewardSwitchAdCardPage, vo);
        return IsOpen(UIConfig::UIRewardSwitchAdCardPage);
    }, 60));
    auto shown = [page](const char* path) {
        return page->GetGameObject()->FindChild(path)->GetComponent<eng::ui::Text>()->GetText();
    };
    EXPECT_EQ(shown("Panel/Item1/Num"), "95");
    EXPECT_EQ(shown("Panel/Item2/Num"), "0");
    EXPECT_FALSE(page->IsButtonShown());
    // Counting starts after a 1 s pause, so at 0.9 s the first number is untouched.
    Run(0.9f);
    EXPECT_EQ(page->LastNum1(), 95);
    Run(1.2f);  // a second later both have counted the whole way
    EXPECT_EQ(shown("Panel/Item1/Num"), "0");
    EXPECT_EQ(shown("Panel/Item2/Num"), "3");
    // At about 2.1 s the numbers are done, but the button waits until 2.5 s.
    EXPECT_FALSE(page->IsButtonShown());
    Run(0.5f);  // 1.5 s after the counting began
    EXPECT_TRUE(page->IsButtonShown());
    page->Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(SpecialRewardPagesTest, TheItemPageNamesTheItemAndClosesAfterItsAnimationWithoutTheLobby) {
    auto vo = std::make_shared<UIRewardUnlockGetPageVo>();
    vo->itemId = 6;
    int closed = 0;
    vo->OnClosed = [&closed] { ++closed; };
    UIRewardUnlockGetPage* page = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        if (page == nullptr) page = Open<UIRewardUnlockGetPage>(UIConfig::UIRewardUnlockGetPage, vo);
        return IsOpen(UIConfig::UIRewardUnlockGetPage);
    }, 60));
    eng::GameObject* root = page->GetGameObject();
    EXPECT_TRUE(root->FindChild("Panel")->ActiveSelf());
    EXPECT_FALSE(root->FindChild("PanelAnim")->ActiveSelf());
    page->OnBtnClick();
    EXPECT_FALSE(root->FindChild("Panel")->ActiveSelf());
    EXPECT_TRUE(root->FindChild("PanelAnim")->ActiveSelf());
    // Without the flight the sequence is just the 0.5 s pop: at 0.4 s the page is still open, at
    // 0.7 s it has closed.
    Run(0.4f);
    EXPECT_TRUE(IsOpen(UIConfig::UIRewardUnlockGetPage));
    Run(0.3f);
    EXPECT_FALSE(IsOpen(UIConfig::UIRewardUnlockGetPage));
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Orvane
