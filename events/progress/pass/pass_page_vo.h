#pragma once

#include "framework/ui/ui_data.h"

namespace Orvane {

// The track page's payload: play the paid cells' unlock when it shows (after a purchase).
struct UIPassPageVo : UIVo {
    bool isPlayUnlock = false;
};

// The pass shop page's payload: where it was opened from (1 the lobby's pass-pack button).
struct UIPassShopPageVo : UIVo {
    int openIndex = 0;
};

}  // namespace Orvane
