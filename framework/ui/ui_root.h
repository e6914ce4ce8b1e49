#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_camera.h"

namespace Orvane {

// On the UI root "UIFrame": counts "EventId_ScreenBlock" / "EventId_ScreenUnblock"
// and keeps the UI's event system off while any block is outstanding. A failsafe
// frees input once a block has lasted `duration` whole seconds of real time, so a
// release that never comes (or a paused game) cannot lock the player out.
class UIRoot : public eng::Component {
public:
    UIRoot() = default;
    UIRoot(const UIRoot&) = default;

    float duration = 10.0f;

    eng::ui::Canvas* MainCanvas();
    eng::ui::UiCamera* UICamera();
    int BlockNum() const { return blockNum; }
    bool IsBlocked() const { return blockNum > 0; }

    void OnRequestScreenBlock();
    void OnRequestScreenUnblock();
    // One tick a second while blocked.
    void OnTimeUpdate();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Free();

    eng::Weak<eng::ui::Canvas> mainCanvas;
    eng::Weak<eng::ui::EventSystem> eventSystem;
    float timer = 0.0f;
    int blockNum = 0;
    float tickClock_ = 0.0f;
};

}  // namespace Orvane
