/*
 * Checks the cool-down rules on their own, then the page that uses them, through rewards, refusals
 * and the countdown. The page tests read stars and stamps from the same item store and saved
 * record that the page writes. The calendar clock stands still unless ZoneTest::At moves it, so
 * expected stamps are exact offsets from kNow even after AdvanceTime.
 */
#include "shop/piggy/ui_get_coin_page.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "shop/piggy/free_stars_cooldown.h"
#include "shop/piggy/piggy_page_world.h"

namespace Orvane {
namespace {

using namespace piggy_testing;
using Quenra::UI::Util::time_testing::kDay;

constexpr std::int64_t kNow = 1709697600;  // 2024-03-06 12:00 at UTC+8, the world's clock

// Pins both edges of the valid range: 300 s ahead is still kept and 301 is cleared, just as 1 s
// ahead is kept and 0 is cleared. A stamp further away than a whole cool-down cannot come from the
// current clock.
TEST(FreeStarsCooldownTest, ACooldownClearsWhenItEndsOrWasWrittenByAClockAhead) {
    struct Case {
        const char* name;
        std::int64_t stamp;  // 0: none
        bool cleared;
        std::int64_t remaining;
    };
    const Case cases[] = {
        {"none runs", 0, false, 0},
        {"a second left", kNow + 1, false, 1},
        {"five minutes left", kNow + 300, false, 300},
        {"ends now", kNow, true, 0},
        {"ended", kNow - 40, true, 0},
        {"a second more than a cool-down away", kNow + 301, true, 0},
        {"a month away", kNow + 30 * kDay, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t stamp = c.stamp;
        // Settle must run first because it edits the local stamp; Remaining then sees 0 for the
        // cleared cases.
        EXPECT_EQ(free_stars::Settle(stamp, kNow), c.cleared);
        EXPECT_EQ(free_stars::Remaining(stamp, kNow), c.remaining);
    }
}

class UIGetCoinPageTest : public PiggyPageWorld {
protected:
    // Returns the very record the page works on, so a stamp written here is seen by the page and
    // the other way round.
    static GetCoinCdData& Cooldowns() { return *DataSaveManager::instance().GetData<GetCoinCdData>(); }
    UIGetCoinPage* OpenPage() { return Open<UIGetCoinPage>("UIGetCoinPage"); }
    static int Stars() { return Items().GetItemCount(UIGetCoinPage::kStarItem); }
};

// The 3 s let the simulated advertisement finish. The page closes itself after paying, so it is
// opened again to see the rest, which still reads the full 05:00 because the calendar clock has
// not moved.
TEST_F(UIGetCoinPageTest, AnAdvertisementWatchedToTheEndPaysFiveStarsAndRestsOnlyItsOwnChoice) {
    ASSERT_EQ(Moment("2024-03-06 12:00:00 +08:00"), kNow);
    UIGetCoinPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->AdAvailable());
    page->OnAdBtnClick();
    AdvanceTime(3.0f);
    EXPECT_EQ(Stars(), 5);
    EXPECT_EQ(Cooldowns().AdTimeStamp, kNow + 300);
    EXPECT_EQ(Cooldowns().CardTimeStamp, 0);
    EXPECT_FALSE(Shown("UIGetCoinPage"));
    page = OpenPage();
    EXPECT_FALSE(page->AdAvailable());
    EXPECT_TRUE(page->CardAvailable());
    EXPECT_EQ(page->AdCountdown(), "05:00");
}

// In both outcomes the page stays open and the choice stays usable, so the player can try again at
// once.
TEST_F(UIGetCoinPageTest, AFailedOrEarlyClosedAdvertisementPaysNothing) {
    for (Ads ads : {Ads::Fail, Ads::CloseEarly}) {
        SCOPED_TRACE(static_cast<int>(ads));
        UseSdk(ads);
        UIGetCoinPage* page = OpenPage();
        ASSERT_NE(page, nullptr);
        page->OnAdBtnClick();
        AdvanceTime(3.0f);
        EXPECT_EQ(Stars(), 0);
        EXPECT_EQ(Cooldowns().AdTimeStamp, 0);
        EXPECT_TRUE(Shown("UIGetCoinPage"));
        EXPECT_TRUE(page->AdAvailable());
    }
}

// The page is closed while the advertisement is still running, so its end arrives for a showing
// that is over.
TEST_F(UIGetCoinPageTest, AnAdvertisementEndingAfterThePageClosedPaysNothing) {
    UIGetCoinPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    page->OnAdBtnClick();
    page->Close();
    AdvanceTime(3.0f);
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Cooldowns().AdTimeStamp, 0);
}

// The first click has no card to spend and leaves the page open, which lets the same page take the
// second click. Two cards are added so that the one left proves that a single card was spent.
TEST_F(UIGetCoinPageTest, ACardBuysFiveStarsAndWithoutOneTheShopOpensAndNothingRests) {
    UIGetCoinPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    page->OnCardBtnClick();
    StepFrames(3);
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Cooldowns().CardTimeStamp, 0);
    EXPECT_TRUE(Shown("UIGetCoinPage"));
    EXPECT_TRUE(Log().Contains("UIShopPage"));

    Items().AddItem(UIGetCoinPage::kUniversalCard, 2, "test");
    page->OnCardBtnClick();
    StepFrames(3);
    EXPECT_EQ(Stars(), 5);
    EXPECT_EQ(Items().GetItemCount(UIGetCoinPage::kUniversalCard), 1);
    EXPECT_EQ(Cooldowns().CardTimeStamp, kNow + 300);
    EXPECT_EQ(Cooldowns().AdTimeStamp, 0);
    EXPECT_FALSE(Shown("UIGetCoinPage"));
}

// The stamps are written before the page opens, so clearing them falls to the opening itself. One
// is 5 s past; the other, 20 days ahead, is far beyond the 300 s a rest can last.
TEST_F(UIGetCoinPageTest, ACooldownThatEndedOrRanAheadIsClearedAtTheNextShowing) {
    Cooldowns().AdTimeStamp = kNow - 5;             // ended while the page was closed
    Cooldowns().CardTimeStamp = kNow + 20 * kDay;  // written while the clock ran ahead
    UIGetCoinPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->AdAvailable());
    EXPECT_TRUE(page->CardAvailable());
    EXPECT_EQ(Cooldowns().AdTimeStamp, 0);
    EXPECT_EQ(Cooldowns().CardTimeStamp, 0);
}

// The page is never reopened here, so the changes must come from its own updates: 61 s left reads
// 01:01, 31 s reads 00:31, and at exactly 0 the stamp is cleared and the choice freed.
TEST_F(UIGetCoinPageTest, TheCountdownRunsOnTheOpenPageAndFreesTheChoiceAtItsEnd) {
    Cooldowns().AdTimeStamp = kNow + 61;
    UIGetCoinPage* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->AdAvailable());
    EXPECT_EQ(page->AdCountdown(), "01:01");
    ZoneTest::At(kNow + 30);
    StepFrames(3);
    EXPECT_EQ(page->AdCountdown(), "00:31");
    ZoneTest::At(kNow + 61);
    StepFrames(3);
    EXPECT_TRUE(page->AdAvailable());
    EXPECT_EQ(Cooldowns().AdTimeStamp, 0);
}

}  // namespace
}  // namespace Orvane
