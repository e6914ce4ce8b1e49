/*
 * Checks how the saved Easter record is matched to the configured event window when the controller
 * starts. Each test loads a record, sets the configured window and the clock, and only then calls
 * Init, which either keeps the progress or starts afresh and stamps the record with the window it
 * now belongs to. What decides is whether the stored window is over, so an extended end keeps the
 * progress while next year's window clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_test_world.h"

namespace Orvane {
namespace {

using easter_testing::EasterWorld;
using easter_testing::Local;

// The record as a version that kept no window wrote it: a player at level 6 with two
// exchanges, mid-event.
constexpr char kOldRecord[] = R"({"state": 1, "isJoinIn": true, "isResult": false, "easterLevel": 6,
  "easterUnlockLevel": 6, "getProgressAwardList": [1], "advanceUnLockLevel": [7], "isTodayUnlock": true,
  "exchangeData": {"3": 2}, "isPopupExchangeTip": false, "isCanBuyDaily": false})";

const std::vector<std::string> k2025{"2025-04-11 00:00:00", "2025-05-01 00:00:00"};
// Same start as k2025 with the end two days later, to stand for a window that is extended while it
// runs.
const std::vector<std::string> k2025Longer{"2025-04-11 00:00:00", "2025-05-03 00:00:00"};
const std::vector<std::string> k2026{"2026-04-03 00:00:00", "2026-04-23 00:00:00"};

class EasterRecordWindowTest : public EasterWorld {
protected:
    void Load(const char* text) {
        // Starts from default values, so fields that the text leaves out, such as the two window
        // stamps, do not keep what an earlier load or case put there.
        Record() = EasterActData{};
        ASSERT_TRUE(Record().ReadJsonText(text));
    }
};

TEST_F(EasterRecordWindowTest, ARecordWithoutItsWindowBelongsToTheWindowConfiguredNow) {
    Load(kOldRecord);
    TeskConfig::data().EASTER_TIME = k2025;
    AtLocal("2025-04-16 12:00:00");
    Act().Init();
    EXPECT_EQ(Record().easterLevel, 6) << "a running install keeps its progress";
    EXPECT_EQ(Act().GetHadExchangeCnt("3"), 2);
    EXPECT_EQ(Record().actStartTimeStamp, Local("2025-04-11 00:00:00"));
    EXPECT_EQ(Record().actEndTimeStamp, Local("2025-05-01 00:00:00"));
}

TEST_F(EasterRecordWindowTest, ANewWindowStartsAfreshOnlyOnceTheStoredOneIsOver) {
    struct Case {
        const char* what;
        std::vector<std::string> configured;
        const char* now;
        bool reset;
    };
    // The third case resets although the 2026 window is still closed: on 1 March 2026 the stored
    // window has been over for months, and that is enough.
    const Case cases[] = {
        {"the same window", k2025, "2025-04-16 12:00:00", false},
        {"the running window moved its end", k2025Longer, "2025-04-16 12:00:00", false},
        {"next year's window, before it opens", k2026, "2026-03-01 12:00:00", true},
        {"next year's window, open", k2026, "2026-04-05 12:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(kOldRecord);
        Record().actStartTimeStamp = Local("2025-04-11 00:00:00");
        Record().actEndTimeStamp = Local("2025-05-01 00:00:00");
        // Marks the results as already shown. It also gives the reset a flag to clear, since the
        // loaded text has it false.
        Record().isResult = true;
        TeskConfig::data().EASTER_TIME = c.configured;
        AtLocal(c.now);
        Act().Init();
        const EasterActData& r = Record();
        EXPECT_EQ(r.easterLevel, c.reset ? 1 : 6);
        EXPECT_EQ(r.getProgressAwardList.empty(), c.reset);
        EXPECT_EQ(r.advanceUnLockLevel.empty(), c.reset);
        EXPECT_EQ(r.exchangeData.empty(), c.reset);
        // The loaded record has the daily gift used up, so true here can only come from the reset.
        EXPECT_EQ(r.isCanBuyDaily, c.reset);
        EXPECT_EQ(r.isResult, !c.reset);
        EXPECT_FALSE(r.isPopupExchangeTip) << "the player's choice is no part of a window";
        const auto window = ParseEasterWindow(c.configured);
        ASSERT_TRUE(window);
        // The stamps follow the configuration even when nothing is reset: in the second case the
        // end moves to 3 May and level 6 is kept.
        EXPECT_EQ(r.actStartTimeStamp, window->start);
        EXPECT_EQ(r.actEndTimeStamp, window->end);
    }
}

TEST_F(EasterRecordWindowTest, NextYearsEventOpensPlayableForAReturningPlayer) {
    Load(kOldRecord);
    Record().actStartTimeStamp = Local("2025-04-11 00:00:00");
    Record().actEndTimeStamp = Local("2025-05-01 00:00:00");
    Record().easterLevel = 21;  // every level passed last year
    Record().getProgressAwardList = {1, 2, 3};
    Record().isResult = true;
    TeskConfig::data().EASTER_TIME = k2026;
    AtLocal("2026-04-03 09:00:00");
    Act().Init();
    EXPECT_EQ(Record().state, 1);
    EXPECT_TRUE(Act().IsShowEasterActEnter());
    EXPECT_TRUE(Act().GetLevelItemInfo(1).current) << "level 1 can be played";
    // Row 1 was claimed last year and needs 5 passed levels; with none passed it must be locked
    // again, neither claimed nor claimable.
    EXPECT_EQ(Act().GetProgressAwardState(1), AwardBoxState::Locked);
    // The end stamp no longer belongs to the running phase: at exactly 00:00 on 23 April the state
    // changes to 2.
    AtLocal("2026-04-23 00:00:00");
    Act().UpdateActState();
    EXPECT_EQ(Record().state, 2) << "its result phase is reached";
}

TEST_F(EasterRecordWindowTest, EggsOfAnEndedWindowWhoseResultsWereNeverShownArePaidAtTheReset) {
    // This text has isResult false, which is what makes the leftover eggs still owed when the
    // window changes.
    Load(kOldRecord);
    Record().actStartTimeStamp = Local("2025-04-11 00:00:00");
    Record().actEndTimeStamp = Local("2025-05-01 00:00:00");
    ItemController::instance().AddItem(1300, 7, "test");
    // Counted before Init, because the reset inside Init is what takes the seven eggs and pays
    // three stars for them.
    const int stars = Count(1);
    TeskConfig::data().EASTER_TIME = k2026;
    AtLocal("2026-04-05 12:00:00");
    Act().Init();
    EXPECT_EQ(Count(1300), 0);
    EXPECT_EQ(Count(1) - stars, 3);
    EXPECT_EQ(Record().easterLevel, 1);
}

}  // namespace
}  // namespace Orvane
