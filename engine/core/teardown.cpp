#include "engine/core/teardown.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace eng::teardown {

namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void Register(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void RunAll() {
    // a hook may register again (a singleton touched while another resets), so drain until empty
    while (!Hooks().empty()) {
        auto hooks = std::move(Hooks());
        Hooks().clear();
        for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
            // the hooks are gone from the registry now, so one that throws must not skip the rest
            Guarded("teardown hook", *it);
        }
    }
}

int Count() { return static_cast<int>(Hooks().size()); }

}  // namespace eng::teardown
