/*
 * Drives the piggy bank page inside a simulated world: each test sets the bank's record, opens the
 * page, moves time forward and reads back what the page shows and what the bank holds. Frame time
 * and the calendar clock are moved separately, by AdvanceTime and ZoneTest::At, so a test on the
 * cycle's end has to move both.
 */
#include "shop/piggy/ui_deposit_page.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/ui/rect_transform.h"
#include "lobby/home/lobby_page_vo.h"
#include "shop/piggy/piggy_page_world.h"

namespace Orvane {
namespace {

using namespace piggy_testing;

// Adds a freshly initialised bank to the shared world; the bank's Init follows the base SetUp,
// which has to prepare the world first.
class UIDepositPageTest : public PiggyPageWorld {
protected:
    void SetUp() override {
        PiggyPageWorld::SetUp();
        Bank().Init();
    }
    // The default empty payload stands for a page opened without one. A shared_ptr passed here
    // keeps its exact type inside the any, which the page's cast depends on.
    UIDepositPage* OpenBank(std::any vo = {}) { return Open<UIDepositPage>("UIDepositPage", std::move(vo)); }
    static std::shared_ptr<UIDepositPageVo> FromLobby(int showType) {
        auto vo = std::make_shared<UIDepositPageVo>();
        vo->openTrackEvent = showType;
        return vo;
    }
};

// Covers the amounts below, at and past full. In the overfull case the label stops at 50/50 and
// the fill reads 1, yet the bank keeps all 60 coins.
TEST_F(UIDepositPageTest, TheFillCountsThePendingCoinsInThenTheBankHoldsThem) {
    struct Case {
        const char* name;
        int shown, pending;
        const char* first;  // the label as the page opens
        const char* last;
        float fill;
        int shownAfter;
        bool buttons;
    };
    const Case cases[] = {
        {"empty", 0, 0, "0/50", "0/50", 0.0f, 0, false},
        {"filling", 20, 10, "20/50", "30/50", 0.6f, 30, false},
        {"filling up past full stops the count at full", 40, 20, "40/50", "50/50", 1.0f, 60, true},
        {"full", 50, 0, "50/50", "50/50", 1.0f, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bank, so each starts from a new cycle before its amounts are
        // written.
        FreshCycle();
        Record().CurProcess = c.shown;
        Record().CacheProcess = c.pending;
        UIDepositPage* page = OpenBank();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CountText(), c.first);
        // with nothing to count in the check comes at once, else after the fill
        EXPECT_EQ(page->ButtonsEnabled(), c.pending == 0 && c.buttons);
        // The margin of 0.2 s puts the reading after the end of both tweens, 2.2 s in with the
        // default duration.
        AdvanceTime(page->duration + 0.2f);
        EXPECT_EQ(page->CountText(), c.last);
        EXPECT_NEAR(page->Fill(), c.fill, 1e-4);
        EXPECT_EQ(Bank().Process(), c.shownAfter);
        EXPECT_EQ(Bank().CacheProcess(), 0);
        EXPECT_EQ(page->ButtonsEnabled(), c.buttons);
        EXPECT_EQ(page->ButtonsGrey(), !c.buttons);
        page->Close();
        StepFrames(2);
    }
}

// The opening without a payload has to come first, since the log keeps earlier entries and would
// already hold the event.
TEST_F(UIDepositPageTest, OnlyAPageOpenedWithAPayloadReportsItsShowing) {
    Holding(10, 0);
    UIDepositPage* page = OpenBank();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Log().Contains("Pig_Popup_show"));
    page->Close();
    StepFrames(2);
    OpenBank(FromLobby(1));
    EXPECT_TRUE(Log().Contains("Pig_Popup_show"));
    EXPECT_TRUE(Log().Contains("\"show_type\": 1"));
    EXPECT_TRUE(Log().Contains("PiggyBank"));
}

// Closes twice in a row without a frame between, so the count of 1 shows that the first Close used
// up the payload.
TEST_F(UIDepositPageTest, ClosingRunsThePayloadsCloseActionOnce) {
    auto vo = FromLobby(0);
    int closed = 0;
    vo->OnClosed = [&closed] { ++closed; };
    UIDepositPage* page = OpenBank(vo);
    ASSERT_NE(page, nullptr);
    page->Close();
    page->Close();
    StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown("UIDepositPage"));
}

// The cycle is set to end 3 s from now and the clock is moved to 4 s. The new end is a full cycle
// from the moment of renewal, now + 4, and not from the old end at now + 3.
TEST_F(UIDepositPageTest, TheCycleEndingWhileThePageIsOpenClosesIt) {
    const std::int64_t now = Moment("2024-03-06 12:00:00 +08:00");
    Record().LastResetTime = now + 3;
    ASSERT_NE(OpenBank(), nullptr);
    ZoneTest::At(now + 4);
    AdvanceTime(1.5f);
    EXPECT_FALSE(Shown("UIDepositPage"));
    EXPECT_EQ(Bank().EndResetTime(), now + 4 + DepositController::kCycleSeconds);
}

// 0.9 s at 100 degrees a second is 90 degrees. The tolerance of 6 allows for whole fixed steps,
// and a turn below 180 keeps the angle between the two rotations unambiguous.
TEST_F(UIDepositPageTest, TheShineTurnsAHundredDegreesASecondWhileShown) {
    UIDepositPage* page = OpenBank();
    ASSERT_NE(page, nullptr);
    eng::Transform* shine = page->GetGameObject()->FindChild("shining")->GetTransform();
    const glm::quat before = shine->LocalRotation();
    AdvanceTime(0.9f);
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * shine->LocalRotation()));
    EXPECT_NEAR(turned, 90.0f, 6.0f);
}

// Only id 2 moves the two items; its neighbours 1 and 3 keep the default places. The page is
// opened anew for each language because positions are set as it is shown.
TEST_F(UIDepositPageTest, TheCountdownAndTipMakeRoomForTheLongerEnglishText) {
    struct Case {
        int language;
        glm::vec2 time, tips;
    };
    const Case cases[] = {{0, {110, 76}, {-150, 77}}, {1, {110, 76}, {-150, 77}},
                          {2, {166, 76}, {-109, 77}}, {3, {110, 76}, {-150, 77}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageManager::SetLanguageId(c.language);
        UIDepositPage* page = OpenBank();
        ASSERT_NE(page, nullptr);
        auto pos = [page](const char* path) {
            return dynamic_cast<eng::ui::RectTransform*>(page->GetGameObject()->FindChild(path)->GetTransform())
                ->AnchoredPosition();
        };
        EXPECT_EQ(pos("TimeItem"), c.time);
        EXPECT_EQ(pos("Tips"), c.tips);
        page->Close();
        StepFrames(2);
    }
}

}  // namespace
}  // namespace Orvane
