#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Orvane {

// How a page enters and leaves (UIPopup).
enum class PopupType {
    None = 0,
    MinToMax = 1,
    MaxToMin = 2,
    LeftToRight = 3,
    RightToLeft = 4,
    TopToBottom = 5,
    BottomToTop = 6
};

// The layer a page is placed on (UILayer).
enum class LayerType { Scene = 0, Sole = 1, Panel = 2, Loading = 3 };

// The descriptor of one page id, built once by the registry; Data holds the payload
// of the page's latest opening and is kept after closing.
struct UIData {
    int ID = 0;
    std::string ClassName;
    std::string TemplatePath;
    Orvane::PopupType PopupType = Orvane::PopupType::None;
    Orvane::LayerType LayerType = Orvane::LayerType::Scene;
    bool IsDestroy = false;
    bool IsDarkRect = false;
    bool IsSync = false;
    bool needWaitAni = true;
    std::any Data;
    bool isaddCanvas = true;

    UIData() = default;
    // By position: id, class name, template address, popup type, layer type, IsDestroy,
    // IsDarkRect, IsSync, needWaitAni[, isaddCanvas]. Empty gives the defaults; a
    // shorter array than 9 is refused (std::invalid_argument), as is an element of
    // the wrong type (std::bad_any_cast).
    explicit UIData(const std::vector<std::any>& values);
};

// Base of page payloads that carry callbacks; the pages run them, never the framework.
struct UIVo {
    virtual ~UIVo() = default;
    std::function<void()> OnAccept;
    std::function<void()> OnClosed;
    std::any param;
    void Clear() {
        OnAccept = nullptr;
        OnClosed = nullptr;
        param.reset();
    }
};

// Payload of the fly page.
struct UIFlyVo : UIVo {
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    std::function<void()> onOneStepStart;
    std::function<void()> onOneStepComplete;
    std::function<void()> onStepStart;
    std::function<void()> onStepComplete;
};

}  // namespace Orvane
