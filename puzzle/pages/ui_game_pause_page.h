#pragma once

#include "framework/ui/ui_base.h"

namespace Orvane {

// The pause page over a level: the level waits while it is open; continue or close
// go back to play, restart books a restart loss and restarts, back books a plain
// loss and leaves for the lobby.
class UIGamePausePage : public UIBase {
public:
    UIGamePausePage() = default;
    UIGamePausePage(const UIGamePausePage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void OnContinueBtnClick();
    void OnRestartBtnClick();
    void OnBackBtnClick();
};

}  // namespace Orvane
