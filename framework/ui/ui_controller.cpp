/*
 * Holds the page descriptors by id. Init turns each row of the page table into a UIData and passes
 * it to Register, which keeps the first descriptor of an id; GetUIData hands out the shared
 * pointer, so a change made through it is seen by every holder.
 */
#include "framework/ui/ui_controller.h"

#include <any>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/ui/ui_controller_table.h"

namespace Orvane {

void UIController::Init() {
    for (const auto& row : detail::kPageRows) {
        // UIData reads these by position and exact type, so the order must match its constructor;
        // the texts go in as std::string because its casts refuse a string_view.
        std::vector<std::any> values{row.id,
                                     std::string(row.className),
                                     std::string(row.templatePath),
                                     row.popup,
                                     row.layer,
                                     false,
                                     false,
                                     false,
                                     true};
        Register(std::make_shared<UIData>(values));
    }
}

void UIController::Register(std::shared_ptr<UIData> data) {
    if (!data) return;
    if (uiMap.contains(data->ID)) {
        eng::log::Error("Error Same ID = " + std::to_string(data->ID));
        return;
    }
    int id = data->ID;
    uiMap.emplace(id, std::move(data));
}

std::shared_ptr<UIData> UIController::GetUIData(int uiId) const {
    if (auto it = uiMap.find(uiId); it != uiMap.end()) return it->second;
    eng::log::Error("Error None ID = " + std::to_string(uiId));
    return nullptr;
}

}  // namespace Orvane
