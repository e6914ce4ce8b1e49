#include "data/save/crash_child.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>

namespace Orvane {
namespace {

// A child that counts three events, armed to die at one of them (0: never), or that fails.
TEST(CrashChildTest, TheChildEndsAtTheChosenEventOrReportsHowItEnded) {
    const struct {
        const char* name;
        std::int64_t killAt;
        int exitCode;  // after the events, when still alive
        bool killed, ok;
    } cases[] = {
        {"never armed", 0, 0, false, true},
        {"killed at the second event", 2, 0, true, true},
        {"armed past the last event", 4, 0, false, true},
        {"a child that fails", 0, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const crash_child::ChildEnd end = crash_child::Run([&c] {
            crash_child::KillAtEvent(c.killAt);
            for (int i = 0; i < 3; ++i) crash_child::Event();
            if (c.exitCode != 0) _exit(c.exitCode);
        });
        EXPECT_EQ(end.killed, c.killed);
        EXPECT_EQ(end.Ok(), c.ok) << "status " << end.status;
    }
}

}  // namespace
}  // namespace Orvane
