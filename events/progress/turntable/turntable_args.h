#pragma once

#include <functional>

namespace Orvane {

// A spin's result: the prize row won, granted before the result is handed out; showAction
// opens its reward page.
struct TurntableCollectArgs {
    bool isSuccess = false;
    int type = 0;
    int id = 0;
    std::function<void()> showAction;
};

// A chest draw's result, in the same shape.
struct TurntableBoxCollectArgs {
    bool isSuccess = false;
    int type = 0;
    int id = 0;
    std::function<void()> showAction;
};

}  // namespace Orvane
