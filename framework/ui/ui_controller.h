#pragma once

#include <memory>
#include <unordered_map>

#include "framework/ui/ui_data.h"

namespace Orvane {

// The page registry: one descriptor per page id, filled once by Init.
class UIController {
public:
    std::unordered_map<int, std::shared_ptr<UIData>> uiMap;

    // Registers the game's 87 pages.
    void Init();
    // A second descriptor for an id is refused ("Error Same ID = " + id); the first stays.
    void Register(std::shared_ptr<UIData> data);
    // None, with "Error None ID = " + id, for an id without a page.
    std::shared_ptr<UIData> GetUIData(int uiId) const;
};

}  // namespace Orvane
