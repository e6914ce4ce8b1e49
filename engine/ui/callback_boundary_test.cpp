/*
 * Throws a standard exception and then a plain int from a late layout callback that sits between
 * two harmless ones, and checks that both neighbours still run in that frame, in order, and that
 * the failure is logged once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_test_util.h"

namespace eng::ui {
namespace {

using testing::UiTest;

// What game code may throw: a standard exception, or anything else.
struct Throw {
    const char* name;
    std::function<void()> fn;
    const char* logged;
};

std::vector<Throw> Throws() {
    return {{"standard", [] { throw std::runtime_error("layout gone"); }, "failed: layout gone"},
            {"non-standard", [] { throw 42; }, "failed: unknown exception"}};
}

class CallbackBoundaryTest : public UiTest {};

TEST_F(CallbackBoundaryTest, AThrowingLateLayoutCallbackEndsOnlyItself) {
    for (const Throw& t : Throws()) {
        LogCapture log;
        log::SetStderr(false);
        std::vector<int> ran;
        int first = AddLateLayoutCallback([&] { ran.push_back(1); });
        int failing = AddLateLayoutCallback(t.fn);
        int last = AddLateLayoutCallback([&] { ran.push_back(3); });
        Frame();
        EXPECT_EQ(ran, (std::vector<int>{1, 3})) << t.name;
        EXPECT_EQ(log.Count(std::string("late layout callback ") + t.logged), 1) << t.name;
        // The outer two callbacks hold a reference to this round's vector, so they must go before
        // it does; left in place they would write to a dead object in the next round.
        for (int id : {first, failing, last}) RemoveLateLayoutCallback(id);
        log::SetStderr(true);
    }
}

}  // namespace
}  // namespace eng::ui
