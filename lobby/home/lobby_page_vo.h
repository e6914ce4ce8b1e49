#pragma once

#include "framework/ui/ui_data.h"

namespace Orvane {

// Payloads of pages the lobby opens by name; the features' pages read them.
struct UIDepositPageVo : UIVo {
    int openTrackEvent = 0;  // 1 from the lobby's pop-up step, 0 from its button
};
struct UIRewardSkinPageVo : UIVo {
    int skinId = 0;
};
struct UIRacePageVo : UIVo {
    int state = 0;  // 2 shows the finished race
};
struct UIRewardSwitchAdCardPageVo : UIVo {
    int num1 = 0;
    int num2 = 0;
    int itemId1 = 0;
    int itemId2 = 0;
};

}  // namespace Orvane
