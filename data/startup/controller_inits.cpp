/*
 * Maps controller names to their init functions and runs them by name. The table starts with the
 * built-in entries, and Claim adds others, taking only names from the start-up order and each of
 * them once. Run calls the entry or just logs the name when there is nothing to call. A claim must
 * therefore come before the Run of its name, since a late one is not made up for.
 */
#include "data/startup/controller_inits.h"

#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "data/items/item_controller.h"
#include "data/startup/byte_left_bar_controller.h"
#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"
#include "framework/widgets/red_point.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

constexpr const char* kTag = "Startup";

bool Known(std::string_view name) {
    return std::find(std::begin(kControllerInitOrder), std::end(kControllerInitOrder), name) !=
           std::end(kControllerInitOrder);
}

struct Table {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::function<void()>, std::less<>> inits;
    Table() {
        // the controllers of the data folders, which need no feature to register them
        inits.emplace("ItemController", [] { ItemController::instance().Init(); });
        inits.emplace("ByteLeftBarController", [] { ByteLeftBarController::instance().Init(); });
        // Fetching the instance is enough here, as its Init is empty.
        inits.emplace("PropertyUIController", [] { PropertyUIController::instance(); });
        inits.emplace("RedPointController", [] { RedPoint::RedPointController::instance().init(); });
    }
};

eng::Lazy<Table> g_table;

}  // namespace

namespace ControllerInits {

bool Claim(std::string_view name, std::function<void()> init) {
    if (!Known(name)) {
        QuenraLogger::LogError(kTag, fmt::format("no controller {0} in the start-up order", name));
        return false;
    }
    auto& inits = g_table.Get().inits;
    // The first claim wins, and built-in names count as claimed: claiming ItemController returns
    // false.
    if (inits.find(name) != inits.end()) {
        QuenraLogger::LogError(kTag, fmt::format("{0}.Init is claimed twice", name));
        return false;
    }
    inits.emplace(std::string(name), std::move(init));
    return true;
}

bool Claimed(std::string_view name) {
    const auto& inits = g_table.Get().inits;
    return inits.find(name) != inits.end();
}

void Run(std::string_view name) {
    auto& inits = g_table.Get().inits;
    auto it = inits.find(name);
    // A name claimed with an empty function ends here too, because calling an empty std::function
    // throws.
    if (it == inits.end() || !it->second) {
        QuenraLogger::Log(kTag, fmt::format("seam: {0}.Init", name));
        return;
    }
    // a copy: an Init may claim another controller's name
    auto init = it->second;
    init();
}

std::vector<std::string> Unclaimed() {
    std::vector<std::string> out;
    for (std::string_view name : kControllerInitOrder)
        if (!Claimed(name)) out.emplace_back(name);
    return out;
}

}  // namespace ControllerInits

}  // namespace Orvane
