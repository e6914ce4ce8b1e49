#pragma once

#include <functional>

#include "framework/ui/ui_data.h"

namespace Orvane {

class UIBase;

// Enter and exit animations of pages. Enter animations move or scale the page's
// "Panel" child (the root when it has none), so a full-screen background stays put;
// exit animations move or scale the root. Type None completes inside the call; a
// type outside the enumeration does nothing and never completes.
class UIPopup {
public:
    void AddPopup(UIBase* ui, std::function<void()> complete);
    void AddPopup(UIBase* ui, PopupType type, std::function<void()> complete);
    void RemovePopup(UIBase* ui, PopupType type, std::function<void()> complete);
    // By the page's own type, tweening the root back to where it was.
    void RemovePopup(UIBase* ui, std::function<void()> complete);
};

}  // namespace Orvane
