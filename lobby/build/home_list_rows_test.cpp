/*
 * Checks the row rules and the progress text as plain functions, with no page or scene. The first
 * test runs a table of facts, built by Normal and Limited, through HomeRowStateOf and compares the
 * result with the state written beside them. The second does the same for fractions and their
 * text.
 */
#include "lobby/build/home_list_rows.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

using A = HomeRowAction;
using L = HomeRowLevel;

struct Case {
    const char* name;
    HomeRowFacts facts;
    HomeRowState want;
};

// The defaults describe a home with a bonus level not yet won, so only cases about that level pass
// the last two arguments.
HomeRowFacts Normal(bool complete, bool rewarded, bool hasReward, bool workable, bool level = true, bool won = false) {
    HomeRowFacts f;
    f.complete = complete;
    f.rewarded = rewarded;
    f.hasReward = hasReward;
    f.workable = workable;
    f.hasBuildLevel = level;
    f.buildLevelWon = won;
    return f;
}

// Starts from an unfinished home with its reward unclaimed, so an obtained one can only come out
// as Build or Locked.
HomeRowFacts Limited(bool obtained, bool workable, bool onlyInWindow, bool inWindow) {
    HomeRowFacts f = Normal(false, false, true, workable);
    f.timeLimited = true;
    f.obtained = obtained;
    f.onlyInWindow = onlyInWindow;
    f.inWindow = inWindow;
    return f;
}

// Fills HomeRowState by position, so the order here must follow its fields. The default 29 and 73
// belong to homes with a bonus level; cases without one pass 4012 for both.
HomeRowState State(A action, bool grey, bool progress, L level, int lockText = 29, int lockTip = 73) {
    return {action, grey, progress, level, lockText, lockTip};
}

TEST(HomeListRowsTest, EachHomeShowsOneActionAndItsBonusLevelButton) {
    const Case cases[] = {
        {"complete, reward waiting", Normal(true, false, true, true), State(A::Reward, false, true, L::Start)},
        {"complete, reward taken", Normal(true, true, true, true), State(A::View, false, true, L::Start)},
        {"complete, no reward in the row", Normal(true, false, false, true), State(A::View, false, true, L::Start)},
        {"complete, bonus level won", Normal(true, true, true, true, true, true), State(A::View, false, true, L::Pass)},
        {"complete, no bonus level", Normal(true, true, true, true, false), State(A::View, false, true, L::Lock, 4012, 4012)},
        {"workable, unfinished", Normal(false, false, true, true), State(A::Build, false, true, L::Lock)},
        {"workable, unfinished, no bonus level", Normal(false, false, true, true, false),
         State(A::Build, false, true, L::Lock, 4012, 4012)},
        {"locked", Normal(false, false, true, false), State(A::Locked, true, false, L::None)},
        // a time-limited home not obtained counts as workable, so its level button is the lock
        {"limited, not obtained, any time", Limited(false, true, false, false), State(A::Obtain, true, false, L::Lock)},
        {"limited, not obtained, in its window", Limited(false, true, true, true), State(A::Obtain, true, false, L::Lock)},
        {"limited, not obtained, out of its window", Limited(false, true, true, false),
         State(A::CannotObtain, true, false, L::Lock)},
        {"limited, obtained and workable", Limited(true, true, true, false), State(A::Build, false, true, L::Lock)},
        {"limited, obtained, not workable", Limited(true, false, false, false), State(A::Locked, true, false, L::None)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HomeRowState got = HomeRowStateOf(c.facts);
        // Compared field by field, so a failure names the field that differs, and the trace names
        // the case.
        EXPECT_EQ(got.action, c.want.action);
        EXPECT_EQ(got.grey, c.want.grey);
        EXPECT_EQ(got.showProgress, c.want.showProgress);
        EXPECT_EQ(got.level, c.want.level);
        EXPECT_EQ(got.levelLockText, c.want.levelLockText);
        EXPECT_EQ(got.levelLockTip, c.want.levelLockTip);
    }
}

// 0.125 and 0.375 are exact in binary, so they give true ties: 12.5 goes down to 12 and 37.5 up to
// 38. Rounding half up would give 13 for the first. 0.999 reads "100%" although the home is
// unfinished.
TEST(HomeListRowsTest, ProgressReadsAsWholePercentRoundedHalfToEven) {
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.57f, "57%"}, {1.0f, "100%"}, {1.0f / 3.0f, "33%"}, {2.0f / 3.0f, "67%"},
                 {0.125f, "12%"}, {0.375f, "38%"}, {0.999f, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(ProgressText(c.progress), c.text) << c.progress;
}

}  // namespace
}  // namespace Orvane
