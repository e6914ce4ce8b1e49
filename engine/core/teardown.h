#pragma once

#include <functional>

namespace eng {

// Registry of hooks that put static state back to its first-use condition.
// Singletons and static holders register here when they are created; the test
// harness runs every hook, newest first, between tests; one that throws is logged and
// the rest still run. The game never calls Run.
namespace teardown {
void Register(std::function<void()> hook);
void RunAll();
int Count();
}  // namespace teardown

}  // namespace eng
